/*
 * Turns the frame's touches into press, drag and click calls on UI components. A touch that begins
 * on a graphic gets a record with the components found by climbing from that graphic, and its
 * later phases go to those same components wherever the finger moves. The records live in one
 * static list across frames, keyed by finger id, until the touch ends or is cancelled.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"

namespace engine {
namespace {
// The handlers are held weakly, so a press does not keep a component alive. Live checks them again
// before each call.
struct Press {
    int id = 0;
    std::weak_ptr<Component> press;
    std::weak_ptr<Component> drag;
    bool dragging = false;
    bool eligibleForClick = true;
    Vec2 pressPosition, lastPosition;
};

std::vector<Press>& Presses() {
    static std::vector<Press> presses;
    return presses;
}

template <class T>
std::shared_ptr<Component> FindHandler(GameObject* o) {
    for (; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        for (auto& c : o->Components())
            if (ComponentAs<T>(c.get()) && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// Either interface is enough to take the press. A component that only implements IPointerUpHandler
// is not found here and gets no events from its own press.
std::shared_ptr<Component> FindPressHandler(GameObject* o) {
    for (; o; o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        for (auto& c : o->Components())
            if ((ComponentAs<IPointerClickHandler>(c.get()) || ComponentAs<IPointerDownHandler>(c.get())) && c->IsActiveAndEnabled())
                return c;
    return nullptr;
}

// Null when the component is gone, destroyed or inactive, or does not implement T. The last case
// is normal: a pressed component may handle down but not click.
template <class T>
T* Live(const std::weak_ptr<Component>& weak) {
    auto c = weak.lock();
    if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) return nullptr;
    return ComponentAs<T>(c.get());
}
}  // namespace

void EventSystem::Process() {
    auto& presses = Presses();
    for (const Touch& t : Input::Touches()) {
        auto it = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.id == t.fingerId; });
        PointerEventData data{t.fingerId, t.position, t.deltaPosition, t.startPosition};
        if (t.phase == TouchPhase::Began) {
            if (it != presses.end()) presses.erase(it);
            UIGraphic* hit = UI::RaycastAll(t.position);
            // No record is made, so the later phases of a touch that began off the UI are ignored
            // below.
            if (!hit) continue;
            Press p;
            p.id = t.fingerId;
            p.press = FindPressHandler(hit->gameObject());
            p.drag = FindHandler<IDragHandler>(hit->gameObject());
            p.pressPosition = p.lastPosition = t.position;
            data.pressPosition = t.position;
            presses.push_back(p);
            if (auto* down = Live<IPointerDownHandler>(p.press)) down->OnPointerDown(data);
            continue;
        }
        if (it == presses.end()) continue;
        Press& p = *it;
        data.pressPosition = p.pressPosition;
        // Measured from the position of the last handled move, replacing the delta that came with
        // the touch.
        data.delta = t.position - p.lastPosition;
        if (t.phase == TouchPhase::Moved) {
            // Distance counts from the press point, so slow moves add up: three steps of 4 pixels
            // in one direction make 12 and start a drag, while exactly 10 does not. Without a live
            // drag handler the touch can still click, however far it went.
            if (!p.dragging && Vec2::Distance(t.position, p.pressPosition) > DRAG_THRESHOLD) {
                if (auto* drag = Live<IDragHandler>(p.drag)) {
                    p.dragging = true;
                    p.eligibleForClick = false;
                    drag->OnBeginDrag(data);
                }
            }
            if (p.dragging)
                if (auto* drag = Live<IDragHandler>(p.drag)) drag->OnDrag(data);
            p.lastPosition = t.position;
            continue;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied and erased first, so the handlers below run when the press is already out of
            // the list.
            Press done = p;
            presses.erase(it);
            if (auto* up = Live<IPointerUpHandler>(done.press)) up->OnPointerUp(data);
            if (done.eligibleForClick && t.phase == TouchPhase::Ended) {
                UIGraphic* hit = UI::RaycastAll(t.position);
                auto pressed = done.press.lock();
                // Climbing from the graphic now under the finger must reach the pressed component
                // itself. Releasing over another child of the same button therefore still clicks,
                // and a cancelled touch never gets here.
                if (hit && pressed && FindPressHandler(hit->gameObject()) == pressed)
                    if (auto* click = Live<IPointerClickHandler>(done.press)) click->OnPointerClick(data);
            }
            if (done.dragging)
                if (auto* drag = Live<IDragHandler>(done.drag)) drag->OnEndDrag(data);
        }
    }
}

void EventSystem::EndFrame() {}

void EventSystem::Reset() { Presses().clear(); }

}  // namespace engine
