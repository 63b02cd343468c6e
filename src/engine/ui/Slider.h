#pragma once
// A horizontal slider: value between minValue and maxValue; the fill rectangle stretches from
// the left to the value's fraction of the fill area (its anchors 0 to the fraction), the handle
// stands at that fraction. Pressing or dragging on an interactable slider sets the value from
// the pointer. The fill and handle are found by name ("Fill Area/Fill", "Handle Slide Area/Handle")
// unless given.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

struct SliderSettings {
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    float value = 0;
};

class Slider : public BehaviourOf<Slider, SliderSettings>, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    float Value() const { return value; }
    // Clamped (and rounded with wholeNumbers); listeners hear a change.
    void SetValue(float v);
    // Sets the value without telling the listeners.
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    RectTransform* FillRect();
    RectTransform* HandleRect();
    void SetFillRect(RectTransform* rect) { m_fill = rect; }
    void SetHandleRect(RectTransform* rect) { m_handle = rect; }
    // Moves the fill and the handle to the value.
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void SetFromPointer(Vec2 screen);
    float Clamp(float v) const;
    RectTransform* m_fill = nullptr;
    RectTransform* m_handle = nullptr;
};

}  // namespace engine
