#pragma once
// A screen-space canvas: the root of a UI tree, drawn over every camera. Its rectangle is the
// screen divided by the scale factor; with ScaleWithScreenSize the factor fits the reference
// resolution (1080 × 1920) to the screen, matching the width (0), the height (1) or a blend
// (logarithmic, as the match value goes from 0 to 1).
//
// Every frame (after the late ticks) the canvas lays out its tree: layout groups place their
// children, every layout rectangle brings its Transform in step, scroll views clamp their
// content. Drawing follows the hierarchy (parents first, children in order); masks clip their
// subtree. Canvases draw in increasing sortingOrder.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/ScreenShape.h"
#include "engine/render/Graphics.h"

namespace engine {

class RectTransform;
class UIGraphic;
class Scene;
class GameObject;
class Transform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

struct CanvasSettings {
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;
};

// Implemented by components that place their children (called before the children's layout).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
};

// Implemented by components that act after their subtree is laid out (scroll views).
class ILateLayout {
public:
    virtual ~ILateLayout() = default;
    virtual void AfterLayout() = 0;
};

// Clips the drawing (and the pointer tests) of its object's subtree to its rectangle.
class RectMask2D final : public ComponentOf<RectMask2D> {};

// Multiplies the alpha of its subtree; blocksRaycasts false lets pointers through.
struct CanvasGroupSettings {
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};
class CanvasGroup final : public ComponentOf<CanvasGroup, CanvasGroupSettings> {};

class Canvas : public ComponentOf<Canvas, CanvasSettings>, public OverlayDrawer {
public:
    // Root canvases (not under another canvas) that are enabled and active.
    static std::vector<Canvas*> RootCanvases();

    float ScaleFactor() const;
    RectTransform& Rect();
    bool IsRoot() const;

    // Places the canvas over the screen and lays out the tree.
    void UpdateLayout();
    // Sets the canvas rectangle to the screen (done by UpdateLayout and before pointer tests).
    void FitToScreen();

    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(Painter& painter) override;

    // The topmost raycast target under a screen point, or null.
    UIGraphic* Raycast(Vec2 screen);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Runs the UI's pointer routing before the frame ticks and the layout after the late ticks.
class UISystem final : public SceneSystem {
public:
    explicit UISystem(Scene&) {}
    void BeforeUpdate(float dt) override;
    void AfterLateUpdate(float dt) override;
    void EndOfFrame() override;
};

namespace UI {
// A new object with a layout rectangle under parent (a canvas or another element).
GameObject* CreateElement(Scene& scene, std::string name, Transform* parent);
// A new root canvas object with a layout rectangle.
Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// Stretches an element over its parent (anchors 0 to 1, no offsets).
void Stretch(RectTransform& rect);
// The topmost raycast target over every canvas under a screen point, or null.
UIGraphic* RaycastAll(Vec2 screen);
}  // namespace UI

}  // namespace engine
