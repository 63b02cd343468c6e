#pragma once
// A button: a click (press and release over it, without dragging) runs the onClick listeners in
// the order they were added, when the button is interactable. While pressed its graphic is
// darkened; a button that is not interactable is drawn faded.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class UIGraphic;

struct ButtonSettings {
    bool interactable = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public BehaviourOf<Button, ButtonSettings>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Event<> onClick;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return m_pressed; }
    // Runs the listeners as a click would (when interactable and active).
    void Click();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void LateUpdate(float dt) override;

protected:
    void OnDisable() override;

private:
    void ApplyTint();
    bool m_pressed = false;
};

}  // namespace engine
