#pragma once
// Draws a polygon mesh (local points of a simple polygon, concave allowed) filled with its
// material's colour, with an optional outline. Copies share the material until one of them
// changes its colour (then it gets its own).
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;

struct MeshRendererSettings {
    std::vector<Vec2> polygon;
    std::shared_ptr<Material> material;
    float outlineWidth = 0;  // world units
    Color outlineColor{0, 0, 0, 0.35f};
};

class MeshRenderer : public RendererOf<MeshRenderer, MeshRendererSettings> {
public:
    void SetPolygon(std::vector<Vec2> localPoints) { polygon = std::move(localPoints); }
    const std::vector<Vec2>& Polygon() const { return polygon; }
    // The material's "_Color" (white without a material).
    Color MaterialColor() const;
    void SetMaterialColor(Color color);
    // The renderer's own material (made or copied on first use).
    Material& OwnMaterial();

    void Draw(RenderContext& context) override;
    Bounds WorldBounds() const override;
};

}  // namespace engine
