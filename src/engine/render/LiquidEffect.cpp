#include "engine/render/LiquidEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/DrawWorkers.h"

namespace engine {

namespace {
// Rows of the density picture per part of the parallel work.
constexpr int BAND_ROWS = 16;

// Rounds towards minus infinity, where plain division rounds towards zero; b must be positive.
// FloorDiv(-2, 4) is -((2 + 3) / 4) = -1, which puts screen pixels 0 and 1 in cell -1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Calls rows(y0, y1) for bands of [y0, y1) over the draw workers.
template <class F>
void ForRowBands(int y0, int y1, F&& rows) {
    if (y1 <= y0) return;
    // The count is rounded up and the last band is cut at y1: 40 rows give bands of 16, 16 and 8.
    // Bands may run at the same time, so rows() must write only to its own rows.
    const int bands = (y1 - y0 + BAND_ROWS - 1) / BAND_ROWS;
    DrawWorkers::Shared().ForEach(bands, [&](int band) {
        const int a = y0 + band * BAND_ROWS;
        rows(a, std::min(y1, a + BAND_ROWS));
    });
}
}  // namespace

void LiquidCanvas::Reset(int screenWidth, int screenHeight, const Affine2D& worldToScreen) {
    m_screenWidth = std::max(screenWidth, 1);
    m_screenHeight = std::max(screenHeight, 1);
    int w = (m_screenWidth + DOWNSAMPLE - 1) / DOWNSAMPLE, h = (m_screenHeight + DOWNSAMPLE - 1) / DOWNSAMPLE;
    m_pending.clear();
    if (w != m_width || h != m_height) {
        m_width = w;
        m_height = h;
        m_values.assign(static_cast<size_t>(w) * h, 0.0f);
        m_scratch.assign(static_cast<size_t>(w) * h, 0.0f);
        m_tone.assign(static_cast<size_t>(w) * h, 0.0f);
        m_zeros.assign(static_cast<size_t>(w), 0.0f);
    } else if (!Empty()) {
        ForRowBands(m_y0, m_y1, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const ptrdiff_t row = static_cast<ptrdiff_t>(y) * w;
                std::fill(m_values.begin() + row + m_x0, m_values.begin() + row + m_x1, 0.0f);
                if (m_lit) std::fill(m_tone.begin() + row + m_x0, m_tone.begin() + row + m_x1, 0.0f);
            }
        });
    }
    m_lit = false;
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = 0;
    const float s = 1.0f / DOWNSAMPLE;
    m_worldToBuffer = Affine2D::Scale({s, s}) * worldToScreen;
    m_bufferPerWorld = std::sqrt(std::fabs(m_worldToBuffer.Determinant()));
}

