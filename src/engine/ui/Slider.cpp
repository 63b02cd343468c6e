/*
 * Keeps a value within a range and mirrors it onto the anchors of the fill and the handle. Pointer
 * input becomes a fraction of a rectangle's width and goes through SetNormalizedValue to SetValue,
 * so it is clamped, shown and announced just like a value set from code.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // The limits may be given in reverse order, but std::clamp needs the lower one first. NaN and
    // infinities become the lower limit.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping: with a maximum of 1 and the value already there, setting 5 raises
    // nothing.
    if (value != before) onValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero below. Reversed limits work: from 10 to 0, the value 2.5
    // gives -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

RectTransform* Slider::FillRect() {
    if ((!m_fill || m_fill->IsDestroyed()) && gameObject()) {
        Transform* t = transform().Find("Fill Area/Fill");
        m_fill = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    return m_fill;
}

RectTransform* Slider::HandleRect() {
    if ((!m_handle || m_handle->IsDestroyed()) && gameObject()) {
        Transform* t = transform().Find("Handle Slide Area/Handle");
        m_handle = t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    return m_handle;
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (RectTransform* fill = FillRect()) fill->SetAnchors({0, 0}, {n, 1});
    // Both x anchors are the same, so the handle moves without being stretched.
    if (RectTransform* handle = HandleRect()) handle->SetAnchors({n, 0}, {n, 1});
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!interactable || !gameObject()) return;
    RectTransform* area = nullptr;
    // Measured against the fill's parent, because the fill's own width changes with the value.
    // Without a fill, the slider's own rectangle serves.
    if (RectTransform* fill = FillRect()) area = fill->ParentRect();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*area, screen, nullptr, local)) return;
    Rect r = area->GetRect();
    if (r.width <= 0) return;
    // The rectangle need not start at 0: with r.x = -100 and a width of 200, a local x of 50 gives
    // 0.75.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(const PointerEventData& data) { SetFromPointer(data.position); }

}  // namespace engine
