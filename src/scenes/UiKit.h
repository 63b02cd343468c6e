#pragma once
// Small builders for the scenes' UI: placed elements, images, labels, round buttons and modal
// popups in the game's look. Sizes and positions are canvas units (reference 1080 × 1920).
#include <functional>
#include <string>
#include <utility>

#include "engine/core/ComponentRef.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"
#include "scenes/templates/Art.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Scene;
class Transform;
class UIImage;
}  // namespace engine

namespace cheesepot::ui {

using engine::Color;
using engine::Vec2;

// ----- palette of the UI, in the game's colours -----
inline constexpr Color PANEL = art::PAPER;
inline constexpr Color PANEL_STROKE = art::CHEESE_STROKE;
inline constexpr Color TEXT = art::INK;
inline constexpr Color DIM{0, 0, 0, 0.55f};
inline constexpr Color WHITE_TINT = art::WHITE;  // pictures shown in their own colours
inline constexpr Color PRIMARY = art::ACCENT;
inline constexpr Color PRIMARY_STROKE = art::ACCENT_DARK;
inline constexpr Color SECONDARY = art::STEEL;
inline constexpr Color SECONDARY_STROKE = art::STEEL_DARK;
using art::CHEESE;
using art::CHEESE_STROKE;

// ----- points of a parent an element is anchored at -----
namespace anchor {
inline constexpr Vec2 TOP_LEFT{0, 1};
inline constexpr Vec2 TOP{0.5f, 1};
inline constexpr Vec2 TOP_RIGHT{1, 1};
inline constexpr Vec2 LEFT{0, 0.5f};
inline constexpr Vec2 CENTER{0.5f, 0.5f};
inline constexpr Vec2 BOTTOM_LEFT{0, 0};
inline constexpr Vec2 BOTTOM{0.5f, 0};
}  // namespace anchor

// An element anchored at one point of its parent, at pos from it, of the given size.
engine::RectTransform* Element(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor,
                               Vec2 pos, Vec2 size);
// An element stretched over its parent.
engine::RectTransform* Stretched(engine::Scene& scene, const std::string& name, engine::Transform* parent);
engine::UIImage* AddImage(engine::RectTransform& rect, engine::SpritePtr sprite, Color color, float outline = 0,
                          Color outlineColor = {0, 0, 0, 1});
// The same for an image that takes no touches (decoration).
engine::UIImage* Decor(engine::RectTransform& rect, engine::SpritePtr sprite, Color color, float outline = 0,
                       Color outlineColor = {0, 0, 0, 1});
// A text over the whole of parent (its own element).
engine::UIText* Label(engine::Scene& scene, engine::Transform* parent, const std::string& name, const std::string& text,
                      int fontSize, Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// Every button of the game plays the button click (UIHelper) before its own actions.
// A button on rect's object.
engine::Button* ClickingButton(engine::RectTransform& rect);
// A rounded button with a label, anchored like Element: primary (orange) or secondary (grey).
enum class ButtonKind { Primary, Secondary };
engine::Button* TextButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, Vec2 size, const std::string& text, ButtonKind kind);
// A round icon button whose icon is a shape drawn over it.
engine::Button* IconButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, float diameter, Color fill, Color stroke);

// A light bulb icon of the given height centred in parent (the hint's mark).
void BulbIcon(engine::Scene& scene, engine::Transform* parent, float height);
// The same two shapes as sprites: the glass (a circle with a neck) and the screw base, in units
// of the height with the centre at the origin.
std::vector<std::vector<Vec2>> BulbShapes();

// A disc of the given diameter that takes no touches, anchored like Element (holes in
// cheese, dots on cloth, bubbles).
engine::UIImage* Disc(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 at,
                     float diameter, Color color);

// A shape drawn over a button (or any element) in the text colour; it takes no touches.
engine::UIImage* AddIcon(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                         engine::SpritePtr sprite, Vec2 size, Vec2 at = {}, Color color = TEXT);

// Shapes of the UI's icons, in unit coordinates around the centre.
engine::SpritePtr StarSprite();   // five points
engine::SpritePtr HouseSprite();  // the home button's house

// Runs action on a click for as long as the button lives.
void OnClick(engine::Button* button, std::function<void()> action);

// On a click, calls fn with the component while it lives (a member function or anything taking T&).
template <class T, class Fn>
void OnClickWith(engine::Button* button, T* component, Fn fn) {
    OnClick(button, [ref = engine::ComponentRef<T>(component), fn] {
        if (T* live = ref.Get()) std::invoke(fn, *live);
    });
}

// A modal popup: a dim layer over the whole canvas that takes every touch, with a rounded panel in
// the middle and a title at the top of the panel. Hidden when made.
struct Popup {
    engine::GameObject* root = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::UIText* title = nullptr;
};
Popup MakePopup(engine::Scene& scene, const std::string& name, engine::Transform* canvas, Vec2 panelSize,
                const std::string& title);

// A text in a popup's panel, as wide as the panel less its margins, its middle y above the panel's.
engine::UIText* PopupBody(engine::Scene& scene, Popup& popup, const std::string& text, float height, float y,
                          int fontSize);

// A wide button of a popup, its middle y above the panel's bottom.
inline constexpr Vec2 POPUP_BUTTON{460, 124};
engine::Button* PopupButton(engine::Scene& scene, Popup& popup, const std::string& name, const std::string& text,
                            float y, ButtonKind kind, Vec2 size = POPUP_BUTTON);

}  // namespace cheesepot::ui