void LiquidCanvas::Splat(Vec2 worldCenter, float worldRadius, float strength) {
    // Written as negated comparisons so that NaN is turned away as well. A zero width means Reset
    // has not run yet.
    if (!(worldRadius > 0) || !(strength > 0) || m_width == 0) return;
    Vec2 c = m_worldToBuffer.Apply(worldCenter);
    float r = worldRadius * m_bufferPerWorld * SPLAT_SCALE;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(r)) return;
    // A radius of at least one buffer pixel makes sure that a small drop still covers the centre
    // of some pixel. At 25 buffer pixels per unit, a world radius of 0.2 becomes 5 × 1.8 = 9.
    r = std::max(r, 1.0f);
    int x0 = std::max(0, static_cast<int>(std::floor(c.x - r))), x1 = std::min(m_width, static_cast<int>(std::ceil(c.x + r)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(c.y - r))), y1 = std::min(m_height, static_cast<int>(std::ceil(c.y + r)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    // The rectangle grows now although the blob is added later, so Empty() is right before
    // anything is settled and Settle() can take its rows from it.
    if (Empty()) {
        m_x0 = x0, m_y0 = y0, m_x1 = x1, m_y1 = y1;
    } else {
        m_x0 = std::min(m_x0, x0), m_y0 = std::min(m_y0, y0), m_x1 = std::max(m_x1, x1), m_y1 = std::max(m_y1, y1);
    }
    m_pending.push_back({c, r, strength, x0, y0, x1, y1});
}

void LiquidCanvas::Settle() const {
    if (m_pending.empty()) return;
    ForRowBands(m_y0, m_y1, [&](int by0, int by1) {
        for (const Blob& b : m_pending) {
            if (b.y1 <= by0 || b.y0 >= by1) continue;
            // The blob's figures in locals: the rows written are floats too, and must not be
            // thought to change them.
            const float invR2 = 1.0f / (b.radius * b.radius), strength = b.strength;
            const float cy = b.center.y, toCentre = 0.5f - b.center.x;
            const int xa = b.x0, xb = b.x1;
            for (int y = std::max(b.y0, by0); y < std::min(b.y1, by1); ++y) {
                const float dy = static_cast<float>(y) + 0.5f - cy;
                const float rest = 1 - dy * dy * invR2;
                if (rest <= 0) continue;
                float* row = m_values.data() + static_cast<size_t>(y) * m_width;
                for (int x = xa; x < xb; ++x) {
                    const float dx = static_cast<float>(x) + toCentre;
                    const float f = std::max(rest - dx * dx * invR2, 0.0f);
                    row[x] += strength * f * f;
                }
            }
        }
    });
    m_pending.clear();
}

// out(x) = (in(x - o) + in(x + o)) / 2 with linear taps, across and then up; outside the picture
// is empty. Rows are independent, so bands of them run in parallel.
void LiquidCanvas::BlurPass(float offset) {
    const int i0 = static_cast<int>(std::floor(offset));
    const float fr = offset - static_cast<float>(i0);
    const float wNear = 0.5f * (1 - fr), wFar = 0.5f * fr;
    const int grow = i0 + 1;
    const int w = m_width;
    const int x0 = std::max(0, m_x0 - grow), x1 = std::min(w, m_x1 + grow);
    const int y0 = std::max(0, m_y0 - grow), y1 = std::min(m_height, m_y1 + grow);
    // Across: the rows that hold density, into the scratch over the grown columns.
    ForRowBands(m_y0, m_y1, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const float* row = m_values.data() + static_cast<size_t>(y) * w;
            float* dst = m_scratch.data() + static_cast<size_t>(y) * w;
            auto at = [&](int x) { return (x >= 0 && x < w) ? row[x] : 0.0f; };
            const int safe0 = std::max(x0, grow), safe1 = std::min(x1, w - grow);
            for (int x = x0; x < std::min(safe0, x1); ++x)
                dst[x] = wNear * (at(x + i0) + at(x - i0)) + wFar * (at(x + i0 + 1) + at(x - i0 - 1));
            for (int x = safe0; x < safe1; ++x)
                dst[x] = wNear * (row[x + i0] + row[x - i0]) + wFar * (row[x + i0 + 1] + row[x - i0 - 1]);
            for (int x = std::max(safe1, safe0); x < x1; ++x)
                dst[x] = wNear * (at(x + i0) + at(x - i0)) + wFar * (at(x + i0 + 1) + at(x - i0 - 1));
        }
    });
    // Up: from the scratch (empty outside the rows just written) back into the picture, which
    // then holds density only inside the grown part.
    const int sy0 = m_y0, sy1 = m_y1;
    ForRowBands(y0, y1, [&](int ya, int yb) {
        auto rowAt = [&](int r) { return (r >= sy0 && r < sy1) ? m_scratch.data() + static_cast<size_t>(r) * w : m_zeros.data(); };
        for (int y = ya; y < yb; ++y) {
            float* dst = m_values.data() + static_cast<size_t>(y) * w;
            const float *a = rowAt(y + i0), *b = rowAt(y - i0), *c = rowAt(y + i0 + 1), *d = rowAt(y - i0 - 1);
            for (int x = x0; x < x1; ++x) dst[x] = wNear * (a[x] + b[x]) + wFar * (c[x] + d[x]);
        }
    });
    m_x0 = x0, m_x1 = x1, m_y0 = y0, m_y1 = y1;
}

void LiquidCanvas::Blur(int iterations, float spread) {
    if (Empty()) return;
    Settle();
    for (int i = 0; i < iterations; ++i) BlurPass(spread * static_cast<float>(i) + 0.5f);
}

