#pragma once
// Base of UI elements that draw in their layout rectangle: a colour and whether the element
// takes pointer input (a raycast target; a touch that starts on one belongs to the UI).
#include <memory>

#include "engine/animation/AnimationTargets.h"
#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Painter;
class RectTransform;

struct UIDrawContext {
    Painter& painter;
    // The element's local space (canvas units around its pivot) to screen pixels.
    Affine2D localToScreen;
    // The element's rectangle in local space.
    Rect rect;
    // Multiplied into the colour (pressed or disabled buttons, canvas group alpha).
    Color tint{1, 1, 1, 1};
};

class UIGraphic : public Component, public AnimatedColorTarget {
public:
    void SetAnimatedColor(Color c) override { color = c; }
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void DrawUI(UIDrawContext& context) = 0;
    RectTransform* GetRectTransform() const;
    // Colour times tint (per channel).
    static Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

    // A multiplier a selectable on the same object sets (pressed, disabled).
    Color stateTint{1, 1, 1, 1};

protected:
    void CopyGraphicInto(UIGraphic& copy) const {
        copy.color = color;
        copy.raycastTarget = raycastTarget;
    }
};

template <class Derived, class SettingsT>
class GraphicOf : public ComponentOf<Derived, SettingsT, UIGraphic> {
public:
    std::shared_ptr<Component> Clone() const override {
        auto copy = ComponentOf<Derived, SettingsT, UIGraphic>::Clone();
        this->CopyGraphicInto(static_cast<UIGraphic&>(*copy));
        return copy;
    }
};

}  // namespace engine
