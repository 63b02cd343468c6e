/*
 * Draws a text as a picture rendered at screen resolution and scaled back into canvas units.
 * DrawUI asks FittedFontSize for a size in canvas units, turns it into font pixels, renders
 * through Font when a remembered input differs, then paints the optional rim and the glyphs over
 * it. The fitted size, the text picture and the rim are each kept in members along with the inputs
 * they were made from, so a new input to any of them must join its comparison too.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Relies on TextAnchor listing its values row by row in threes: MiddleRight is 5, so 5 % 3 = 2
// gives Right and 5 / 3 = 1 gives the middle row.
TextAlignment Horizontal(TextAnchor a) {
    int column = static_cast<int>(a) % 3;
    return column == 0 ? TextAlignment::Left : column == 1 ? TextAlignment::Center : TextAlignment::Right;
}
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

Vec2 UIText::MeasureAt(int size, float width) const {
    TextLayout layout{size, wrap ? static_cast<int>(width) : 0, Horizontal(alignment), lineSpacing};
    int w = 0, h = 0;
    Font::Measure(text, layout, w, h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 UIText::PreferredSize() const {
    RectTransform* rt = GetRectTransform();
    return MeasureAt(fontSize, wrap && rt ? rt->Width() : 0);
}

int UIText::FittedFontSize(Vec2 rectSize) {
    if (!bestFit) return fontSize;
    if (text == m_fitText && rectSize == m_fitRect && fontSize == m_fitFrom && minFontSize == m_fitMin) return m_fitSize;
    m_fitText = text;
    m_fitRect = rectSize;
    m_fitFrom = fontSize;
    m_fitMin = minFontSize;
    // The fallback when nothing larger fits, taken without measuring. With fontSize 40 and
    // minFontSize 10 the loop tries 40 down to 11, else 10 stays; a minimum above fontSize never
    // enlarges the text.
    m_fitSize = std::min(fontSize, std::max(1, minFontSize));
    for (int size = fontSize; size > m_fitSize; --size) {
        const Vec2 measured = MeasureAt(size, rectSize.x);
        if (measured.y <= rectSize.y + 0.5f && measured.x <= rectSize.x + 0.5f) {
            m_fitSize = size;
            break;
        }
    }
    return m_fitSize;
}

void UIText::DrawUI(UIDrawContext& ctx) {
    Color c = Tinted(Tinted(color, stateTint), ctx.tint);
    if (text.empty() || c.a <= 0) return;
    // Draw at the screen's resolution: font pixels = canvas units × scale.
    float scale = std::sqrt(std::fabs(ctx.localToScreen.Determinant()));
    // Written as a negation so that a NaN scale also returns; the divisions by scale below need it
    // above zero.
    if (!(scale > 1e-4f)) return;
    const int size = FittedFontSize(ctx.rect.Size());
    int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    int widthPx = wrap ? std::max(1, static_cast<int>(std::floor(ctx.rect.width * scale + 0.5f))) : 0;
    // Colours are not compared because they are applied when drawing, so a fade reuses the
    // picture.
    if (text != m_madeText || pixelSize != m_madeSize || widthPx != m_madeWidth || alignment != m_madeAlignment ||
        lineSpacing != m_madeSpacing) {
        m_picture = Font::Render(text, TextLayout{pixelSize, widthPx, Horizontal(alignment), lineSpacing});
        m_madeText = text;
        m_madeSize = pixelSize;
        m_madeWidth = widthPx;
        m_madeAlignment = alignment;
        m_madeSpacing = lineSpacing;
    }
    if (m_picture.Empty()) return;
    float w = static_cast<float>(m_picture.Width()) / scale, h = static_cast<float>(m_picture.Height()) / scale;
    Rect r = ctx.rect;
    float x = r.x;
    TextAlignment ha = Horizontal(alignment);
    if (ha == TextAlignment::Center) x = r.x + (r.width - w) * 0.5f;
    else if (ha == TextAlignment::Right) x = r.x + r.width - w;
    int row = Row(alignment);
    // y grows upwards: with r.y = -50, height 100 and h = 30, the upper row starts at 20, the
    // middle at -15, the lower at -50.
    float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    const Rect source{0, 0, static_cast<float>(m_picture.Width()), static_cast<float>(m_picture.Height())};
    if (outlineWidth > 0 && outlineColor.a > 0) {
        // The rim: the glyphs grown by the outline's width, drawn once under them.
        const int radius = std::max(1, static_cast<int>(std::lround(outlineWidth * scale)));
        if (m_rimRadius != radius || m_rimOf != m_madeText || m_rim.Width() != m_picture.Width() + 2 * radius) {
            m_rim = GrownMask(m_picture, static_cast<float>(radius));
            m_rimRadius = radius;
            m_rimOf = m_madeText;
        }
        // The rim picture has radius extra pixels on each side, so it starts that much further
        // left and down to stay centred under the glyphs.
        const float pad = static_cast<float>(radius) / scale;
        // c.a already contains the context's alpha, so the rim fades with the text without
        // applying that tint twice.
        const Color rim{outlineColor.r * ctx.tint.r, outlineColor.g * ctx.tint.g, outlineColor.b * ctx.tint.b,
                        outlineColor.a * c.a};
        Affine2D around{1 / scale, 0, 0, 1 / scale, x - pad, y - pad};
        ctx.painter.DrawImage(m_rim, Rect{0, 0, static_cast<float>(m_rim.Width()), static_cast<float>(m_rim.Height())},
                              ctx.localToScreen * around, rim);
    }
    Affine2D fit{1 / scale, 0, 0, 1 / scale, x, y};
    ctx.painter.DrawImage(m_picture, source, ctx.localToScreen * fit, c);
}

}  // namespace engine