namespace {
// The gloss: a band inside the liquid's edge on the side that faces the light (from the upper
// left), between GLOSS_NEAR and GLOSS_FAR buffer pixels from the edge, found by looking toward
// the light from each pixel: still inside at GLOSS_NEAR, out of the liquid at GLOSS_FAR. Measured
// from the edge, it keeps its width whether the liquid is a thin stream or a deep pool.
constexpr float LIGHT_X = -0.55f, LIGHT_Y = 0.835f;
constexpr float GLOSS_NEAR = 1.0f, GLOSS_FAR = 4.2f;
// How sharply the looks decide inside and out, per unit of density.
constexpr float GLOSS_SHARPNESS = 16;

// A bilinear tap at a fixed offset from every pixel: the four neighbours' index offsets and weights.
struct Tap {
    ptrdiff_t i00, i10, i01, i11;
    float w00, w10, w01, w11;
    int reach;  // whole pixels it may look away
};
Tap TapAt(float dx, float dy, int width) {
    const float fx = std::floor(dx), fy = std::floor(dy);
    const float ax = dx - fx, ay = dy - fy;
    const ptrdiff_t ix = static_cast<ptrdiff_t>(fx), iy = static_cast<ptrdiff_t>(fy), w = width;
    return {iy * w + ix, iy * w + ix + 1, (iy + 1) * w + ix, (iy + 1) * w + ix + 1,
            (1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay,
            static_cast<int>(std::max({std::fabs(fx), std::fabs(fx + 1), std::fabs(fy), std::fabs(fy + 1)}))};
}
}  // namespace

void LiquidCanvas::Light(const LiquidLook& look) {
    m_look = look;
    m_look.strokeCutoff = std::min(look.strokeCutoff, look.cutoff);
    MakePalette();
    if (Empty()) return;
    Settle();
    m_lit = true;
    const float cutoff = m_look.cutoff, wet = cutoff - EDGE_BAND;
    const int w = m_width, h = m_height;
    const Tap nearTap = TapAt(LIGHT_X * GLOSS_NEAR, LIGHT_Y * GLOSS_NEAR, w);
    const Tap farTap = TapAt(LIGHT_X * GLOSS_FAR, LIGHT_Y * GLOSS_FAR, w);
    // The picture's outer rows and columns, where a look would leave it, stay unlit.
    const int margin = std::max(nearTap.reach, farTap.reach);
    const int x0 = std::max(m_x0, margin), x1 = std::min(m_x1, w - margin);
    ForRowBands(std::max(m_y0, margin), std::min(m_y1, h - margin), [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            const float* row = m_values.data() + static_cast<size_t>(y) * w;
            float* tone = m_tone.data() + static_cast<size_t>(y) * w;
            // Without branches, so that the loop runs several pixels at a time.
            for (int x = x0; x < x1; ++x) {
                const float* at = row + x;
                const float n = nearTap.w00 * at[nearTap.i00] + nearTap.w10 * at[nearTap.i10] + nearTap.w01 * at[nearTap.i01] +
                                nearTap.w11 * at[nearTap.i11];
                const float f = farTap.w00 * at[farTap.i00] + farTap.w10 * at[farTap.i10] + farTap.w01 * at[farTap.i01] +
                                farTap.w11 * at[farTap.i11];
                const float inside = std::clamp((n - cutoff) * GLOSS_SHARPNESS + 0.5f, 0.0f, 1.0f);
                const float outside = std::clamp((cutoff - f) * GLOSS_SHARPNESS + 0.5f, 0.0f, 1.0f);
                tone[x] = row[x] > wet ? inside * outside : 0.0f;
            }
        }
    });
}

