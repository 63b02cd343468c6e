/*
 * Builds the canvases, boxes, texts and buttons that the device panels are made of, and ties each
 * panel to the life of the object that drew it. CreateOverlayCanvas gives the root, Box places an
 * element under a parent, and Paint, Caption and the button makers add components on top of Box.
 * The returned pointers are plain views of components that belong to their game objects.
 * OverlayLife sits on a panel's object, runs its tick and holds the back key while the panel is
 * active; its owner has to be set before its first Update.
 */
#include "engine/device/DeviceOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/platform/Translation.h"

namespace engine::device {

// The shorter side counts as the phone's width, so 720 x 1280 gives 2 and 1920 x 1080 gives 3. A
// screen without a size gives 1, which keeps callers from dividing by zero.
float PixelsPerDp() {
    const int width = std::min(Screen::Width(), Screen::Height());
    return width > 0 ? static_cast<float>(width) / SCREEN_WIDTH_DP : 1.0f;
}

// Needs a running engine. The reference is 360 x 640, and a match value of 0 lets the width alone
// set the scale, so the height in units varies with the screen's shape.
Canvas* CreateOverlayCanvas(const std::string& name, int sortingOrder) {
    Canvas* canvas = UI::CreateCanvas(Engine::Current().PersistentScene(), name, sortingOrder);
    canvas->referenceResolution = {SCREEN_WIDTH_DP, SCREEN_WIDTH_DP * 16 / 9};
    canvas->matchWidthOrHeight = 0;
    canvas->FitToScreen();
    return canvas;
}

// The size is added to the span between the anchors: with equal anchors it is the size itself,
// while a width of -40 on anchors 0 to 1 in a 344 wide parent gives 304.
RectTransform* Box(const std::string& name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                   Vec2 pivot) {
    GameObject* object = UI::CreateElement(*parent.gameObject().scene(), name, &parent);
    auto* rect = object->GetComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    return rect;
}

UIImage* Paint(RectTransform& rect, SpritePtr sprite, Color color, float outline, Color outlineColor) {
    auto* image = rect.gameObject()->AddComponent<UIImage>();
    image->sprite = std::move(sprite);
    image->color = color;
    image->outlineWidth = outline;
    image->outlineColor = outlineColor;
    return image;
}

UIText* Caption(Transform& parent, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
    RectTransform* rect = Box("Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* caption = rect->gameObject()->AddComponent<UIText>();
    // The text goes through Tr here, so callers pass text ids and not translated strings.
    caption->text = Tr(text);
    caption->fontSize = fontSize;
    caption->color = color;
    caption->alignment = alignment;
    return caption;
}

Button* PillButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, Color fill, Color textColor) {
    RectTransform* rect = Box(name, parent, anchor, anchor, pos, size);
    // A radius of half the height makes the ends full half circles. The caption's size follows the
    // height too: 46 * 0.42 is 19.32, cut to 19.
    Paint(*rect, Sprite::RoundedBox(size, size.y / 2), fill);
    auto* button = rect->gameObject()->AddComponent<Button>();
    Caption(rect->transform(), text, static_cast<int>(size.y * 0.42f), textColor);
    return button;
}

Button* CloseButton(Transform& parent, Vec2 anchor, Vec2 pos, float diameter) {
    RectTransform* rect = Box("BtnClose", parent, anchor, anchor, pos, {diameter, diameter});
    Paint(*rect, Sprite::Circle(diameter), SHADE);
    const float arm = diameter * 0.5f, bar = diameter * 0.1f;
    // Two bars turned about their centres form the cross; for a diameter of 40 each is 20 x 4.
    // They take no touches, which leaves the disc behind them as the button's target.
    for (float angle : {45.0f, -45.0f}) {
        RectTransform* stroke = Box("Cross", rect->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {arm, bar});
        stroke->transform().SetLocalEulerZ(angle);
        Paint(*stroke, Sprite::RoundedBox({arm, bar}, bar / 2), WHITE)->raycastTarget = false;
    }
    return rect->gameObject()->AddComponent<Button>();
}

void DrawPotPicture(Transform& parent) {
    // Each part is placed by fractions of the parent with no extra size, so the picture stretches
    // with it. No part takes touches, so the picture does not block a control beneath it.
    auto part = [&](const char* name, Vec2 min, Vec2 max, SpritePtr sprite, Color color, float outline = 0) {
        RectTransform* rect = Box(name, parent, min, max, {0, 0}, {0, 0});
        Paint(*rect, std::move(sprite), color, outline, INK)->raycastTarget = false;
    };
    const Color pot = Color::FromBytes(0xC6, 0x4B, 0x3C);
    const Color cheese = Color::FromBytes(0xFF, 0xD5, 0x4F);
    part("HandleLeft", {0.02f, 0.38f}, {0.22f, 0.52f}, Sprite::RoundedBox({1, 1}, 6), pot);
    part("HandleRight", {0.78f, 0.38f}, {0.98f, 0.52f}, Sprite::RoundedBox({1, 1}, 6), pot);
    part("Body", {0.12f, 0.04f}, {0.88f, 0.6f}, Sprite::RoundedBox({1, 1}, 14), pot, 2);
    part("Rim", {0.08f, 0.56f}, {0.92f, 0.66f}, Sprite::RoundedBox({1, 1}, 6), pot, 2);
    part("Cheese", {0.14f, 0.62f}, {0.86f, 0.86f},
         Sprite::Polygon({{-1, -1}, {1, -1}, {1, 0.2f}, {0.3f, 1}, {-0.6f, 0.5f}, {-1, 0.2f}}), cheese, 2);
    part("Drip", {0.62f, 0.36f}, {0.74f, 0.64f}, Sprite::RoundedBox({1, 1}, 6), cheese);
    const Color hole = Color::FromBytes(0xF2, 0xB8, 0x2E);
    part("HoleLeft", {0.3f, 0.7f}, {0.38f, 0.78f}, Sprite::Circle(1), hole);
    part("HoleRight", {0.48f, 0.74f}, {0.53f, 0.8f}, Sprite::Circle(1), hole);
    part("EyeLeft", {0.34f, 0.28f}, {0.4f, 0.36f}, Sprite::Circle(1), INK);
    part("EyeRight", {0.54f, 0.28f}, {0.6f, 0.36f}, Sprite::Circle(1), INK);
    std::vector<Vec2> smile;
    for (int i = 0; i <= 8; ++i) {  // the lower half of a ring
        // From PI to 2 PI the sine runs 0, -1, 0, so y runs 1, -1, 1 and the arc fills the
        // sprite's -1 to 1 square.
        const float a = PI + PI * static_cast<float>(i) / 8;
        smile.push_back({std::cos(a), std::sin(a) * 2 + 1});
    }
    // The inner edge goes back from right to left, so the 18 points close into one outline that
    // does not cross itself. Its ends also lie at y = 1, while its middle is at -0.55 + 0.45 =
    // -0.1, which makes the mouth thickest at the bottom.
    for (int i = 8; i >= 0; --i) {
        const float a = PI + PI * static_cast<float>(i) / 8;
        smile.push_back({0.6f * std::cos(a), (std::sin(a) * 2 + 1) * 0.55f + 0.45f});
    }
    part("Smile", {0.42f, 0.14f}, {0.52f, 0.24f}, Sprite::Polygon(std::move(smile)), INK);
    part("CheekLeft", {0.26f, 0.2f}, {0.32f, 0.25f}, Sprite::Circle(1), Color::FromBytes(0xE8, 0x7A, 0x6A));
    part("CheekRight", {0.62f, 0.2f}, {0.68f, 0.25f}, Sprite::Circle(1), Color::FromBytes(0xE8, 0x7A, 0x6A));
}

// The object may already be active when this is called, and then OnEnable will not come again, so
// the key is taken at once. The flag lets OnEnable take it back after the panel was hidden.
void OverlayLife::HoldBackKey() {
    m_holdsBackKey = true;
    if (gameObject()->ActiveInHierarchy()) Input::HoldBackKey(this);
}

void OverlayLife::OnEnable() {
    if (m_holdsBackKey) Input::HoldBackKey(this);
}

void OverlayLife::OnDisable() { Input::ReleaseBackKey(this); }
void OverlayLife::OnDestroy() { Input::ReleaseBackKey(this); }

void OverlayLife::Update(float) {
    // This test must precede the tick, whose function may hold a raw pointer to the owner. An
    // owner that was never set also counts as expired and removes the panel.
    if (owner.expired()) {
        gameObject()->SetActive(false);
        Engine::Current().Destroy(*gameObject());
        return;
    }
    // Nothing may follow this call that relies on the panel being alive, since a tick can close
    // and destroy it.
    if (tick) tick();
}

}  // namespace engine::device
