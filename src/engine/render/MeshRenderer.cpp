/*
 * Moves a local polygon through the object's transform, to the screen for painting and to the
 * world for its bounds. The material's colour fills it, and colour changes go through
 * OwnMaterial() so that they stay with this renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"

namespace engine {

Color MeshRenderer::MaterialColor() const { return material ? material->MainColor() : Color{}; }

Material& MeshRenderer::OwnMaterial() {
    // Any other holder of the material makes use_count() exceed 1, and then this renderer changes
    // a copy.
    if (!material) material = std::make_shared<Material>(Color{});
    else if (material.use_count() > 1) material = std::make_shared<Material>(*material);
    return *material;
}

void MeshRenderer::SetMaterialColor(Color color) { OwnMaterial().SetMainColor(color); }

void MeshRenderer::Draw(RenderContext& ctx) {
    if (polygon.size() < 3 || !gameObject()) return;
    Affine2D m = ctx.worldToScreen * LocalToWorld(transform());
    std::vector<Vec2> pts(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) pts[i] = m.Apply(polygon[i]);
    ctx.painter.FillPolygon(pts, MaterialColor());
    if (outlineWidth > 0) {
        // The length of the transformed x axis turns the outline's world width into pixels.
        float sx = std::sqrt(m.a * m.a + m.c * m.c);
        ctx.painter.StrokePolygon(pts, outlineWidth * sx, outlineColor);
    }
}

Bounds MeshRenderer::WorldBounds() const {
    if (!gameObject()) return {};
    Affine2D m = LocalToWorld(transform());
    if (polygon.empty()) {
        Vec2 p = m.Apply({0, 0});
        return {p, p};
    }
    // Starts from a real point, since starting at zero would pull the origin into the box.
    Bounds b{m.Apply(polygon[0]), m.Apply(polygon[0])};
    for (Vec2 q : polygon) {
        Vec2 w = m.Apply(q);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

}  // namespace engine