void LiquidCanvas::MakePalette() {
    const LiquidLook& look = m_look;
    const float low = look.strokeCutoff - EDGE_BAND;
    const float alphaFill = std::clamp(look.fill.a, 0.0f, 1.0f), alphaStroke = std::clamp(look.stroke.a, 0.0f, 1.0f);
    const float inv2Band = 1.0f / (2 * EDGE_BAND);
    for (int ti = 0; ti <= PALETTE_TONES; ++ti) {
        const Color base = Color::Lerp(look.fill, look.highlight, static_cast<float>(ti) / PALETTE_TONES);
        Paint* paints = m_palette + static_cast<ptrdiff_t>(ti) * (PALETTE_EDGES + 1);
        for (int i = 0; i < PALETTE_EDGES; ++i) {
            const float v = low + (static_cast<float>(i) + 0.5f) / EdgeScale();
            const float edge = std::clamp((v - look.strokeCutoff) * inv2Band + 0.5f, 0.0f, 1.0f);
            const float inner = std::clamp((v - look.cutoff) * inv2Band + 0.5f, 0.0f, 1.0f);
            const Color c = Color::Lerp(look.stroke, base, inner);
            paints[i] = {{c.R8(), c.G8(), c.B8(), 255},
                         static_cast<int>(edge * (alphaStroke + (alphaFill - alphaStroke) * inner) * 256 + 0.5f)};
        }
        paints[PALETTE_EDGES] = {{base.R8(), base.G8(), base.B8(), 255}, static_cast<int>(alphaFill * 256 + 0.5f)};
    }
}

float LiquidCanvas::EdgeScale() const {
    return PALETTE_EDGES / (m_look.cutoff - m_look.strokeCutoff + 2 * EDGE_BAND);
}

std::vector<IntRect> LiquidCanvas::Reach(float cutoff, float strokeCutoff) const {
    std::vector<IntRect> reach;
    if (Empty()) return reach;
    Settle();
    // The same lower limit as in Composite(), 0.27 for cut-offs of 0.3 and 0.5. If the two
    // differed, the composite could paint outside the reported tiles.
    const float low = std::min(strokeCutoff, cutoff) - EDGE_BAND;
    const int half = DOWNSAMPLE / 2;
    // Screen pixel x lies in cell floor((x - half) / DOWNSAMPLE), between buffer columns k and k + 1.
    auto columns = [&](int p0, int p1, int size, int& b0, int& b1) {
        // Finds the first and last buffer column the pixels [p0, p1) are interpolated from. Pixels
        // 32 to 63 give 30 / 4 = 7 and 61 / 4 + 1 = 16. It serves for rows as well.
        b0 = std::clamp(FloorDiv(p0 - half, DOWNSAMPLE), 0, size - 1);
        b1 = std::clamp(FloorDiv(p1 - 1 - half, DOWNSAMPLE) + 1, 0, size - 1);
    };
    // Only the tiles over the part that holds density (edge columns repeat outwards).
    const int tx0 = 0, tx1 = (m_screenWidth + TILE - 1) / TILE;
    const int ty0 = 0, ty1 = (m_screenHeight + TILE - 1) / TILE;
    for (int ty = ty0; ty < ty1; ++ty) {
        const int sy0 = ty * TILE, sy1 = std::min(m_screenHeight, sy0 + TILE);
        int by0, by1;
        columns(sy0, sy1, m_height, by0, by1);
        if (by1 < m_y0 - 1 || by0 > m_y1) continue;
        int runStart = -1;
        // Goes one step past the last tile, where wet stays false, so a run that reaches the right
        // edge is closed too.
        for (int tx = tx0; tx <= tx1; ++tx) {
            bool wet = false;
            if (tx < tx1) {
                const int sx0 = tx * TILE, sx1 = std::min(m_screenWidth, sx0 + TILE);
                int bx0, bx1;
                columns(sx0, sx1, m_width, bx0, bx1);
                if (bx1 >= m_x0 - 1 && bx0 <= m_x1) {
                    // Testing the stored values is enough, as interpolation cannot exceed the
                    // largest of its corners.
                    for (int y = std::max(by0, m_y0); y <= std::min(by1, m_y1 - 1) && !wet; ++y) {
                        const float* row = m_values.data() + static_cast<size_t>(y) * m_width;
                        for (int x = std::max(bx0, m_x0); x <= std::min(bx1, m_x1 - 1); ++x)
                            if (row[x] > low) {
                                wet = true;
                                break;
                            }
                    }
                }
            }
            if (wet && runStart < 0) runStart = tx;
            if (!wet && runStart >= 0) {
                reach.push_back({runStart * TILE, sy0, std::min(m_screenWidth, tx * TILE), sy1});
                runStart = -1;
            }
        }
    }
    return reach;
}

