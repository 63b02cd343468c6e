#include "engine/device/DeviceOverlay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace engine::device {

float PixelsPerDp() {
    const int width = std::min(Screen::Width(), Screen::Height());
    return width > 0 ? static_cast<float>(width) / SCREEN_WIDTH_DP : 1.0f;
}

Canvas* CreateOverlayCanvas(const std::string& name, int sortingOrder) {
    Canvas* canvas = UI::CreateCanvas(Engine::Current().PersistentScene(), name, sortingOrder);
    canvas->referenceResolution = {SCREEN_WIDTH_DP, SCREEN_WIDTH_DP * 16 / 9};
    canvas->matchWidthOrHeight = 0;
    canvas->FitToScreen();
    return canvas;
}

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
    caption->text = text;
    caption->fontSize = fontSize;
    caption->color = color;
    caption->alignment = alignment;
    return caption;
}

Button* PillButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, Color fill, Color textColor) {
    RectTransform* rect = Box(name, parent, anchor, anchor, pos, size);
    Paint(*rect, Sprite::RoundedBox(size, size.y / 2), fill);
    auto* button = rect->gameObject()->AddComponent<Button>();
    Caption(rect->transform(), text, static_cast<int>(size.y * 0.42f), textColor);
    return button;
}

Button* CloseButton(Transform& parent, Vec2 anchor, Vec2 pos, float diameter) {
    RectTransform* rect = Box("BtnClose", parent, anchor, anchor, pos, {diameter, diameter});
    Paint(*rect, Sprite::Circle(diameter), SHADE);
    const float arm = diameter * 0.5f, bar = diameter * 0.1f;
    for (float angle : {45.0f, -45.0f}) {
        RectTransform* stroke = Box("Cross", rect->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {arm, bar});
        stroke->transform().SetLocalEulerZ(angle);
        Paint(*stroke, Sprite::RoundedBox({arm, bar}, bar / 2), WHITE)->raycastTarget = false;
    }
    return rect->gameObject()->AddComponent<Button>();
}

void DrawPotPicture(Transform& parent) {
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
    part("EyeLeft", {0.36f, 0.26f}, {0.42f, 0.34f}, Sprite::Circle(1), INK);
    part("EyeRight", {0.58f, 0.26f}, {0.64f, 0.34f}, Sprite::Circle(1), INK);
    part("Smile", {0.44f, 0.16f}, {0.56f, 0.2f}, Sprite::RoundedBox({1, 1}, 2), INK);
}

void OverlayLife::Update(float) {
    if (owner.expired()) {
        gameObject()->SetActive(false);
        Engine::Current().Destroy(*gameObject());
        return;
    }
    if (tick) tick();
}

}  // namespace engine::device
