/*
 * Draws a sprite by composing flip, object transform and camera into one matrix, then choosing a
 * path by shape: pictures as an image, undistorted circles as discs, and other shapes as outlines
 * transformed point by point. WorldBounds uses the same flip and transform without the camera, and
 * DrawLiquid reduces those bounds to a single round splat.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/Painter.h"

namespace engine {
namespace {
Affine2D FlipMap(bool flipX, bool flipY) { return Affine2D::Scale({flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f}); }

// A uniform scale with rotation only (a circle stays a circle).
bool IsSimilarity(const Affine2D& m, float& scale) {
    // These are the lengths of the transformed x and y axes, and dot is near 0 while they stay
    // perpendicular. Tolerances are relative, so scales 100 and 100.05 pass (0.05 against about
    // 0.1). Mirroring passes too.
    float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    float dot = m.a * m.b + m.c * m.d;
    scale = sx;
    return std::fabs(sx - sy) <= 1e-3f * std::max(sx, sy) && std::fabs(dot) <= 1e-3f * sx * sy;
}
}  // namespace

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || !gameObject()) return;
    const Sprite& s = *sprite;
    // The rightmost matrix applies first, so flipping happens around the pivot, before the
    // object's rotation.
    Affine2D toScreen = ctx.worldToScreen * LocalToWorld(transform()) * FlipMap(flipX, flipY);
    if (s.Shape() == SpriteShape::Picture) {
        // For a block at x = 10, 20 wide, with pivot 0.5 and 10 pixels per unit, the offset is -2,
        // so pixel 20 lands on local 0.
        Rect r = s.TextureRect();
        float ppu = s.PixelsPerUnit();
        // picture pixels -> local units around the pivot
        Affine2D fromPixels{1 / ppu, 0, 0, 1 / ppu, -(r.x + s.Pivot().x * r.width) / ppu, -(r.y + s.Pivot().y * r.height) / ppu};
        ctx.painter.DrawImage(*s.Texture(), r, toScreen * fromPixels, color);
        return;
    }
    float scale = 0;
    if (s.Shape() == SpriteShape::Circle && IsSimilarity(toScreen, scale)) {
        Rect b = s.LocalBounds();
        Vec2 center = toScreen.Apply(b.Center());
        float radius = b.width * 0.5f * scale;
        if (outlineWidth > 0) {
            // The outline is a larger disc partly covered by a smaller one, straddling the edge:
            // radius 10 and width 2 give 11 and 9.
            ctx.painter.FillCircle(center, radius + outlineWidth * 0.5f * scale, outlineColor);
            ctx.painter.FillCircle(center, std::max(radius - outlineWidth * 0.5f * scale, 0.0f), color);
        } else {
            ctx.painter.FillCircle(center, radius, color);
        }
        return;
    }
    std::vector<Vec2> pts = s.Outline(48);
    for (Vec2& p : pts) p = toScreen.Apply(p);
    ctx.painter.FillPolygon(pts, color);
    if (outlineWidth > 0) {
        float sx = std::sqrt(toScreen.a * toScreen.a + toScreen.c * toScreen.c);
        ctx.painter.StrokePolygon(pts, outlineWidth * sx, outlineColor);
    }
}

Bounds SpriteRenderer::WorldBounds() const {
    if (!gameObject()) return {};
    Vec2 p = transform().Position().xy();
    if (!sprite) return {p, p};
    Rect b = sprite->LocalBounds();
    Affine2D m = LocalToWorld(transform()) * FlipMap(flipX, flipY);
    // Rotation can make any corner the extreme one, so all four are mapped: a unit square turned
    // by 45° spans about 1.41.
    Vec2 c[4] = {m.Apply(b.Min()), m.Apply({b.x + b.width, b.y}), m.Apply(b.Max()), m.Apply({b.x, b.y + b.height})};
    Bounds out{c[0], c[0]};
    for (Vec2 q : c) {
        out.min = {std::min(out.min.x, q.x), std::min(out.min.y, q.y)};
        out.max = {std::max(out.max.x, q.x), std::max(out.max.y, q.y)};
    }
    return out;
}

void SpriteRenderer::DrawLiquid(LiquidCanvas& canvas) const {
    if (!sprite || !gameObject()) return;
    Bounds b = WorldBounds();
    Vec2 size = b.Size();
    canvas.Splat(b.Center(), std::max(size.x, size.y) * 0.5f, color.a);
}

}  // namespace engine
