/*
 * Scrolls a content rectangle by changing its anchored position; the viewport itself is not moved.
 * Spans measures the content's corners in the viewport's local space, and the normalized positions
 * and Clamp are worked out from the resulting range per axis. A drag places the content relative
 * to where the press began, while LateUpdate turns the movement between frames into a velocity
 * that carries the content on after release. OnBeginDrag has to succeed first, since OnDrag needs
 * the start points it stores.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::Viewport() {
    // The pointer is cached and looked up again once it is null or reports itself destroyed. A
    // child named "Viewport" without a RectTransform gives null, not the fallback to the own
    // rectangle.
    if ((!m_viewport || m_viewport->IsDestroyed()) && gameObject()) {
        Transform* t = transform().Find("Viewport");
        m_viewport = t ? t->gameObject().GetComponent<RectTransform>() : gameObject()->GetComponent<RectTransform>();
    }
    return m_viewport;
}

RectTransform* ScrollRect::Content() {
    if ((!m_content || m_content->IsDestroyed()) && gameObject()) {
        Transform* t = transform().Find("Viewport/Content");
        // The nested path wins over a direct child. A failed search leaves null, so the next call
        // searches again.
        if (!t) t = transform().Find("Content");
        m_content = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    return m_content;
}

bool ScrollRect::Spans(Span& x, Span& y) {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    // On false, x and y are left unset, so callers must test the result before reading them.
    if (!content || !view || content == view) return false;
    Rect v = view->GetRect();
    auto corners = content->GetWorldCorners();
    // The extremes start inverted so that the first corner replaces them. Taking all the corners
    // gives an upright box even when the content is rotated against the viewport.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& c : corners) {
        Vec2 p = view->transform().InverseTransformPoint(c).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    x = {lo.x, hi.x, v.x, v.x + v.width};
    y = {lo.y, hi.y, v.y, v.y + v.height};
    return true;
}

void ScrollRect::MoveContent(Vec2 delta) {
    RectTransform* content = Content();
    if (!content || (delta.x == 0 && delta.y == 0)) return;
    // The delta is measured in viewport space but added in the parent's space, which is why the
    // parent's scale has to match.
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
}

// With content 0 to 300 and view 0 to 100, Hidden() is 200. A value of 0.25 wants contentMin at
// -50, so the shift is -50, and Normalized() then reads 50 / 200 = 0.25.
float ScrollRect::Span::ShiftTo(float value) const {
    if (Hidden() <= 0) return 0;
    float desiredMin = viewMin - std::clamp(value, 0.0f, 1.0f) * Hidden();
    return desiredMin - contentMin;
}

float ScrollRect::VerticalNormalizedPosition() {
    Span x, y;
    return Spans(x, y) ? y.Normalized() : 0;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    Span x, y;
    if (!Spans(x, y) || y.Hidden() <= 0) return;
    MoveContent({0, y.ShiftTo(value)});
    // Left-over inertia would otherwise carry the content away from the position just set.
    m_velocity = {};
}

float ScrollRect::HorizontalNormalizedPosition() {
    Span x, y;
    return Spans(x, y) ? x.Normalized() : 0;
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    Span x, y;
    if (!Spans(x, y) || x.Hidden() <= 0) return;
    MoveContent({x.ShiftTo(value), 0});
    m_velocity = {};
}

void ScrollRect::Clamp() {
    Span x, y;
    if (!Spans(x, y)) return;
    auto offset = [](const Span& s, bool alignHigh) {
        float size = s.contentMax - s.contentMin, view = s.viewMax - s.viewMin;
        // Content that fits is pinned to one edge, high for y and low for x. In a view of 0 to
        // 100, content at 20 to 80 moves up by 20.
        if (size <= view) return alignHigh ? s.viewMax - s.contentMax : s.viewMin - s.contentMin;
        if (s.contentMin > s.viewMin) return s.viewMin - s.contentMin;
        // Content at -230 to 70 in a view of 0 to 100 leaves a gap of 30 at the high end and moves
        // by 30.
        if (s.contentMax < s.viewMax) return s.viewMax - s.contentMax;
        return 0.0f;
    };
    Vec2 d{horizontal ? offset(x, false) : 0.0f, vertical ? offset(y, true) : 0.0f};
    // This also runs after layout, so the tolerance keeps rounding noise from moving the content
    // again and again.
    if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) {
        MoveContent(d);
        // Only the axis that was corrected stops; the other one keeps gliding.
        if (d.x != 0) m_velocity.x = 0;
        if (d.y != 0) m_velocity.y = 0;
    }
}

bool ScrollRect::LocalPoint(Vec2 screen, Vec2& local) {
    RectTransform* view = Viewport();
    return view && RectTransform::ScreenPointToLocalPointInRectangle(*view, screen, nullptr, local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    RectTransform* content = Content();
    // From the press point, so the content follows the finger exactly.
    if (!content || !LocalPoint(data.pressPosition, m_pointerStart)) return;
    m_dragging = true;
    m_velocity = {};
    // m_lastPosition is reset as well, so the first velocity sample holds no movement from before
    // the drag.
    m_contentStart = m_lastPosition = content->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* content = Content();
    Vec2 local;
    if (!m_dragging || !content || !LocalPoint(data.position, local)) return;
    Vec2 delta = local - m_pointerStart;
    // The target comes from the start points and not from the last event. Distance lost to
    // clamping therefore does not add up, and the content meets the pointer again when it comes
    // back.
    Vec2 target = m_contentStart + Vec2{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
    Vec2 current = content->AnchoredPosition();
    MoveContent(target - current);
    Clamp();
    // Raised for a handled drag even if clamping left the content where it was. Inertia and the
    // position setters do not raise it.
    onValueChanged.Raise({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

// The velocity stays, so LateUpdate can go on with it as inertia.
void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

void ScrollRect::LateUpdate(float) {
    RectTransform* content = Content();
    if (!content) return;
    Engine* engine = Engine::CurrentOrNull();
    // Unscaled time is used in place of the parameter, so scrolling does not depend on the game's
    // time scale.
    float dt = engine ? engine->Time().unscaledDeltaTime : 0;
    if (dt <= 0) return;
    Vec2 position = content->AnchoredPosition();
    if (m_dragging) {
        Vec2 v = (position - m_lastPosition) / dt;
        // Smooths the velocity: a frame of 0.02 s weighs 0.2, and one of 0.1 s or more replaces
        // the old value. Holding the pointer still before release lets the speed fade.
        m_velocity = Vec2::Lerp(m_velocity, v, std::min(dt * 10, 1.0f));
    } else if (inertia && (m_velocity.x != 0 || m_velocity.y != 0)) {
        // The power makes the decay independent of the frame rate: two frames of half a second
        // keep as much as one of a full second.
        m_velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        // The decay alone would only approach zero, so speeds below 1 unit per second are cut off.
        if (m_velocity.Length() < 1) m_velocity = {};
        MoveContent({horizontal ? m_velocity.x * dt : 0.0f, vertical ? m_velocity.y * dt : 0.0f});
        Clamp();
    } else {
        m_velocity = {};
    }
    m_lastPosition = content->AnchoredPosition();
}

}  // namespace engine
