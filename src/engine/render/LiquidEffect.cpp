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

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Calls rows(y0, y1) for bands of [y0, y1) over the draw workers.
template <class F>
void ForRowBands(int y0, int y1, F&& rows) {
    if (y1 <= y0) return;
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
    } else if (!Empty()) {
        ForRowBands(m_y0, m_y1, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                std::fill(m_values.begin() + static_cast<ptrdiff_t>(y) * w + m_x0, m_values.begin() + static_cast<ptrdiff_t>(y) * w + m_x1, 0.0f);
        });
    }
    m_x0 = m_y0 = 0;
    m_x1 = m_y1 = 0;
    const float s = 1.0f / DOWNSAMPLE;
    m_worldToBuffer = Affine2D::Scale({s, s}) * worldToScreen;
    m_bufferPerWorld = std::sqrt(std::fabs(m_worldToBuffer.Determinant()));
}

void LiquidCanvas::Splat(Vec2 worldCenter, float worldRadius, float strength) {
    if (!(worldRadius > 0) || !(strength > 0) || m_width == 0) return;
    Vec2 c = m_worldToBuffer.Apply(worldCenter);
    float r = worldRadius * m_bufferPerWorld * SPLAT_SCALE;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(r)) return;
    r = std::max(r, 1.0f);
    int x0 = std::max(0, static_cast<int>(std::floor(c.x - r))), x1 = std::min(m_width, static_cast<int>(std::ceil(c.x + r)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(c.y - r))), y1 = std::min(m_height, static_cast<int>(std::ceil(c.y + r)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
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
            const float invR2 = 1.0f / (b.radius * b.radius);
            for (int y = std::max(b.y0, by0); y < std::min(b.y1, by1); ++y) {
                float dy = static_cast<float>(y) + 0.5f - b.center.y;
                float dy2 = dy * dy * invR2;
                if (dy2 >= 1) continue;
                float* row = m_values.data() + static_cast<size_t>(y) * m_width;
                for (int x = b.x0; x < b.x1; ++x) {
                    float dx = static_cast<float>(x) + 0.5f - b.center.x;
                    float d2 = dx * dx * invR2 + dy2;
                    if (d2 < 1) {
                        float f = 1 - d2;
                        row[x] += b.strength * f * f;
                    }
                }
            }
        }
    });
    m_pending.clear();
}

// One direction of a cone pass: out(x) = (in(x - o) + in(x + o)) / 2 with linear taps; outside
// the picture is empty. Rows are independent, so bands of them run in parallel.
void LiquidCanvas::BlurPass(float offset, bool horizontal) {
    const int i0 = static_cast<int>(std::floor(offset));
    const float fr = offset - static_cast<float>(i0);
    const float wNear = 0.5f * (1 - fr), wFar = 0.5f * fr;
    const int grow = i0 + 1;
    int x0 = m_x0, x1 = m_x1, y0 = m_y0, y1 = m_y1;
    if (horizontal) {
        x0 = std::max(0, x0 - grow), x1 = std::min(m_width, x1 + grow);
    } else {
        y0 = std::max(0, y0 - grow), y1 = std::min(m_height, y1 + grow);
    }
    const float* in = m_values.data();
    float* out = m_scratch.data();
    const int w = m_width;
    static const std::vector<float> zeros(16384, 0.0f);
    ForRowBands(y0, y1, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            float* dst = out + static_cast<size_t>(y) * w;
            if (horizontal) {
                const float* row = in + static_cast<size_t>(y) * w;
                auto at = [&](int x) { return (x >= 0 && x < w) ? row[x] : 0.0f; };
                // Interior without bounds tests.
                int safe0 = std::max(x0, grow), safe1 = std::min(x1, w - grow);
                for (int x = x0; x < std::min(safe0, x1); ++x)
                    dst[x] = wNear * (at(x + i0) + at(x - i0)) + wFar * (at(x + i0 + 1) + at(x - i0 - 1));
                for (int x = safe0; x < safe1; ++x)
                    dst[x] = wNear * (row[x + i0] + row[x - i0]) + wFar * (row[x + i0 + 1] + row[x - i0 - 1]);
                for (int x = std::max(safe1, safe0); x < x1; ++x)
                    dst[x] = wNear * (at(x + i0) + at(x - i0)) + wFar * (at(x + i0 + 1) + at(x - i0 - 1));
            } else {
                auto rowAt = [&](int r) { return (r >= 0 && r < m_height) ? in + static_cast<size_t>(r) * w : zeros.data(); };
                const float *a = rowAt(y + i0), *b = rowAt(y - i0), *c = rowAt(y + i0 + 1), *d = rowAt(y - i0 - 1);
                for (int x = x0; x < x1; ++x) dst[x] = wNear * (a[x] + b[x]) + wFar * (c[x] + d[x]);
            }
        }
    });
    ForRowBands(y0, y1, [&](int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            size_t row = static_cast<size_t>(y) * w;
            std::copy(m_scratch.begin() + row + x0, m_scratch.begin() + row + x1, m_values.begin() + row + x0);
        }
    });
    m_x0 = x0, m_x1 = x1, m_y0 = y0, m_y1 = y1;
}

