#pragma once
// Added to a melting cheese piece: it swells to 1.2 around an anchor point, then shrinks to
// nothing around the same point.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace cheesepot {

enum class AnimationState { PREPARING = -1, SCALE_UP = 0, SCALE_DOWN = 1, COMPLETE = 7 };

struct CheeseScaleAnimationSettings {
    float scaleUpDuration = 0.2f;
    float scaleDownDuration = 0.5f;
    // Pivot of the scaling, in the piece's parent space.
    engine::Vec3 scaleAnchorPoint;
};

class CheeseScaleAnimation : public engine::BehaviourOf<CheeseScaleAnimation, CheeseScaleAnimationSettings> {
public:
    static constexpr float SWELL_SCALE = 1.2f;

    AnimationState Phase() const { return phase; }
    engine::Vec3 ScaleSpeed() const { return scaleSpeed; }
    engine::Vec3 TargetScale() const { return targetScale; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    // Aims the phase at target: the change per second that gets there in duration, or at once
    // when duration is not positive.
    void Prepare(engine::Vec3 target, float duration);

    AnimationState phase = AnimationState::PREPARING;
    engine::Vec3 targetScale;
    engine::Vec3 scaleSpeed;
};

// Added to a melting cheese piece too: its colour's alpha goes from `from` to `to` in `seconds`
// (its collider is gone, so it fades while the cutter comes down and is gone as its drops pour).
struct MeltFadeSettings {
    float from = 1;
    float to = 0;
    float seconds = 0;
};

class MeltFade : public engine::BehaviourOf<MeltFade, MeltFadeSettings> {
public:
    // Fades on from the alpha it shows now.
    void Restart(float target, float duration);
    float Alpha() const;

protected:
    void Update(float dt) override;

private:
    float m_elapsed = 0;
    float m_outlineAlpha = -1;  // the outline's own, taken at the first frame
};

}  // namespace cheesepot
