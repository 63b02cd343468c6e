/*
 * Draws pictures and vector shapes into an element's local rectangle through the painter. UIImage
 * settles the rectangle and the colour first and then branches on the sprite's shape: pictures go
 * through DrawPicture, the rest become polygons. Polygon points are mapped to the screen before
 * they reach the painter, so outline widths must be scaled separately, while pictures hand over
 * their transform. RawImage uses the same helper and colour product without a sprite.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"

namespace engine {
namespace {
void DrawPicture(UIDrawContext& ctx, const Image& image, Rect source, Rect target, Color color) {
    // An empty source has nothing to show and would divide by zero in the fit.
    if (source.width <= 0 || source.height <= 0) return;
    Affine2D fit{target.width / source.width, 0, 0, target.height / source.height, 0, 0};
    // The offset is taken after scaling. A source at x 10, 50 wide, onto a target at 0, 100 wide,
    // gives scale 2 and offset -20, so 10 lands on 0 and 60 on 100.
    fit.tx = target.x - source.x * fit.a;
    fit.ty = target.y - source.y * fit.d;
    ctx.painter.DrawImage(image, source, ctx.localToScreen * fit, color);
}

// The determinant is the area factor, so its root is a mean length factor: scales of 2 and 8 give
// 4. Mirroring makes it negative, hence fabs.
float AverageScale(const Affine2D& m) { return std::sqrt(std::fabs(m.Determinant())); }
}  // namespace

void UIImage::DrawUI(UIDrawContext& ctx) {
    Rect r = ctx.rect;
    if (type == UIImageType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        // Only the size shrinks while the origin stays, so a horizontal fill grows from the left
        // and a vertical one from the bottom.
        if (fillMethod == UIFillMethod::Horizontal) r.width *= f;
        else r.height *= f;
        if (f <= 0) return;
    }
    Color c = Tinted(Tinted(color, stateTint), ctx.tint);
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    // No sprite and a rectangle sprite are drawn alike, with sharp corners.
    if (!sprite || sprite->Shape() == SpriteShape::Rectangle) {
        std::vector<Vec2> pts = RoundedRectPoints(r, 0);
        for (Vec2& p : pts) p = ctx.localToScreen.Apply(p);
        ctx.painter.FillPolygon(pts, c);
        // The outline takes the context's tint but neither color nor stateTint.
        if (outlineWidth > 0) ctx.painter.StrokePolygon(pts, outlineWidth * AverageScale(ctx.localToScreen), Tinted(outlineColor, ctx.tint));
        return;
    }
    const Sprite& s = *sprite;
    if (s.Shape() == SpriteShape::Picture) {
        Rect source = s.TextureRect();
        Rect target = r;
        if (preserveAspect && source.height > 0 && r.height > 0) {
            float aspect = source.width / source.height;
            // For a simple image, a 200 x 100 source in a 300 x 100 rectangle has aspect 2 against
            // 3, so the target becomes 200 wide and is moved in by 50 to stay centred.
            if (r.width / r.height > aspect) {
                target.width = r.height * aspect;
                target.x = r.x + (r.width - target.width) * 0.5f;
            } else {
                target.height = r.width / aspect;
                target.y = r.y + (r.height - target.height) * 0.5f;
            }
        }
        if (type == UIImageType::Filled) {
            float f = std::clamp(fillAmount, 0.0f, 1.0f);
            // The source is cut by the same fraction as the rectangle. Without preserveAspect,
            // half a fill thus shows half the picture at its usual scale, not all of it squeezed.
            if (fillMethod == UIFillMethod::Horizontal) source.width *= f;
            else source.height *= f;
        }
        DrawPicture(ctx, *s.Texture(), source, target, c);
        return;
    }
    std::vector<Vec2> pts;
    if (s.Shape() == SpriteShape::RoundedRectangle) {
        pts = RoundedRectPoints(r, s.CornerRadius(), 8);
    } else if (s.Shape() == SpriteShape::Circle) {
        pts = EllipsePoints(r.Center(), r.Size() * 0.5f, 64);
    } else {
        // Other shapes have their own points stretched from their bounds to the rectangle. Bounds
        // without width or height would divide by zero, so such points go to the middle of that
        // axis.
        Rect b = s.LocalBounds();
        for (Vec2 p : s.Points())
            pts.push_back({r.x + (b.width > 0 ? (p.x - b.x) / b.width : 0.5f) * r.width,
                           r.y + (b.height > 0 ? (p.y - b.y) / b.height : 0.5f) * r.height});
    }
    for (Vec2& p : pts) p = ctx.localToScreen.Apply(p);
    ctx.painter.FillPolygon(pts, c);
    if (outlineWidth > 0) ctx.painter.StrokePolygon(pts, outlineWidth * AverageScale(ctx.localToScreen), Tinted(outlineColor, ctx.tint));
}

void RawImage::DrawUI(UIDrawContext& ctx) {
    Color c = Tinted(Tinted(color, stateTint), ctx.tint);
    if (c.a <= 0) return;
    if (texture && texture->Empty()) return;  // a picture with nothing in it yet (a video that does not play)
    if (!texture) {
        std::vector<Vec2> pts = RoundedRectPoints(ctx.rect, 0);
        for (Vec2& p : pts) p = ctx.localToScreen.Apply(p);
        ctx.painter.FillPolygon(pts, c);
        return;
    }
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // uvRect is in fractions of the texture: x 0.5 and width 0.5 on a texture 200 wide select
    // pixels 100 to 200.
    Rect source{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    DrawPicture(ctx, *texture, source, ctx.rect, c);
}

}  // namespace engine