void LiquidCanvas::Composite(Painter& painter) const {
    if (Empty()) return;
    Settle();
    const float low = m_look.strokeCutoff - EDGE_BAND, high = m_look.cutoff + EDGE_BAND;
    const float edgeScale = EdgeScale();
    const IntRect clip = painter.Clip();
    Image& target = painter.Target();
    const int sw = target.Width();
    const Paint& inside = m_palette[PALETTE_EDGES];
    const bool opaqueFill = inside.a256 >= 256;
    const Pixel fillPixel = inside.pixel;
    auto toneRow = [&](float t) {
        return m_palette + static_cast<ptrdiff_t>(std::clamp(t, 0.0f, 1.0f) * PALETTE_TONES + 0.5f) * (PALETTE_EDGES + 1);
    };
    // A pixel of density v from a row of the palette: nothing when dry, then the rim's steps,
    // then the fill (at or past its edge).
    auto paint = [&](Pixel& d, float v, const Paint* paints) {
        if (v <= low) return;
        const Paint& p = paints[std::min(static_cast<int>((v - low) * edgeScale), PALETTE_EDGES)];
        if (p.a256 >= 256) {
            d = p.pixel;
        } else if (p.a256 > 0) {
            d.r = static_cast<uint8_t>(d.r + (((p.pixel.r - d.r) * p.a256) >> 8));
            d.g = static_cast<uint8_t>(d.g + (((p.pixel.g - d.g) * p.a256) >> 8));
            d.b = static_cast<uint8_t>(d.b + (((p.pixel.b - d.b) * p.a256) >> 8));
            d.a = static_cast<uint8_t>(d.a + (((255 - d.a) * p.a256) >> 8));
        }
    };

    // Cell (k, j) lies between the centres of buffer pixels k, k + 1 (columns) and j, j + 1
    // (rows): screen pixels 4k + 2 ... 4k + 5 across and 4j + 2 ... 4j + 5 up, sampled by
    // bilinear interpolation of its four corner values, pixel i of a cell at (i + 0.5) / 4.
    // Cells with every corner clear are skipped; cells with every corner inside and unlit are
    // filled at once.
    const int half = DOWNSAMPLE / 2;
    // Only the cells that reach into the clip.
    const int k0 = std::max({-1, m_x0 - 2, FloorDiv(clip.x0 - half, DOWNSAMPLE)});
    const int k1 = std::min({m_width - 1, m_x1 + 1, FloorDiv(clip.x1 - 1 - half, DOWNSAMPLE)});
    const int j0 = std::max({-1, m_y0 - 2, FloorDiv(clip.y0 - half, DOWNSAMPLE)});
    const int j1 = std::min({m_height - 1, m_y1 + 1, FloorDiv(clip.y1 - 1 - half, DOWNSAMPLE)});
    static_assert(DOWNSAMPLE == 4);
    constexpr float STEP[DOWNSAMPLE] = {0.125f, 0.375f, 0.625f, 0.875f};
    // Runs of filled cells in a row of cells are written one screen row at a time.
    auto fillRun = [&](int xa, int xb, int y0, int y1) {
        if (xb <= xa) return;
        for (int y = y0; y < y1; ++y)
            FillPixels(target.UntrackedData() + static_cast<size_t>(y) * sw + xa, static_cast<size_t>(xb - xa), fillPixel);
    };
    for (int j = j0; j <= j1; ++j) {
        const int y0 = std::max(clip.y0, j * DOWNSAMPLE + half), y1 = std::min(clip.y1, (j + 1) * DOWNSAMPLE + half);
        if (y1 <= y0) continue;
        const size_t lowerRow = static_cast<size_t>(std::clamp(j, 0, m_height - 1)) * m_width;
        const size_t upperRow = static_cast<size_t>(std::clamp(j + 1, 0, m_height - 1)) * m_width;
        const float *vLower = m_values.data() + lowerRow, *vUpper = m_values.data() + upperRow;
        const float *tLower = m_tone.data() + lowerRow, *tUpper = m_tone.data() + upperRow;
        int runStart = -1, runEnd = -1;
        for (int k = k0; k <= k1; ++k) {
            const int ka = std::max(k, 0), kb = std::min(k + 1, m_width - 1);
            const float v00 = vLower[ka], v10 = vLower[kb], v01 = vUpper[ka], v11 = vUpper[kb];
            const float lo = std::min(std::min(v00, v10), std::min(v01, v11));
            const float hi = std::max(std::max(v00, v10), std::max(v01, v11));
            const int x0 = std::max(clip.x0, k * DOWNSAMPLE + half), x1 = std::min(clip.x1, (k + 1) * DOWNSAMPLE + half);
            const float t00 = tLower[ka], t10 = tLower[kb], t01 = tUpper[ka], t11 = tUpper[kb];
            const bool solid = opaqueFill && lo >= high;  // every corner inside the opaque fill
            const bool lit = t00 > 0 || t10 > 0 || t01 > 0 || t11 > 0;
            if (solid && !lit && x1 > x0) {
                if (runStart < 0) runStart = x0;
                runEnd = x1;
                continue;
            }
            if (runStart >= 0) {
                fillRun(runStart, runEnd, y0, y1);
                runStart = -1;
            }
            if (hi <= low || x1 <= x0) continue;
            const int cellX = k * DOWNSAMPLE + half, cellY = j * DOWNSAMPLE + half;
            for (int y = y0; y < y1; ++y) {
                const float ty = STEP[y - cellY];
                const float tl = t00 + (t01 - t00) * ty, tr = t10 + (t11 - t10) * ty;
                Pixel* row = target.UntrackedData() + static_cast<size_t>(y) * sw;
                if (solid) {
                    for (int x = x0; x < x1; ++x) row[x] = toneRow(tl + (tr - tl) * STEP[x - cellX])[PALETTE_EDGES].pixel;
                    continue;
                }
                const float vl = v00 + (v01 - v00) * ty, vr = v10 + (v11 - v10) * ty;
                if (!lit) {
                    for (int x = x0; x < x1; ++x) paint(row[x], vl + (vr - vl) * STEP[x - cellX], m_palette);
                    continue;
                }
                for (int x = x0; x < x1; ++x) {
                    const float tx = STEP[x - cellX];
                    paint(row[x], vl + (vr - vl) * tx, toneRow(tl + (tr - tl) * tx));
                }
            }
        }
        if (runStart >= 0) fillRun(runStart, runEnd, y0, y1);
    }
}

