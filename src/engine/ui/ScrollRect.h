#pragma once
// A scroll view: a content rectangle moved inside a viewport (a child named "Viewport", else the
// scroll view's own rectangle) by dragging, with inertia after release. Movement is clamped:
// the content never leaves a gap at either end of the viewport (content shorter than the
// viewport stays at the top). verticalNormalizedPosition is 0 at the bottom of the content and
// 1 at its top. The content is a child named "Content" of the viewport unless given, and its
// parent is expected to be unscaled relative to the viewport.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

struct ScrollRectSettings {
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
};

class ScrollRect : public BehaviourOf<ScrollRect, ScrollRectSettings>, public IDragHandler, public ILateLayout {
public:
    Event<Vec2> onValueChanged;

    RectTransform* Content();
    RectTransform* Viewport();
    void SetContent(RectTransform* content) { m_content = content; }
    void SetViewport(RectTransform* viewport) { m_viewport = viewport; }

    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    Vec2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void LateUpdate(float dt) override;
    void AfterLayout() override { Clamp(); }

    // Moves the content back inside the clamping limits.
    void Clamp();

private:
    struct Span {
        float contentMin, contentMax, viewMin, viewMax;
        // Length of content that does not fit in the view.
        float Hidden() const { return (contentMax - contentMin) - (viewMax - viewMin); }
        // Where the view stands over the content, 0 at its start, 1 at its end.
        float Normalized() const {
            if (Hidden() <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
            return (viewMin - contentMin) / Hidden();
        }
        // How far the content moves so that the view stands at value (0 when it all fits).
        float ShiftTo(float value) const;
    };
    bool Spans(Span& x, Span& y);
    void MoveContent(Vec2 delta);
    bool LocalPoint(Vec2 screen, Vec2& local);

    RectTransform* m_content = nullptr;
    RectTransform* m_viewport = nullptr;
    bool m_dragging = false;
    Vec2 m_pointerStart, m_contentStart, m_lastPosition;
    Vec2 m_velocity;
};

}  // namespace engine
