/*
 * Follows one finger from press to release and hands the world segment between both points to
 * Slicer as a cut.
 */
#include "engine/slicing/SwipeController.h"

#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/slicing/Sliceable.h"

namespace engine {
namespace {
Vec2 ToWorld(Vec2 screen) {
    Camera* camera = Camera::Main();
    // Without a main camera, screen coordinates serve as world coordinates.
    return camera ? camera->ScreenToWorldPoint(Vec3{screen.x, screen.y, 0}).xy() : screen;
}
}  // namespace

bool SwipeController::Swipe(Vec2 worldStart, Vec2 worldEnd) {
    if ((worldEnd - worldStart).Length() < minSwipeLength) return false;
    Slicer::CutAllAlongSegment(worldStart, worldEnd, layerMask, true);
    // Listeners run after the cut, even when it crossed nothing.
    Swiped.Raise(worldStart, worldEnd);
    return true;
}

void SwipeController::Update(float) {
    for (const Touch& touch : Input::Touches()) {
        if (!m_dragging) {
            if (touch.phase != TouchPhase::Began || touch.overUI) continue;
            m_dragging = true;
            m_finger = touch.fingerId;
            // Both ends are set, so the segment has zero length until the finger moves.
            m_start = m_end = ToWorld(touch.position);
            continue;
        }
        // Other fingers are ignored until this one ends or is cancelled.
        if (touch.fingerId != m_finger) continue;
        m_end = ToWorld(touch.position);
        if (touch.phase == TouchPhase::Ended) {
            m_dragging = false;
            Swipe(m_start, m_end);
        } else if (touch.phase == TouchPhase::Canceled) {
            m_dragging = false;
        }
    }
}

}  // namespace engine
