/*
 * Builds canvas UI as objects with components: Element and Stretched create a placed rectangle,
 * and the other builders hang images, labels and buttons on it. The composite builders stack
 * these, so a popup button goes through TextButton, Element, AddImage, ClickingButton and Label in
 * turn. No state is kept between calls; the scene and parent passed in decide where each piece
 * goes. A popup starts with MakePopup, since PopupBody and PopupButton attach to the panel it
 * creates, and the popup stays hidden until its root is activated.
 */
#include "scenes/UiKit.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "services/UIHelper.h"

namespace cheesepot::ui {

// Both anchors are set to the same point, so the size delta is the element's actual size and does
// not change with the parent's. PopupBody relies on this when it reads the panel's width back from
// SizeDelta.
engine::RectTransform* Element(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor,
                               Vec2 pos, Vec2 size) {
    engine::GameObject* object = engine::UI::CreateElement(scene, name, parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    return rect;
}

engine::RectTransform* Stretched(engine::Scene& scene, const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::UI::CreateElement(scene, name, parent);
    auto* rect = object->GetComponent<engine::RectTransform>();
    engine::UI::Stretch(*rect);
    return rect;
}

// The sprite may be null: MakePopup passes none to get a plain tinted rectangle for its dim layer.
// With the default outline width of 0 the outline colour has no visible use.
engine::UIImage* AddImage(engine::RectTransform& rect, engine::SpritePtr sprite, Color color, float outline,
                          Color outlineColor) {
    auto* image = rect.gameObject()->AddComponent<engine::UIImage>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->outlineWidth = outline;
    image->outlineColor = outlineColor;
    return image;
}

engine::UIImage* Decor(engine::RectTransform& rect, engine::SpritePtr sprite, Color color, float outline,
                       Color outlineColor) {
    engine::UIImage* image = AddImage(rect, std::move(sprite), color, outline, outlineColor);
    image->raycastTarget = false;
    return image;
}

// The text gets an element of its own stretched over the parent, so the parent's rectangle sets
// its bounds and alignment works within them. To place or narrow a text, size the parent box, as
// PopupBody does.
engine::UIText* Label(engine::Scene& scene, engine::Transform* parent, const std::string& name, const std::string& text,
                      int fontSize, Color color, engine::TextAnchor alignment) {
    engine::RectTransform* rect = Stretched(scene, name, parent);
    auto* label = rect->gameObject()->AddComponent<engine::UIText>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

// The click sound is registered here, before the button is returned, so it comes ahead of actions
// added later through OnClick. The listener is tied to the UIHelper on the same object, which is
// the component the lambda captures.
engine::Button* ClickingButton(engine::RectTransform& rect) {
    auto* button = rect.gameObject()->AddComponent<engine::Button>();
    auto* click = rect.gameObject()->AddComponent<UIHelper>();
    button->onClick.Add(*click, [click] { click->PlayButtonSoundEffect(); });
    return button;
}

engine::Button* TextButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, Vec2 size, const std::string& text, ButtonKind kind) {
    const bool primary = kind == ButtonKind::Primary;
    engine::RectTransform* rect = Element(scene, name, parent, anchor, pos, size);
    // A corner radius of half the height turns the short sides into half circles.
    AddImage(*rect, engine::Sprite::RoundedBox(size, size.y / 2), primary ? PRIMARY : SECONDARY, 6,
             primary ? PRIMARY_STROKE : SECONDARY_STROKE);
    auto* button = ClickingButton(*rect);
    // The font size follows the button's height and is cut to a whole number: a height of 124
    // gives 52.08, so 52.
    Label(scene, &rect->transform(), "Text", text, static_cast<int>(size.y * 0.42f), Color{1, 1, 1, 1});
    return button;
}

// The result is a blank disc that already clicks; the caller adds the picture, for example with
// AddIcon, using the button's transform as parent.
engine::Button* IconButton(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor,
                           Vec2 pos, float diameter, Color fill, Color stroke) {
    engine::RectTransform* rect = Element(scene, name, parent, anchor, pos, {diameter, diameter});
    AddImage(*rect, engine::Sprite::Circle(diameter), fill, 6, stroke);
    return ClickingButton(*rect);
}

engine::UIImage* Disc(engine::Scene& scene, const std::string& name, engine::Transform* parent, Vec2 anchor, Vec2 at,
                     float diameter, Color color) {
    engine::RectTransform* rect = Element(scene, name, parent, anchor, at, {diameter, diameter});
    engine::UIImage* image = AddImage(*rect, engine::Sprite::Circle(diameter), color);
    image->raycastTarget = false;
    return image;
}

// The position is an offset from the parent's centre, so the default places the icon in the middle
// of a button of whatever size.
engine::UIImage* AddIcon(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                         engine::SpritePtr sprite, Vec2 size, Vec2 at, Color color) {
    engine::RectTransform* icon = Element(scene, name, parent, anchor::CENTER, at, size);
    engine::UIImage* image = AddImage(*icon, std::move(sprite), color);
    image->raycastTarget = false;
    return image;
}

// Ten corners, 36 degrees apart, start at the top and alternate between radius 1 for the tips and
// 0.45 for the notches. The first is (0, 1) and the second, at 126 degrees, is about (-0.26,
// 0.36).
engine::SpritePtr StarSprite() {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 1.0f : 0.45f;
        const float a = engine::PI / 2 + static_cast<float>(i) * engine::PI / 5;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return engine::Sprite::Polygon(std::move(points));
}

// The roof runs from its peak at (0, 1) down to eaves at x = 1 and -1, which overhang the walls by
// 0.3 on both sides.
engine::SpritePtr HouseSprite() {
    return engine::Sprite::Polygon({{0, 1}, {1, 0.1f}, {0.7f, 0.1f}, {0.7f, -1}, {-0.7f, -1}, {-0.7f, 0.1f}, {-1, 0.1f}});
}

// A null button is ignored and the action dropped, so optional buttons need no check at the call;
// OnClickWith gets the same treatment because it ends here.
void OnClick(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.Add(*button, std::move(action));
}

// The panel and title are descendants of the root, so switching the root alone shows or hides the
// whole popup. Content can be added while it is hidden.
Popup MakePopup(engine::Scene& scene, const std::string& name, engine::Transform* canvas, Vec2 panelSize,
                const std::string& title) {
    Popup popup;
    engine::RectTransform* root = Stretched(scene, name, canvas);
    AddImage(*root, nullptr, DIM);  // a raycast target: touches on the dim layer stay in the popup
    popup.root = root->gameObject();
    popup.panel = Element(scene, "Panel", &root->transform(), anchor::CENTER, {0, 0}, panelSize);
    AddImage(*popup.panel, engine::Sprite::RoundedBox(panelSize, 56), PANEL, 8, PANEL_STROKE);
    // The box is 80 narrower than the panel, which leaves 40 at each side of the title.
    engine::RectTransform* titleBox =
        Element(scene, "Title", &popup.panel->transform(), anchor::TOP, {0, -100}, {panelSize.x - 80, 120});
    popup.title = Label(scene, &titleBox->transform(), "Text", title, 72, TEXT);
    popup.root->SetActive(false);
    return popup;
}

// The body is 100 narrower than the panel, so a panel 900 wide gives a text box of 800 with
// margins of 50.
engine::UIText* PopupBody(engine::Scene& scene, Popup& popup, const std::string& text, float height, float y,
                          int fontSize) {
    engine::RectTransform* box = Element(scene, "Body", &popup.panel->transform(), anchor::CENTER, {0, y},
                                         {popup.panel->SizeDelta().x - 100, height});
    return Label(scene, &box->transform(), "Text", text, fontSize, TEXT);
}

// The offset is measured from the panel's bottom edge, so a larger y moves the button up. At the
// default height of 124, y must be at least 62 to keep it inside the panel.
engine::Button* PopupButton(engine::Scene& scene, Popup& popup, const std::string& name, const std::string& text,
                            float y, ButtonKind kind, Vec2 size) {
    return TextButton(scene, name, &popup.panel->transform(), anchor::BOTTOM, {0, y}, size, text, kind);
}

std::vector<std::vector<Vec2>> BulbShapes() {
    std::vector<Vec2> glass;
    // A round glass narrowing to a neck: an arc from the neck's right round the top to its left.
    constexpr float R = 0.34f, CY = 0.14f;
    // Seventeen points in steps of 17.5 degrees run from -50 to 230. The arc starts near (0.22,
    // -0.12), passes the top at (0, 0.48) and ends near (-0.22, -0.12); the two neck points then
    // close the outline.
    for (int i = 0; i <= 16; ++i) {
        const float a = (-50 + static_cast<float>(i) * 280.0f / 16) * engine::PI / 180;
        glass.push_back({R * std::cos(a), CY + R * std::sin(a)});
    }
    glass.push_back({-0.14f, -0.26f});
    glass.push_back({0.14f, -0.26f});
    const std::vector<Vec2> base = {{-0.15f, -0.3f}, {0.15f, -0.3f}, {0.12f, -0.5f}, {-0.12f, -0.5f}};
    // The order matters: BulbIcon takes the glass from index 0 and the base from index 1.
    return {glass, base};
}

void BulbIcon(engine::Scene& scene, engine::Transform* parent, float height) {
    const auto shapes = BulbShapes();
    AddIcon(scene, parent, "Glass", engine::Sprite::Polygon(shapes[0]), {0.68f * height, 0.74f * height},
            {0, 0.13f * height}, Color{1, 1, 1, 1});
    // The size and offset repeat the base outline's own extent, 0.3 by 0.2 around y = -0.4, so at
    // height 100 it is 30 by 20 and sits 40 below the centre. A change to the shape needs the same
    // change here.
    AddIcon(scene, parent, "Base", engine::Sprite::Polygon(shapes[1]), {0.3f * height, 0.2f * height},
            {0, -0.4f * height}, TEXT);
}

}  // namespace cheesepot::ui
