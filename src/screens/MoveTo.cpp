/*
 * Start picks the coordinate space and fixes the rate; Update walks the position toward the target
 * with MoveTowards and marks the action done on arrival. Both must use the same space, since
 * anchored and world positions are not interchangeable.
 */
#include "screens/MoveTo.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace cheesepot {
namespace {
// The absolute values keep the step positive when the object moves in a negative direction.
float LargestComponent(engine::Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

void MoveTo::Start() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    m_UIMode = rect != nullptr;
    m_RectTransform = rect;
    const engine::Vec3 start = rect ? rect->AnchoredPosition3D() : transform().Position();
    m_Instant = !ValidDuration(duration, "MoveTo");
    const engine::Vec3 delta = destination - start;
    speed = m_Instant ? engine::Vec3{} : engine::Vec3{delta.x / duration, delta.y / duration, delta.z / duration};
}

void MoveTo::Update(float dt) {
    if (m_State != State::ANIMATING) return;
    // An infinite step lands on the target at once. Otherwise a speed of (30, 40, 0) with dt 0.1
    // gives a step of 4, while the vector itself is 5 long.
    const float step = m_Instant ? std::numeric_limits<float>::infinity() : LargestComponent(speed * dt);
    if (m_UIMode) {
        engine::RectTransform* rect = m_RectTransform.Get();
        if (!rect) return;  // the layout rectangle was removed on its own
        const engine::Vec3 next = engine::Vec3::MoveTowards(engine::Vec3(rect->AnchoredPosition()), destination, step);
        rect->SetAnchoredPosition(next.xy());
        if (engine::ApproximatelyEqual(rect->AnchoredPosition(), destination.xy())) m_State = State::DONE;
    } else {
        const engine::Vec3 next = engine::Vec3::MoveTowards(transform().Position(), destination, step);
        transform().SetPosition(next);
        if (engine::ApproximatelyEqual(transform().Position(), destination)) m_State = State::DONE;
    }
}

}  // namespace cheesepot
