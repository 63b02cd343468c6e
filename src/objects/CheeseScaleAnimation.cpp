/*
 * Scales a melting piece around a fixed pivot in two phases, and fades its material and outline on
 * a separate clock. Prepare turns each phase's target and duration into a speed; Update steps the
 * scale by that speed and changes phase once x or y has reached the target. The two behaviours
 * share no state.
 */
#include "objects/CheeseScaleAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "stagedata/Utils.h"

namespace cheesepot {

void CheeseScaleAnimation::Prepare(engine::Vec3 target, float duration) {
    targetScale = target;
    if (duration > 0) {
        // From 1 to 1.2 in 0.2 seconds gives 1 per second; from 1.2 to 0 in 0.5 seconds gives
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
                // Snapped before Prepare, which measures the shrink speed from the current scale.
                // The step below then already shrinks in this frame.
                t.SetLocalScale(targetScale);
                Prepare({}, scaleDownDuration);
                phase = AnimationState::SCALE_DOWN;
            }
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

float MeltFade::Alpha() const {
    const float t = seconds > 0 ? std::clamp(m_elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    return from + (to - from) * t;
}

void MeltFade::Restart(float target, float duration) {
    // Read before the other fields change, since Alpha() depends on them: a fade from 0.7 to 0.25
    // restarted halfway goes on from 0.475.
    from = Alpha();
    to = target;
    seconds = duration;
    m_elapsed = 0;
}

void MeltFade::Update(float dt) {
    m_elapsed += dt;
    if (auto* mesh = gameObject()->GetComponent<engine::MeshRenderer>()) {
        engine::Color c = mesh->MaterialColor();
        c.a = Alpha();
        mesh->SetMaterialColor(c);
        // Its outline goes with it.
        if (m_outlineAlpha < 0) m_outlineAlpha = mesh->outlineColor.a;
        // An outline of 0.5 keeps that value until the fill's alpha falls below it.
        mesh->outlineColor.a = std::min(m_outlineAlpha, c.a);
    }
}

}  // namespace cheesepot