void LiquidCanvas::Blur(int iterations, float spread) {
    if (Empty()) return;
    Settle();
    for (int i = 0; i < iterations; ++i) {
        float o = spread * static_cast<float>(i) + 0.5f;
        BlurPass(o, true);
        BlurPass(o, false);
    }
}

std::vector<IntRect> LiquidCanvas::Reach(float cutoff, float strokeCutoff) const {
    std::vector<IntRect> reach;
    if (Empty()) return reach;
    Settle();
    const float low = std::min(strokeCutoff, cutoff) - EDGE_BAND;
    const int half = DOWNSAMPLE / 2;
    // Screen pixel x lies in cell floor((x - half) / DOWNSAMPLE), between buffer columns k and k + 1.
    auto columns = [&](int p0, int p1, int size, int& b0, int& b1) {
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
        for (int tx = tx0; tx <= tx1; ++tx) {
            bool wet = false;
            if (tx < tx1) {
                const int sx0 = tx * TILE, sx1 = std::min(m_screenWidth, sx0 + TILE);
                int bx0, bx1;
                columns(sx0, sx1, m_width, bx0, bx1);
                if (bx1 >= m_x0 - 1 && bx0 <= m_x1) {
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

void LiquidCanvas::Composite(Painter& painter, Color fill, Color stroke, float cutoff, float strokeCutoff) const {
    if (Empty()) return;
    Settle();
    strokeCutoff = std::min(strokeCutoff, cutoff);
    const float band = EDGE_BAND;
    const float low = strokeCutoff - band, high = cutoff + band;
    const IntRect clip = painter.Clip();
    Image& target = painter.Target();
    const int sw = target.Width();
    const float alphaFill = std::clamp(fill.a, 0.0f, 1.0f), alphaStroke = std::clamp(stroke.a, 0.0f, 1.0f);
    const float fr = fill.r * 255, fg = fill.g * 255, fb = fill.b * 255;
    const float sr = stroke.r * 255, sg = stroke.g * 255, sb = stroke.b * 255;
    const bool opaqueFill = alphaFill >= 0.999f;
    const Pixel fillPixel{fill.R8(), fill.G8(), fill.B8(), 255};
    const float inv2Band = 1.0f / (2 * band);

    auto shade = [&](Pixel& d, float v) {
        if (v <= low) return;
        float a, r, g, b;
        if (v >= high) {
            if (opaqueFill) {
                d = fillPixel;
                return;
            }
            a = alphaFill, r = fr, g = fg, b = fb;
        } else {
            float edge = std::clamp((v - strokeCutoff) * inv2Band + 0.5f, 0.0f, 1.0f);
            float inner = std::clamp((v - cutoff) * inv2Band + 0.5f, 0.0f, 1.0f);
            r = sr + (fr - sr) * inner, g = sg + (fg - sg) * inner, b = sb + (fb - sb) * inner;
            a = edge * (alphaStroke + (alphaFill - alphaStroke) * inner);
        }
        int a256 = static_cast<int>(a * 256 + 0.5f);
        if (a256 <= 0) return;
        int ri = static_cast<int>(r + 0.5f), gi = static_cast<int>(g + 0.5f), bi = static_cast<int>(b + 0.5f);
        if (a256 >= 256) {
            d = {static_cast<uint8_t>(ri), static_cast<uint8_t>(gi), static_cast<uint8_t>(bi), 255};
            return;
        }
        d.r = static_cast<uint8_t>(d.r + (((ri - d.r) * a256) >> 8));
        d.g = static_cast<uint8_t>(d.g + (((gi - d.g) * a256) >> 8));
        d.b = static_cast<uint8_t>(d.b + (((bi - d.b) * a256) >> 8));
        d.a = static_cast<uint8_t>(d.a + (((255 - d.a) * a256) >> 8));
    };

    // Cell (k, j) lies between the centres of buffer pixels k, k + 1 (columns) and j, j + 1
    // (rows): screen pixels 4k + 2 ... 4k + 5 across and 4j + 2 ... 4j + 5 up, sampled by
    // bilinear interpolation of its four corner values. Cells with every corner clear are
    // skipped; cells with every corner inside are filled at once.
    const int half = DOWNSAMPLE / 2;
    // Only the cells that reach into the clip.
    const int k0 = std::max({-1, m_x0 - 2, FloorDiv(clip.x0 - half, DOWNSAMPLE)});
    const int k1 = std::min({m_width - 1, m_x1 + 1, FloorDiv(clip.x1 - 1 - half, DOWNSAMPLE)});
    const int j0 = std::max({-1, m_y0 - 2, FloorDiv(clip.y0 - half, DOWNSAMPLE)});
    const int j1 = std::min({m_height - 1, m_y1 + 1, FloorDiv(clip.y1 - 1 - half, DOWNSAMPLE)});
    auto value = [&](int x, int y) {
        x = std::clamp(x, 0, m_width - 1);
        y = std::clamp(y, 0, m_height - 1);
        return m_values[static_cast<size_t>(y) * m_width + x];
    };
    const float inv = 1.0f / DOWNSAMPLE;
    // Runs of filled cells in a row of cells are written one screen row at a time.
    auto fillRun = [&](int xa, int xb, int y0, int y1) {
        if (xb <= xa) return;
        for (int y = y0; y < y1; ++y) {
            Pixel* row = target.UntrackedData() + static_cast<size_t>(y) * sw;
            std::fill(row + xa, row + xb, fillPixel);
        }
    };
    for (int j = j0; j <= j1; ++j) {
        int y0 = std::max(clip.y0, j * DOWNSAMPLE + half), y1 = std::min(clip.y1, (j + 1) * DOWNSAMPLE + half);
        if (y1 <= y0) continue;
        int runStart = -1, runEnd = -1;
        for (int k = k0; k <= k1; ++k) {
            float v00 = value(k, j), v10 = value(k + 1, j), v01 = value(k, j + 1), v11 = value(k + 1, j + 1);
            float lo = std::min(std::min(v00, v10), std::min(v01, v11));
            float hi = std::max(std::max(v00, v10), std::max(v01, v11));
            int x0 = std::max(clip.x0, k * DOWNSAMPLE + half), x1 = std::min(clip.x1, (k + 1) * DOWNSAMPLE + half);
            bool filled = opaqueFill && lo >= high && x1 > x0;
            if (filled) {
                if (runStart < 0) runStart = x0;
                runEnd = x1;
                continue;
            }
            if (runStart >= 0) {
                fillRun(runStart, runEnd, y0, y1);
                runStart = -1;
            }
            if (hi <= low || x1 <= x0) continue;
            for (int y = y0; y < y1; ++y) {
                float ty = (static_cast<float>(y) + 0.5f) * inv - 0.5f - static_cast<float>(j);
                float left = v00 + (v01 - v00) * ty, right = v10 + (v11 - v10) * ty;
                Pixel* row = target.UntrackedData() + static_cast<size_t>(y) * sw;
                for (int x = x0; x < x1; ++x) {
                    float tx = (static_cast<float>(x) + 0.5f) * inv - 0.5f - static_cast<float>(k);
                    shade(row[x], left + (right - left) * tx);
                }
            }
        }
        if (runStart >= 0) fillRun(runStart, runEnd, y0, y1);
    }
}

Material& MetaballCameraEffect::CutOutMaterial() {
    if (!cutOutMaterial) {
        cutOutMaterial = std::make_shared<Material>(DefaultFill());
        cutOutMaterial->SetColor(Material::STROKE_COLOR, DefaultStroke());
    }
    return *cutOutMaterial;
}

void MetaballCameraEffect::Begin(int screenWidth, int screenHeight, const Affine2D& worldToScreen) {
    m_canvas.Reset(screenWidth, screenHeight, worldToScreen);
}

void MetaballCameraEffect::Finish(Painter& painter) {
    m_canvas.Blur(std::max(iterations, 0), blurSpread);
    Material& m = CutOutMaterial();
    Color fill = m.HasProperty(Material::COLOR) ? m.GetColor(Material::COLOR) : DefaultFill();
    Color stroke = m.HasProperty(Material::STROKE_COLOR) ? m.GetColor(Material::STROKE_COLOR) : DefaultStroke();
    const float cutoff = m.GetFloat("_Cutoff", DEFAULT_CUTOFF), strokeCutoff = m.GetFloat("_StrokeCutoff", DEFAULT_STROKE_CUTOFF);
    std::vector<IntRect> reach = m_canvas.Reach(cutoff, strokeCutoff);
    if (reach.empty()) return;
    // The canvas stays as it is until the next Begin, after the frame has been played.
    painter.Deferred([this, fill, stroke, cutoff, strokeCutoff](Painter& part) {
        m_canvas.Composite(part, fill, stroke, cutoff, strokeCutoff);
    }, std::move(reach));
}

}  // namespace engine
