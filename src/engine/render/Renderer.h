#pragma once
// Base of everything a camera draws. Draw order: sortingLayer, then sortingOrder, then the
// object's layer, then the order in which renderers were enabled.
#include <cstdint>
#include <memory>

#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Transform;
class LiquidCanvas;
class Painter;

struct RenderContext {
    Painter& painter;
    const Camera& camera;
    Affine2D worldToScreen;
    float pixelsPerUnit;
};

// The affine map of a transform's local space to world space.
Affine2D LocalToWorld(const Transform& transform);

class Renderer : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual void Draw(RenderContext& context) = 0;
    // Adds the renderer's shape to a liquid picture (drawn by a camera's liquid effect). The
    // default adds a disc over the renderer's world bounds.
    virtual void DrawLiquid(LiquidCanvas& canvas) const;
    // Rough world bounds (for liquid splats and culling).
    virtual Bounds WorldBounds() const;
    // Flagged sprites join the liquid whatever their layer.
    virtual bool IsLiquidDrop() const { return false; }

    uint64_t Sequence() const { return m_sequence; }

protected:
    // Derived renderers that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
    void CopyRendererInto(Renderer& copy) const {
        copy.sortingLayer = sortingLayer;
        copy.sortingOrder = sortingOrder;
    }

private:
    uint64_t m_sequence = 0;
};

// Base for renderers whose settings are one struct: Clone() copies the settings, the sorting
// fields and the enabled flag.
template <class Derived, class SettingsT>
class RendererOf : public ComponentOf<Derived, SettingsT, Renderer> {
public:
    std::shared_ptr<Component> Clone() const override {
        auto copy = ComponentOf<Derived, SettingsT, Renderer>::Clone();
        this->CopyRendererInto(static_cast<Renderer&>(*copy));
        return copy;
    }
};

}  // namespace engine
