#pragma once
// A score pop-up: a text on the HUD canvas that rises from where points were scored and fades.
// It starts by itself on the frame after it is made: a rise of twice its height in
// firstMovingDuration while it fades in, a rest of delayBetweenTwoMovement, then a rise of one
// height in secondMovingDuration while it fades out, and on arrival it destroys its object.
// Everything runs on game time, so a pop-up freezes while the time scale is 0.
//
// The fades are a per-frame approach (alpha += (target - alpha) * min(1, fadeSpeed * dt)), not a
// linear ramp, so a pop-up is still partly visible when it goes.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class RectTransform;
class UIText;
}  // namespace engine

namespace cheesepot {

struct ScoreTextControllerSettings {
    float firstMovingDuration = 0.5f;
    float delayBetweenTwoMovement = 0.5f;
    float secondMovingDuration = 0.5f;
};

// How far a pop-up of that height has risen at an age (seconds since its first rise began).
float ScorePopupRise(const ScoreTextControllerSettings& timing, float height, float age);
float ScorePopupLife(const ScoreTextControllerSettings& timing);

// A pop-up's whole course: where it started, its size and how far into its life it is.
struct ScorePopupPath {
    engine::Vec2 start;
    engine::Vec2 size;
    float age = 0;
    ScoreTextControllerSettings timing;
};

// Where a new pop-up of `size` wanted at `wanted` starts so that over its whole course it stays
// inside `area` (the canvas, in the pop-ups' anchored positions) and never overlaps one of the
// pop-ups already on their way: moved inside first, then stacked above or below the others.
engine::Vec2 PlaceScorePopup(engine::Vec2 wanted, engine::Vec2 size, const ScoreTextControllerSettings& timing,
                             engine::Rect area, const std::vector<ScorePopupPath>& others);

class ScoreTextController : public engine::BehaviourOf<ScoreTextController, ScoreTextControllerSettings> {
public:
    // Its course so far (before its start: from where it stands, at age 0).
    ScorePopupPath Path() const;

    // 0 before the first rise, 1 during the first rise and the rest, 3 during the second rise.
    int movePhase = 0;
    engine::Vec2 firstDestination{};
    engine::Vec2 secondDestination{};
    // Canvas units per second and blend rate per second of the current rise.
    float moveSpeed = 0;
    float fadeSpeed = 0;

protected:
    void Start() override;
    void Update(float dt) override;

private:
    engine::Routine RestThenSecondRise();
    float Height() const;
    // Steps the anchored position toward target by moveSpeed * dt; false without a rectangle.
    bool StepToward(engine::Vec2 target, float dt, engine::Vec2& reached);
    void BlendAlpha(float targetAlpha, float dt);

    engine::ComponentRef<engine::RectTransform> m_Rect;
    engine::ComponentRef<engine::UIText> m_Text;
    bool m_RestBegun = false;
    bool m_Finished = false;
    float m_age = 0;
    engine::Vec2 m_start{};
};

}  // namespace cheesepot
