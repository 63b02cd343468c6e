#pragma once
// Turns a pointer drag into one straight cut: press, drag, release cut from the press point to
// the release point (world units through the main camera). A swipe shorter than minSwipeLength
// cuts nothing. A touch that starts on a UI element is left to the UI.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

struct SwipeControllerSettings {
    float minSwipeLength = 0.3f;  // world units
    uint32_t layerMask = 0xffffffffu;
};

class SwipeController : public BehaviourOf<SwipeController, SwipeControllerSettings> {
public:
    // While a finger is down: the segment from the press point to the finger, for the blade trail.
    bool IsDragging() const { return m_dragging; }
    Vec2 SegmentStart() const { return m_start; }
    Vec2 SegmentEnd() const { return m_end; }

    // The cut a finished swipe makes (also used by scripted swipes). False when it was too short.
    bool Swipe(Vec2 worldStart, Vec2 worldEnd);

    // Raised after every swipe that was long enough to cut, with its two ends.
    static inline Event<Vec2, Vec2> Swiped;

    void Update(float dt) override;

protected:
    void OnDisable() override { m_dragging = false; }

private:
    bool m_dragging = false;
    int m_finger = -1;
    Vec2 m_start, m_end;
};

}  // namespace engine
