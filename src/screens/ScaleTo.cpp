/*
 * Fixes the rate once in Start, then steps the scale each frame while the action is ANIMATING,
 * until it is DONE.
 */
#include "screens/ScaleTo.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace cheesepot {

void ScaleTo::Start() {
    m_Instant = !ValidDuration(duration, "ScaleTo");
    const engine::Vec3 delta = scaleTarget - transform().LocalScale();
    scaleSpeed = m_Instant ? engine::Vec3{} : engine::Vec3{delta.x / duration, delta.y / duration, delta.z / duration};
}

void ScaleTo::Update(float dt) {
    if (m_State != State::ANIMATING) return;
    // When shrinking, scaleSpeed.x is negative, so fabs keeps the step positive. An infinite step
    // reaches the target in one frame, even with dt 0.
    const float step = m_Instant ? std::numeric_limits<float>::infinity() : std::fabs(scaleSpeed.x * dt);
    transform().SetLocalScale(engine::Vec3::MoveTowards(transform().LocalScale(), scaleTarget, step));
    if (engine::ApproximatelyEqual(transform().LocalScale(), scaleTarget)) {
        m_State = State::DONE;
        SetEnabled(false);
    }
}

}  // namespace cheesepot
