/*
 * Draws shapes and pictures in software by blending colour straight into an image's pixels. With a
 * recorder set, a drawing call is passed on together with the current clip and no pixel changes;
 * otherwise Drawn runs first and the pixels are written at once. Rectangles, lines and outlines
 * become polygons, so they share the scanline filler and its scratch arrays, which must be all
 * zero again after each row. The pixel loops do no bounds checks of their own: they rely on the
 * clip lying inside the target. The functions at the end build masks and point lists and need no
 * painter.
 */
#include "engine/render/Painter.h"

#include "engine/render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Affine2D.h"

namespace engine {
namespace {
// Scan lines per pixel row in the polygon filler. Coverage is sampled in y at this many heights,
// while in x it is measured exactly.
constexpr int SUBSAMPLES = 4;
constexpr float SUB_WEIGHT = 1.0f / SUBSAMPLES;

// Moves dst towards src by alpha256 / 256, rounding down. From 200 towards 100 at 128: -100 * 128
// >> 8 = -50, giving 150. At 256 the result is exactly src.
inline uint8_t Mix(uint8_t dst, int src, int alpha256) {
    return static_cast<uint8_t>(dst + (((src - dst) * alpha256) >> 8));
}

// Alpha runs from 0 to 256, not 255, so that full opacity is a plain store. The colour values must
// already be within 0..255, since they are narrowed to bytes unchecked.
inline void Blend(Pixel& dst, int r, int g, int b, int alpha256) {
    if (alpha256 >= 256) {
        dst = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
        return;
    }
    dst.r = Mix(dst.r, r, alpha256);
    dst.g = Mix(dst.g, g, alpha256);
    dst.b = Mix(dst.b, b, alpha256);
    dst.a = Mix(dst.a, 255, alpha256);
}

// Rounds to the nearest 256th: 0.5 gives 128 and 1 gives 256. Anything below 1/512 becomes 0,
// which callers use to skip the pixel.
inline int Alpha256(float alpha) { return static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 256.0f + 0.5f); }

// Blends the bilinear sample of four neighbours (p10 right of p00, p01 above it) at weights ax
// (right) and ay (up), bx = 1 - ax and by = 1 - ay, with alpha, tinted by tint (clamped to [0, 1]).
inline void BlendSample(Pixel& dst, const Pixel& p00, const Pixel& p10, const Pixel& p01, const Pixel& p11, float ax,
                        float bx, float ay, float by, Color tint) {
    // Each weight includes the neighbour's alpha, so the hidden colour of a transparent pixel does
    // not bleed in. Halfway between opaque red and transparent black, sa is 127.5 and the red
    // stays 255, with only the opacity halved.
    const float w00 = bx * by * p00.a, w10 = ax * by * p10.a;
    const float w01 = bx * ay * p01.a, w11 = ax * ay * p11.a;
    const float sa = w00 + w10 + w01 + w11;  // 0..255
    // Nearly transparent samples stop here, which also keeps the division below away from zero.
    if (sa <= 0.5f) return;
    const float inv255 = 1.0f / sa;
    const float r = (p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11) * inv255;
    const float g = (p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11) * inv255;
    const float b = (p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11) * inv255;
    const int a = Alpha256(sa / 255.0f * tint.a);
    if (a > 0) Blend(dst, static_cast<int>(r * tint.r + 0.5f), static_cast<int>(g * tint.g + 0.5f), static_cast<int>(b * tint.b + 0.5f), a);
}
// The bilinear mix of four opaque neighbours at weights wx (right) and wy (up) in 256ths, two
// channels at a time in the halves of a 32-bit word.
inline Pixel OpaqueMix(const Pixel& p00, const Pixel& p10, const Pixel& p01, const Pixel& p11, uint32_t wx, uint32_t wy) {
    // Keeps every other byte, leaving eight free bits above each for the products.
    constexpr uint32_t LANES = 0x00FF00FFu;
    auto word = [](const Pixel& p) {
        uint32_t w;
        std::memcpy(&w, &p, sizeof w);
        return w;
    };
    // The weight must lie in 0..256. A lane then reaches at most 255 * 256 = 65280, which fits 16
    // bits, so nothing carries into its neighbour. For 100 and 200 at weight 64: (100 * 192 + 200
    // * 64) >> 8 = 125.
    auto lerp = [](uint32_t a, uint32_t b, uint32_t w) { return ((a * (256 - w) + b * w) >> 8) & LANES; };
    const uint32_t a = word(p00), b = word(p10), c = word(p01), d = word(p11);
    const uint32_t even = lerp(lerp(a & LANES, b & LANES, wx), lerp(c & LANES, d & LANES, wx), wy);
    const uint32_t odd = lerp(lerp((a >> 8) & LANES, (b >> 8) & LANES, wx), lerp((c >> 8) & LANES, (d >> 8) & LANES, wx), wy);
    // The odd bytes were shifted down for the mix and go back to their places here. Since memcpy
    // is used both ways, the byte order of the machine does not matter.
    const uint32_t mixed = even | (odd << 8);
    uint8_t bytes[4];
    std::memcpy(bytes, &mixed, sizeof bytes);
    return {bytes[0], bytes[1], bytes[2], 255};
}
}  // namespace

