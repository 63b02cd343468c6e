#pragma once
// Routes touches to UI elements. A touch that begins on a raycast target presses the nearest
// component on that object or above it that takes presses (a button, a slider); moving farther
// than DRAG_THRESHOLD pixels starts a drag on the nearest component that takes drags (a scroll
// view, a slider), and a dragged touch no longer clicks. Ending the touch over the pressed
// element clicks it.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Component;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the last event
    Vec2 pressPosition;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
};

class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10;
    // Reads this frame's touches and sends the pointer events (once per frame).
    static void Process();
    static void EndFrame();
    static void Reset();
};

}  // namespace engine
