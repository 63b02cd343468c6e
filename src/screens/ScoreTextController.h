#pragma once
// A score pop-up: a text on the HUD canvas that rises from where points were scored and fades.
// It starts by itself on the frame after it is made: a rise of twice its height in
// firstMovingDuration while it fades in, a rest of delayBetweenTwoMovement, then a rise of one
// height in secondMovingDuration while it fades out, and on arrival it destroys its object.
// Everything runs on game time, so a pop-up freezes while the time scale is 0.
//
// The fades are a per-frame approach (alpha += (target - alpha) * min(1, fadeSpeed * dt)), not a
// linear ramp, so a pop-up is still partly visible when it goes.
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

class ScoreTextController : public engine::BehaviourOf<ScoreTextController, ScoreTextControllerSettings> {
public:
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
};

}  // namespace cheesepot