Painter::Painter(Image& target) : m_target(target) { ResetClip(); }

// Handing out the image counts as drawing, because the caller can write to it without the painter
// knowing.
Image& Painter::Target() {
    Drawn();
    return m_target;
}

// Has to run before pixels are written directly. A tracked target is touched on every call, but
// m_playedBy is told once and then dropped, so later draws do not notify it again.
void Painter::Drawn() {
    if (m_tracked) m_target.Touch();
    if (!m_playedBy) return;
    m_playedBy->Touched();
    m_playedBy = nullptr;
}

// Cutting the clip to the target is what keeps the row and pixel indices of the drawing methods
// within the image.
void Painter::SetClip(const IntRect& clip) { m_clip = clip.Intersect({0, 0, Width(), Height()}); }

void Painter::ResetClip() { m_clip = {0, 0, Width(), Height()}; }

// Overwrites the clipped area, alpha included, instead of blending over it.
void Painter::Clear(Color color) {
    if (m_recorder) return m_recorder->Clear(m_clip, color);
    Drawn();
    Pixel p{color.R8(), color.G8(), color.B8(), color.A8()};
    // With the clip covering everything, the rows are contiguous and one fill does it; otherwise
    // each row is filled between the clip's sides.
    if (m_clip.x0 == 0 && m_clip.y0 == 0 && m_clip.x1 == Width() && m_clip.y1 == Height()) {
        FillPixels(m_target.UntrackedData(), std::as_const(m_target).Pixels().size(), p);
        return;
    }
    for (int y = m_clip.y0; y < m_clip.y1; ++y) {
        Pixel* row = m_target.UntrackedData() + static_cast<size_t>(y) * Width();
        FillPixels(row + m_clip.x0, static_cast<size_t>(m_clip.x1 - m_clip.x0), p);
    }
}

void Painter::BlendPixel(int x, int y, Color color, float coverage) {
    // Tested before the recorder is asked, so a pixel outside the clip is neither recorded nor
    // counted as drawing.
    if (x < m_clip.x0 || y < m_clip.y0 || x >= m_clip.x1 || y >= m_clip.y1) return;
    if (m_recorder) return m_recorder->Blend(m_clip, x, y, color, coverage);
    Drawn();
    int a = Alpha256(color.a * coverage);
    if (a <= 0) return;
    Blend(m_target.UntrackedData()[static_cast<size_t>(y) * Width() + x], color.R8(), color.G8(), color.B8(), a);
}

// Expects y and x0..x1 to be inside the clip already and Drawn to have been called; FillPolygon
// sees to both.
void Painter::BlendSpan(int y, int x0, int x1, float coverage, Color color) {
    if (x1 <= x0 || coverage <= 0.002f) return;
    Pixel* row = m_target.UntrackedData() + static_cast<size_t>(y) * Width();
    // Coverage is summed from floats and may end a hair above 1, hence the limit.
    const int a = Alpha256(std::clamp(color.a, 0.0f, 1.0f) * std::min(coverage, 1.0f));
    if (a <= 0) return;
    const int r = color.R8(), g = color.G8(), b = color.B8();
    // An opaque run needs nothing from the old pixels, so it is filled without blending.
    if (a >= 256) return FillPixels(row + x0, static_cast<size_t>(x1 - x0), {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255});
    for (int x = x0; x < x1; ++x) Blend(row[x], r, g, b, a);
}

