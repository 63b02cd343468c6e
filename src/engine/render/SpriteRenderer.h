#pragma once
// Draws a sprite (a picture block or a vector shape) at the object's transform, tinted by color.
#include "engine/animation/AnimationTargets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct SpriteRendererSettings {
    SpritePtr sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    // An outline around vector shapes (world units; 0: none).
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    // Drawn as part of the liquid by a camera's liquid effect, whatever the object's layer.
    bool liquid = false;
};

class SpriteRenderer : public RendererOf<SpriteRenderer, SpriteRendererSettings>, public AnimatedColorTarget {
public:
    void SetAnimatedColor(Color c) override { color = c; }
    void Draw(RenderContext& context) override;
    void DrawLiquid(LiquidCanvas& canvas) const override;
    Bounds WorldBounds() const override;
    bool IsLiquidDrop() const override { return liquid; }
};

}  // namespace engine