Material& MetaballCameraEffect::CutOutMaterial() {
    if (!cutOutMaterial) {
        // Only the colours are set here, so Finish() takes the default cut-offs for this material
        // unless they are added.
        cutOutMaterial = std::make_shared<Material>(DefaultFill());
        cutOutMaterial->SetColor(Material::STROKE_COLOR, DefaultStroke());
    }
    return *cutOutMaterial;
}

void MetaballCameraEffect::Begin(int screenWidth, int screenHeight, const Affine2D& worldToScreen) {
    m_canvas.Reset(screenWidth, screenHeight, worldToScreen);
}

Color MetaballCameraEffect::DefaultHighlight(Color fill) { return Color::Lerp(fill, {1, 1, 1, fill.a}, 0.72f); }

void MetaballCameraEffect::Finish(Painter& painter) {
    m_canvas.Blur(std::max(iterations, 0), blurSpread);
    Material& m = CutOutMaterial();
    LiquidLook look;
    look.fill = m.HasProperty(Material::COLOR) ? m.GetColor(Material::COLOR) : DefaultFill();
    look.stroke = m.HasProperty(Material::STROKE_COLOR) ? m.GetColor(Material::STROKE_COLOR) : DefaultStroke();
    look.highlight = m.HasProperty(HIGHLIGHT_COLOR) ? m.GetColor(HIGHLIGHT_COLOR) : DefaultHighlight(look.fill);
    look.cutoff = m.GetFloat("_Cutoff", DEFAULT_CUTOFF);
    look.strokeCutoff = m.GetFloat("_StrokeCutoff", DEFAULT_STROKE_CUTOFF);
    std::vector<IntRect> reach = m_canvas.Reach(look.cutoff, look.strokeCutoff);
    if (reach.empty()) return;
    m_canvas.Light(look);
    // The canvas stays as it is until the next Begin, after the frame has been played.
    painter.Deferred([this](Painter& part) { m_canvas.Composite(part); }, std::move(reach));
}

}  // namespace engine