// Fills by the nonzero winding rule: for each pixel row it finds where the sample lines cross the
// edges, collects coverage in m_cover and m_delta, then blends runs of equal coverage. The last
// point is joined to the first, and either point order works.
void Painter::FillPolygon(std::span<const Vec2> points, Color color) {
    const size_t n = points.size();
    if (n < 3 || color.a <= 0) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        // One NaN or infinite point drops the whole polygon, as it would spoil the bounds and the
        // slopes.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Bounds are held to a million pixels so that a huge shape spanning the screen still converts
    // to int. The intersection then leaves just the pixels that may be written.
    IntRect box = IntRect{static_cast<int>(std::floor(std::max(minX, -1e6f))), static_cast<int>(std::floor(std::max(minY, -1e6f))),
                          static_cast<int>(std::ceil(std::min(maxX, 1e6f))) + 1, static_cast<int>(std::ceil(std::min(maxY, 1e6f))) + 1}
                      .Intersect(m_clip);
    if (box.Empty()) return;
    // The recorder gets the original points, not the box, and polygons that miss the clip have
    // already been dropped.
    if (m_recorder) return m_recorder->Polygon(m_clip, points, color);
    Drawn();

    // An edge always runs from the smaller y0 to the larger y1, with x0 the position at y0 and
    // slope the change of x per unit of y. The original direction survives in dir, +1 or -1, for
    // the winding count.
    struct Edge {
        float y0, y1, x0, slope;
        int dir;
    };
    std::vector<Edge> edges;
    edges.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n];
        // A level edge crosses no sample line, and its slope would divide by zero.
        if (a.y == b.y) continue;
        int dir = a.y < b.y ? 1 : -1;
        if (dir < 0) std::swap(a, b);
        edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), dir});
    }
    // Ordered by start, so the scan below can stop at the first edge that begins past its sample
    // line.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    // A closing step may land on index Width(), one past the last pixel, so the rows need the
    // extra room. They only grow, and new entries start at zero like the ones already cleaned.
    const size_t rowSize = static_cast<size_t>(Width()) + 2;
    if (m_cover.size() < rowSize) m_cover.resize(rowSize, 0.0f);
    if (m_delta.size() < rowSize) m_delta.resize(rowSize, 0);
    // Whole-pixel steps of coverage, in subsamples: whole numbers, so that the running sum
    // below does not wait on float additions.
    int* delta = m_delta.data();
    // Spans are cut one pixel outside the box, which leaves every pixel inside as it would be
    // without a clip: partial coverage lands on its own pixel, whole steps (exact in float) move
    // to the box's edge. So a frame drawn in tiles matches one drawn whole.
    const float lowX = static_cast<float>(box.x0) - 1, highX = static_cast<float>(box.x1) + 1;

    // Adds one sample line's span, split into a partial left pixel, whole pixels and a partial
    // right pixel. For 2.25 to 5.5: m_cover[2] gains 0.75 / 4, delta[3] gains 1, delta[5] loses 1
    // and m_cover[5] gains 0.5 / 4. Every index changed is also put in m_marks, or it would not be
    // painted and reset.
    auto addSpan = [&](float xa, float xb, int& touchedMin, int& touchedMax) {
        xa = std::max(xa, lowX);
        xb = std::min(xb, highX);
        if (xb <= xa) return;
        const int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
        // A span lying wholly in the one-pixel margin outside the box paints nothing.
        if (ib < box.x0 || ia >= box.x1) return;
        touchedMin = std::min(touchedMin, std::max(ia, box.x0));
        touchedMax = std::max(touchedMax, std::min(ib + 1, box.x1));
        if (ia == ib) {
            m_cover[ia] += (xb - xa) * SUB_WEIGHT;
            m_marks.push_back(ia);
            return;
        }
        // Here ia can be box.x0 - 1, which may be index -1. That pixel is skipped, and the
        // whole-pixel step starts at the box's edge.
        if (ia >= box.x0) {
            m_cover[ia] += (static_cast<float>(ia + 1) - xa) * SUB_WEIGHT;
            m_marks.push_back(ia);
        }
        // The step covers from up to but not including to, and to may equal box.x1.
        if (ib > ia + 1) {
            const int from = std::max(ia + 1, box.x0), to = std::min(ib, box.x1);
            delta[from] += 1;
            delta[to] -= 1;
            m_marks.push_back(from);
            m_marks.push_back(to);
        }
        if (ib < box.x1) {
            m_cover[ib] += (xb - static_cast<float>(ib)) * SUB_WEIGHT;
            m_marks.push_back(ib);
        }
    };

    for (int y = box.y0; y < box.y1; ++y) {
        int touchedMin = box.x1, touchedMax = box.x0;
        for (int s = 0; s < SUBSAMPLES; ++s) {
            // The sample lines sit at 0.125, 0.375, 0.625 and 0.875 of the pixel's height.
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * SUB_WEIGHT;
            m_crossX.clear();
            m_crossDir.clear();
            for (const Edge& e : edges) {
                if (e.y0 > sy) break;
                // An edge owns its start but not its end, so a vertex shared by two edges that
                // continue in one direction is counted once.
                if (sy >= e.y1) continue;
                m_crossX.push_back(e.x0 + (sy - e.y0) * e.slope);
                m_crossDir.push_back(e.dir);
            }
            // Insertion sort by x (few crossings per scanline).
            for (size_t i = 1; i < m_crossX.size(); ++i) {
                float x = m_crossX[i];
                int d = m_crossDir[i];
                size_t j = i;
                while (j > 0 && m_crossX[j - 1] > x) {
                    m_crossX[j] = m_crossX[j - 1];
                    m_crossDir[j] = m_crossDir[j - 1];
                    --j;
                }
                m_crossX[j] = x;
                m_crossDir[j] = d;
            }
            int winding = 0;
            float start = 0;
            for (size_t i = 0; i < m_crossX.size(); ++i) {
                int before = winding;
                winding += m_crossDir[i];
                // A span opens when the winding leaves zero and closes when it returns. Windings
                // of 1, 2, 1, 0 give a single span, so a polygon overlapping itself is not blended
                // twice.
                if (before == 0 && winding != 0) start = m_crossX[i];
                else if (before != 0 && winding == 0) addSpan(start, m_crossX[i], touchedMin, touchedMax);
            }
        }
        // Between the marked pixels (a span's partly covered ends and its whole-pixel steps) the
        // coverage is the same from pixel to pixel: those runs are blended at once.
        std::sort(m_marks.begin(), m_marks.end());
        // Counts the sample lines that cover the current pixel fully; from is the first pixel not
        // yet blended.
        int running = 0, from = touchedMin;
        for (size_t i = 0; i < m_marks.size(); ++i) {
            const int x = m_marks[i];
            // Several sample lines can mark the same pixel. Their amounts are already summed, so
            // it is handled once.
            if (i > 0 && x == m_marks[i - 1]) continue;
            if (x < touchedMax) {
                BlendSpan(y, from, x, static_cast<float>(running) * SUB_WEIGHT, color);
                // The step is applied before pixel x is painted because it starts at x itself.
                // With all four lines spanning 2.25 to 5.5, pixel 2 gets 0.75, pixels 3 and 4 get
                // 4 / 4, and at pixel 5 the count falls to 0, leaving 0.5.
                running += delta[x];
                BlendSpan(y, x, x + 1, m_cover[x] + static_cast<float>(running) * SUB_WEIGHT, color);
                from = x + 1;
            }
            // Reset even for a mark at touchedMax, where nothing is painted; a leftover would show
            // up in the next row or the next polygon.
            delta[x] = 0;
            m_cover[x] = 0;
        }
        // Paints whole pixels that run up to the box's right edge, whose closing step lies outside
        // the painted range.
        if (touchedMax > touchedMin) BlendSpan(y, from, touchedMax, static_cast<float>(running) * SUB_WEIGHT, color);
        m_marks.clear();
    }
}

