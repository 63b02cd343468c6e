#pragma once
// Building blocks of the desktop stand-ins' panels: root canvases in the survive-load set, drawn
// over the game's own canvases, whose units are a phone's density-independent pixels (the screen
// is taken as a portrait phone SCREEN_WIDTH_DP wide), and a few shapes and controls for them.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIText.h"

namespace engine {
class Button;
class Canvas;
class RectTransform;
class Transform;
class UIImage;
}  // namespace engine

namespace engine::device {

inline constexpr float SCREEN_WIDTH_DP = 360;

// Sorting orders of the stand-ins' canvases: banners over the game, full-screen ads over
// banners, the share sheet over everything.
inline constexpr int BANNER_ORDER = 900;
inline constexpr int FULL_SCREEN_AD_ORDER = 1900;
inline constexpr int SHARE_SHEET_ORDER = 2900;

// Screen pixels per density-independent pixel.
float PixelsPerDp();

// A root canvas in the current engine's survive-load set.
Canvas* CreateOverlayCanvas(const std::string& name, int sortingOrder);

// An element of parent spanning the anchors, at pos from them (the pivot at the anchors' middle
// unless given), of the given size beyond the span.
RectTransform* Box(const std::string& name, Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                   Vec2 pivot = {0.5f, 0.5f});
UIImage* Paint(RectTransform& rect, SpritePtr sprite, Color color, float outline = 0, Color outlineColor = {});
UIText* Caption(Transform& parent, const std::string& text, int fontSize, Color color,
                TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a caption, placed like Box with both anchors at anchor.
Button* PillButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, Color fill, Color textColor);
// A round close button with a cross.
Button* CloseButton(Transform& parent, Vec2 anchor, Vec2 pos, float diameter);
// A friendly pot with melting cheese over it, filling parent.
void DrawPotPicture(Transform& parent);

// Palette of the panels.
inline constexpr Color CREAM = Color::FromBytes(0xFF, 0xF8, 0xE7);
inline constexpr Color INK = Color::FromBytes(0x4E, 0x34, 0x2E);
inline constexpr Color ORANGE = Color::FromBytes(0xFF, 0x8A, 0x3D);
inline constexpr Color AMBER = Color::FromBytes(0xE0, 0x9B, 0x1A);
inline constexpr Color GREY = Color::FromBytes(0x90, 0xA4, 0xAE);
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color SHADE{0, 0, 0, 0.6f};

// Runs tick every frame on the overlay's object and removes the object once its owner is gone,
// so a panel never outlives the stand-in object that drew it.
struct OverlayLifeSettings {
    std::weak_ptr<const void> owner;
    std::function<void()> tick;
};
class OverlayLife : public BehaviourOf<OverlayLife, OverlayLifeSettings> {
public:
    // From now on, while it is shown, the back key is the overlay's alone (BackKeyDown).
    void HoldBackKey();
    bool BackKeyDown() const { return Input::GetBackKeyDown(this); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update(float dt) override;

private:
    bool m_holdsBackKey = false;
};

}  // namespace engine::device
