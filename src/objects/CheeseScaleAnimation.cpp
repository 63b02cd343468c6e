/*
 * Scales an object in two linear phases, a step per frame: Start aims at the swell, and Update
 * moves by scaleSpeed until the target is met, then aims at zero and shrinks. Prepare works out
 * that speed from the scale the object has when it is called, so the scale must be settled first.
 */
#include "objects/CheeseScaleAnimation.h"

#include "engine/core/GameObject.h"
#include "stagedata/Utils.h"

namespace cheesepot {

void CheeseScaleAnimation::Prepare(engine::Vec3 target, float duration) {
    targetScale = target;
    if (duration > 0) {
        // From 1 to 1.2 in 0.2 seconds this gives 1 per second; from 1.2 to 0 in 0.5 seconds,
        // -2.4.
        scaleSpeed = (target - transform().LocalScale()) * (1.0f / duration);
        return;
    }
    // No time to get there: jump, and let the next frame see the phase through.
    scaleSpeed = {};
    Utils::ScaleAround(*gameObject(), scaleAnchorPoint, target);
}

void CheeseScaleAnimation::Start() {
    phase = AnimationState::PREPARING;
    scaleSpeed = {};
    Prepare({SWELL_SCALE, SWELL_SCALE, SWELL_SCALE}, scaleUpDuration);
    phase = AnimationState::SCALE_UP;
}

void CheeseScaleAnimation::Update(float dt) {
    engine::Transform& t = transform();
    switch (phase) {
        case AnimationState::SCALE_UP: {
            const engine::Vec3 scale = t.LocalScale();
            if (scale.x >= targetScale.x || scale.y >= targetScale.y) {
                // Settled before Prepare, or the last step's overshoot would enter the shrinking
                // speed.
                t.SetLocalScale(targetScale);
                Prepare({}, scaleDownDuration);
                phase = AnimationState::SCALE_DOWN;
            }
            // In the frame of the switch this already makes the first shrinking step.
            Utils::ScaleAround(*gameObject(), scaleAnchorPoint, t.LocalScale() + scaleSpeed * dt);
            break;
        }
        case AnimationState::SCALE_DOWN: {
            const engine::Vec3 scale = t.LocalScale();
            if (scale.x <= 0 || scale.y <= 0) {
                t.SetLocalScale({});
                phase = AnimationState::COMPLETE;
            } else {
                Utils::ScaleAround(*gameObject(), scaleAnchorPoint, scale + scaleSpeed * dt);
            }
            break;
        }
        case AnimationState::PREPARING:
        case AnimationState::COMPLETE:
            break;
    }
}

}  // namespace cheesepot
