/*
 * Registers enabled renderers with Graphics and gives the default bounds and liquid shape, which
 * derived renderers may override.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
uint64_t g_sequence = 0;
}

Affine2D LocalToWorld(const Transform& t) {
    // Mapping the origin and both unit points gives the matrix: an unrotated, unscaled transform
    // at (3, 4) yields {1, 0, 0, 1, 3, 4}.
    Vec2 o = t.TransformPoint({0, 0, 0}).xy();
    Vec2 ex = t.TransformPoint({1, 0, 0}).xy() - o;
    Vec2 ey = t.TransformPoint({0, 1, 0}).xy() - o;
    return {ex.x, ey.x, ex.y, ey.y, o.x, o.y};
}

void Renderer::OnEnable() {
    // Every enabling takes a new number, so a re-enabled renderer moves behind its equals.
    m_sequence = ++g_sequence;
    Graphics::Register(this);
    if (Scene* scene = gameObject()->scene()) scene->System<RenderSystem>();
}

void Renderer::OnDisable() { Graphics::Unregister(this); }

Bounds Renderer::WorldBounds() const {
    Vec2 p = gameObject() ? transform().Position().xy() : Vec2{};
    return {p, p};
}

void Renderer::DrawLiquid(LiquidCanvas& canvas) const {
    Bounds b = WorldBounds();
    Vec2 size = b.Size();
    canvas.Splat(b.Center(), std::max(size.x, size.y) * 0.5f);
}

}  // namespace engine
