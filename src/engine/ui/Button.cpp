/*
 * Turns pointer events into clicks and keeps the graphic's tint in step with the button's state.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Raise();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    m_pressed = true;
    ApplyTint();
}

// Clears the press even when not interactable, so a button switched off mid-press does not stay
// pressed.
void Button::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

// Picks up changes of interactable, which no pointer event announces.
void Button::LateUpdate(float) { ApplyTint(); }

void Button::OnDisable() {
    m_pressed = false;
    ApplyTint();
}

void Button::ApplyTint() {
    if (!gameObject()) return;
    Color tint = !interactable ? disabledTint : m_pressed ? pressedTint : Color{1, 1, 1, 1};
    if (auto* g = gameObject()->GetComponent<UIGraphic>()) g->stateTint = tint;
}

}  // namespace engine