void Painter::FillCircle(Vec2 center, float radius, Color color) {
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(radius > 0) || color.a <= 0 || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    if (m_recorder) return m_recorder->Circle(m_clip, center, radius, color);
    Drawn();
    const float outer = radius + 0.5f;
    int y0 = std::max(m_clip.y0, static_cast<int>(std::floor(center.y - outer)));
    int y1 = std::min(m_clip.y1, static_cast<int>(std::ceil(center.y + outer)) + 1);
    const int r = color.R8(), g = color.G8(), b = color.B8();
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    const int fullAlpha = Alpha256(alpha);
    for (int y = y0; y < y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - center.y;
        float dy2 = dy * dy;
        // Rows that miss the outer circle are left out before the square root, which would get a
        // negative number.
        if (dy2 >= outer * outer) continue;
        float half = std::sqrt(outer * outer - dy2);
        int x0 = std::max(m_clip.x0, static_cast<int>(std::floor(center.x - half)));
        int x1 = std::min(m_clip.x1, static_cast<int>(std::ceil(center.x + half)) + 1);
        float inner = radius - 0.5f;
        // Half the width of the fully covered part of this row, which needs no square root per
        // pixel. It is -1 where there is none, and no distance is that small.
        float innerHalf = inner > 0 && dy2 < inner * inner ? std::sqrt(inner * inner - dy2) : -1.0f;
        Pixel* row = m_target.UntrackedData() + static_cast<size_t>(y) * Width();
        for (int x = x0; x < x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - center.x;
            if (std::fabs(dx) <= innerHalf) {
                Blend(row[x], r, g, b, fullAlpha);
                continue;
            }
            float cov = outer - std::sqrt(dx * dx + dy2);
            if (cov <= 0) continue;
            int a = Alpha256(alpha * std::min(cov, 1.0f));
            if (a > 0) Blend(row[x], r, g, b, a);
        }
    }
}

// Fractional sides get partly covered pixels. A negative width or height only changes the point
// order, which does not affect the fill.
void Painter::FillRect(Rect rect, Color color) {
    Vec2 pts[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    FillPolygon(pts, color);
}

// Draws a rectangle around the line, with flat ends exactly at a and b. From (0, 0) to (10, 0)
// with width 2, the offset is (0, 1) and the corners lie at y = 1 and y = -1.
void Painter::StrokeLine(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 d = (b - a).Normalized();
    if (d.SqrLength() == 0 || width <= 0) return;
    Vec2 nrm{-d.y * width * 0.5f, d.x * width * 0.5f};
    Vec2 pts[4] = {a + nrm, a - nrm, b - nrm, b + nrm};
    FillPolygon(pts, color);
}

// Closes the outline from the last point to the first. Each side is blended on its own, so a
// translucent colour is denser where sides overlap at the corners.
void Painter::StrokePolygon(std::span<const Vec2> points, float width, Color color) {
    const size_t n = points.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) StrokeLine(points[i], points[(i + 1) % n], width, color);
}

// Maps target pixels back into the source and samples there, so enlarging leaves no holes. There
// are three ways through: whole-pixel copy, axis-aligned with values kept per column, and the
// general map.
void Painter::DrawImage(const Image& image, Rect source, const Affine2D& toScreen, Color tint) {
    if (image.Empty() || tint.a <= 0 || source.width <= 0 || source.height <= 0) return;
    source.x = std::max(source.x, 0.0f);
    source.y = std::max(source.y, 0.0f);
    // Cuts the source at the image's far side: with an image 64 wide and source.x at 60, a width
    // of 10 becomes 4.
    source.width = std::min(source.width, static_cast<float>(image.Width()) - source.x);
    source.height = std::min(source.height, static_cast<float>(image.Height()) - source.y);
    if (source.width <= 0 || source.height <= 0) return;
    if (m_recorder) return m_recorder->Picture(m_clip, image, source, toScreen, tint);
    Drawn();
    Affine2D inv = toScreen.Inverse();
    if (inv.Determinant() == 0) return;
    Vec2 corners[4] = {toScreen.Apply(source.Min()), toScreen.Apply({source.x + source.width, source.y}),
                       toScreen.Apply(source.Max()), toScreen.Apply({source.x, source.y + source.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // A NaN or infinity in any bound makes the sum non-finite, so one test covers all four.
    if (!std::isfinite(minX + maxX + minY + maxY)) return;
    IntRect box = IntRect{static_cast<int>(std::floor(std::max(minX, -1e6f))), static_cast<int>(std::floor(std::max(minY, -1e6f))),
                          static_cast<int>(std::ceil(std::min(maxX, 1e6f))), static_cast<int>(std::ceil(std::min(maxY, 1e6f)))}
                      .Intersect(m_clip);
    if (box.Empty()) return;

    const float tr0 = std::clamp(tint.r, 0.0f, 1.0f), tg0 = std::clamp(tint.g, 0.0f, 1.0f), tb0 = std::clamp(tint.b, 0.0f, 1.0f);
    // Unscaled and unrotated (text drawn at the screen's resolution): whole-pixel copy.
    if (std::fabs(toScreen.a - 1) < 1e-4f && std::fabs(toScreen.d - 1) < 1e-4f && std::fabs(toScreen.b) < 1e-6f &&
        std::fabs(toScreen.c) < 1e-6f) {
        // The offset is rounded to whole pixels, so no sampling is needed and the picture stays
        // sharp: tx = 10.4 draws at 10.
        const int dx = static_cast<int>(std::lround(toScreen.tx)), dy = static_cast<int>(std::lround(toScreen.ty));
        const int sx0 = static_cast<int>(source.x), sy0 = static_cast<int>(source.y);
        const int sx1 = static_cast<int>(source.x + source.width), sy1 = static_cast<int>(source.y + source.height);
        const IntRect dst = IntRect{sx0 + dx, sy0 + dy, sx1 + dx, sy1 + dy}.Intersect(m_clip);
        const int ta256 = Alpha256(tint.a);
        for (int y = dst.y0; y < dst.y1; ++y) {
            const Pixel* src = image.Pixels().data() + static_cast<size_t>(y - dy) * image.Width();
            Pixel* row = m_target.UntrackedData() + static_cast<size_t>(y) * Width();
            for (int x = dst.x0; x < dst.x1; ++x) {
                const Pixel& p = src[x - dx];
                if (p.a == 0) continue;
                // The pixel's alpha is on a 0..255 scale and the tint's on 0..256, so the product
                // stays within 255.
                int a = (p.a * ta256 + 128) >> 8;
                if (a == 0) continue;
                // Lifts full opacity to 256, the value Blend stores directly; 255 would leave a
                // trace of the old pixel.
                if (a >= 255) a = 256;
                Blend(row[x], static_cast<int>(p.r * tr0 + 0.5f), static_cast<int>(p.g * tg0 + 0.5f), static_cast<int>(p.b * tb0 + 0.5f), a);
            }
        }
        return;
    }
    const float u0 = source.x, v0 = source.y, u1 = source.x + source.width, v1 = source.y + source.height;
    // Neighbours are held to the source rectangle, not the whole image, so pixels beside it in the
    // same image do not bleed into its edges.
    const int maxU = static_cast<int>(u1) - 1, maxV = static_cast<int>(v1) - 1;
    const int minU = static_cast<int>(u0), minV = static_cast<int>(v0);
    const int iw = image.Width();
    const Pixel* src = image.Pixels().data();
    const float tr = std::clamp(tint.r, 0.0f, 1.0f), tg = std::clamp(tint.g, 0.0f, 1.0f), tb = std::clamp(tint.b, 0.0f, 1.0f);
    const float ta = std::clamp(tint.a, 0.0f, 1.0f);
    const Color tinted{tr, tg, tb, ta};
    if (inv.b == 0 && inv.c == 0) {
        // Axis-aligned: a column's source x and a row's source y are the same for every pixel of
        // them, computed once each as in the general case below. Each pixel's value still depends
        // on that pixel alone, so tiles match the whole.
        struct Column {
            bool inside;
            int xa, xb;
            float ax, bx;  // weights of xb and xa
            int ax256;     // ax in 256ths
        };
        const bool opaqueTint = Alpha256(ta) >= 256;
        const bool whiteTint = opaqueTint && tr >= 1 && tg >= 1 && tb >= 1;
        // Kept per thread to avoid allocating for each picture. Old contents do no harm, as every
        // column of the box is written before it is read.
        thread_local std::vector<Column> columns;
        columns.resize(static_cast<size_t>(box.x1 - box.x0));
        // With inv.b at zero, the source x does not depend on y, so any row gives the same answer.
        const Vec2 anyRow = inv.Apply({0, static_cast<float>(box.y0) + 0.5f});
        for (int x = box.x0; x < box.x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            const float px = anyRow.x + inv.a * cx;
            Column& column = columns[static_cast<size_t>(x - box.x0)];
            column.inside = !(px < u0 || px >= u1);
            // Pixel centres lie at halves, so half a pixel is taken off to find the left
            // neighbour. At px = 3.2, fx is 2.7: pixel 2 counts for 0.3 and pixel 3 for 0.7.
            const float fx = px - 0.5f;
            const int ix = static_cast<int>(std::floor(fx));
            column.ax = fx - static_cast<float>(ix);
            column.bx = 1 - column.ax;
            column.ax256 = static_cast<int>(column.ax * 256 + 0.5f);
            column.xa = std::clamp(ix, minU, maxU);
            column.xb = std::clamp(ix + 1, minU, maxU);
        }
        for (int y = box.y0; y < box.y1; ++y) {
            const float py = inv.Apply({0, static_cast<float>(y) + 0.5f}).y + inv.c * (static_cast<float>(box.x0) + 0.5f);
            if (py < v0 || py >= v1) continue;
            const float fy = py - 0.5f;
            const int iy = static_cast<int>(std::floor(fy));
            const float ay = fy - static_cast<float>(iy), by = 1 - ay;
            const int ay256 = static_cast<int>(ay * 256 + 0.5f);
            const Pixel* lower = src + static_cast<size_t>(std::clamp(iy, minV, maxV)) * iw;
            const Pixel* upper = src + static_cast<size_t>(std::clamp(iy + 1, minV, maxV)) * iw;
            Pixel* row = m_target.UntrackedData() + static_cast<size_t>(y) * Width();
            for (int x = box.x0; x < box.x1; ++x) {
                const Column& column = columns[static_cast<size_t>(x - box.x0)];
                if (!column.inside) continue;
                const Pixel &p00 = lower[column.xa], &p10 = lower[column.xb], &p01 = upper[column.xa], &p11 = upper[column.xb];
                // The bitwise AND of the four alphas is 255 only when each of them is 255.
                if (opaqueTint && (p00.a & p10.a & p01.a & p11.a) == 255) {
                    // Four opaque neighbours (a video, a photo): the mix in whole numbers.
                    const Pixel mixed = OpaqueMix(p00, p10, p01, p11, static_cast<uint32_t>(column.ax256), static_cast<uint32_t>(ay256));
                    if (whiteTint) {
                        row[x] = mixed;
                        continue;
                    }
                    Blend(row[x], static_cast<int>(static_cast<float>(mixed.r) * tr + 0.5f), static_cast<int>(static_cast<float>(mixed.g) * tg + 0.5f),
                          static_cast<int>(static_cast<float>(mixed.b) * tb + 0.5f), 256);
                    continue;
                }
                BlendSample(row[x], p00, p10, p01, p11, column.ax, column.bx, ay, by, tinted);
            }
        }
        return;
    }
    for (int y = box.y0; y < box.y1; ++y) {
        // Each pixel maps on its own (not by stepping along the row), so tiles match the whole.
        const Vec2 rowStart = inv.Apply({0, static_cast<float>(y) + 0.5f});
        Pixel* row = m_target.UntrackedData() + static_cast<size_t>(y) * Width();
        for (int x = box.x0; x < box.x1; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            const Vec2 p{rowStart.x + inv.a * cx, rowStart.y + inv.c * cx};
            // In a turned picture the box's corners lie outside the source, so each pixel centre
            // is tested.
            if (p.x < u0 || p.y < v0 || p.x >= u1 || p.y >= v1) continue;
            float fx = p.x - 0.5f, fy = p.y - 0.5f;
            int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            float ax = fx - static_cast<float>(ix), ay = fy - static_cast<float>(iy);
            int xa = std::clamp(ix, minU, maxU), xb = std::clamp(ix + 1, minU, maxU);
            int ya = std::clamp(iy, minV, maxV), yb = std::clamp(iy + 1, minV, maxV);
            BlendSample(row[x], src[static_cast<size_t>(ya) * iw + xa], src[static_cast<size_t>(ya) * iw + xb],
                        src[static_cast<size_t>(yb) * iw + xa], src[static_cast<size_t>(yb) * iw + xb], ax, 1 - ax, ay, 1 - ay,
                        tinted);
        }
    }
}

// Without a recorder, draw runs before this returns and reach is not used; with one, both are
// handed over along with the clip.
void Painter::Deferred(std::function<void(Painter&)> draw, std::vector<IntRect> reach) {
    if (!draw || m_clip.Empty()) return;
    if (m_recorder) return m_recorder->Deferred(m_clip, std::move(draw), std::move(reach));
    Drawn();
    // A separate painter on the same target, so clip changes made by draw do not leak into this
    // one.
    Painter clipped(m_target);
    clipped.m_tracked = m_tracked;
    clipped.SetClip(m_clip);
    draw(clipped);
}

// Returns a white picture whose alpha is the source's alpha spread outwards by radius. It is pad
// pixels larger on each side, so output pixel (pad, pad) lies over source pixel (0, 0).
Image GrownMask(const Image& picture, float radius) {
    radius = std::max(radius, 0.0f);
    const int pad = static_cast<int>(std::ceil(radius));
    const int w = picture.Width(), h = picture.Height();
    Image out(w + 2 * pad, h + 2 * pad, Pixel{255, 255, 255, 0});
    // Every source pixel within reach, weighted by how much of a disc of the radius around the
    // output pixel covers it (a soft edge one pixel wide), the heaviest first.
    struct Offset {
        int dx, dy;
        float weight;
    };
    std::vector<Offset> disc;
    for (int dy = -pad - 1; dy <= pad + 1; ++dy)
        for (int dx = -pad - 1; dx <= pad + 1; ++dx) {
            // With radius 2, the offset (1, 1) is 1.41 away and counts fully, (2, 0) counts 2.5 -
            // 2 = 0.5, and (3, 0) is left out.
            const float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    std::stable_sort(disc.begin(), disc.end(), [](const Offset& a, const Offset& b) { return a.weight > b.weight; });
    const Pixel* src = picture.Pixels().data();
    Pixel* dst = out.Pixels().data();
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            float best = 0;
            for (const Offset& o : disc) {
                // Relies on the sorted order. Once best is 200, a weight of 0.5 can give at most
                // 127.5, and so can everything after it.
                if (o.weight * 255 <= best) break;  // no lighter offset can beat it
                const int sx = x - pad + o.dx, sy = y - pad + o.dy;
                // Outside the picture counts as transparent.
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                best = std::max(best, o.weight * static_cast<float>(src[static_cast<size_t>(sy) * w + sx].a));
            }
            dst[static_cast<size_t>(y) * out.Width() + x].a = static_cast<uint8_t>(best + 0.5f);
        }
    return out;
}

// Returns segmentsPerCorner + 1 points for each corner, so 4 segments give 20 points. The radius
// is limited to half the shorter side, and without a radius or segments the four plain corners
// come back.
std::vector<Vec2> RoundedRectPoints(Rect rect, float radius, int segmentsPerCorner) {
    float r = std::clamp(radius, 0.0f, std::min(std::fabs(rect.width), std::fabs(rect.height)) * 0.5f);
    if (r <= 0 || segmentsPerCorner < 1)
        return {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x + rect.width, rect.y + rect.height}, {rect.x, rect.y + rect.height}};
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(segmentsPerCorner + 1) * 4);
    // The order of the centres must match the start angles below, -90, 0, 90 and 180 degrees, or
    // the outline would cross itself.
    const Vec2 centers[4] = {{rect.x + rect.width - r, rect.y + r}, {rect.x + rect.width - r, rect.y + rect.height - r},
                             {rect.x + r, rect.y + rect.height - r}, {rect.x + r, rect.y + r}};
    for (int c = 0; c < 4; ++c) {
        float start = (-90.0f + 90.0f * static_cast<float>(c)) * DEG2RAD;
        // Both ends of the quarter turn are included; the straight sides are the joins between one
        // arc's end and the next one's start.
        for (int i = 0; i <= segmentsPerCorner; ++i) {
            float t = start + (PI * 0.5f) * static_cast<float>(i) / static_cast<float>(segmentsPerCorner);
            out.push_back({centers[c].x + std::cos(t) * r, centers[c].y + std::sin(t) * r});
        }
    }
    return out;
}

// Fewer than 3 segments are raised to 3, the least that encloses an area. The first point is not
// repeated at the end, as FillPolygon and StrokePolygon close the loop themselves.
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, int segments) {
    std::vector<Vec2> out;
    segments = std::max(segments, 3);
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({center.x + std::cos(t) * radii.x, center.y + std::sin(t) * radii.y});
    }
    return out;
}

}  // namespace engine
