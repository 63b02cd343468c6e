#pragma once
// Drawing drops as one liquid. A camera with a MetaballCameraEffect draws the renderers it sees
// on the liquid layers (and sprites flagged as liquid) into a quarter-size density picture
// instead of drawing them, blurs it `iterations` times with a four-tap cone (taps of pass i at
// (±o, ±o), o = blurSpread × i + 0.5), and composites it over the frame: density at or above
// "_Cutoff" is filled with "_Color", the rim between "_StrokeCutoff" and "_Cutoff" is the outline
// in "_StrokeColor". The density is lit as a rounded surface: a gloss of "_HighlightColor" where
// it faces the light (upper left), so that merged drops read as one thick glossy liquid.
#include <memory>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Image.h"

namespace engine {

class Material;
class Painter;
struct IntRect;

// How the composite colours the liquid.
struct LiquidLook {
    Color fill, stroke;
    Color highlight;  // the gloss where the surface faces the light, blended into the fill
    float cutoff = 0.5f, strokeCutoff = 0.3f;
};

// The layer drops live on by default.
constexpr int LIQUID_LAYER = 4;

class LiquidCanvas {
public:
    static constexpr int DOWNSAMPLE = 4;
    // A drop's density blob reaches this many times its radius; the cut-out then shows about the
    // drop's own size.
    static constexpr float SPLAT_SCALE = 1.8f;
    // Screen tiles (pixels on a side) by which the composite knows where liquid is.
    static constexpr int TILE = 32;
    // The soft edge of the fill and of the outline, in density.
    static constexpr float EDGE_BAND = 0.03f;

    // Empties the picture for a screen of that size and the camera's world-to-screen map.
    void Reset(int screenWidth, int screenHeight, const Affine2D& worldToScreen);
    // Adds a blob of density strength at a world point.
    void Splat(Vec2 worldCenter, float worldRadius, float strength = 1);
    void Blur(int iterations, float spread);
    // Lights the blurred density as a surface and takes the colours the composite paints with.
    void Light(const LiquidLook& look);
    // Fills and outlines the liquid over the painter's picture (within its clip), as last lit.
    void Composite(Painter& painter) const;
    // The screen rectangles the composite may paint with these cut-offs: runs of screen tiles
    // where the density reaches the outline's soft edge.
    std::vector<IntRect> Reach(float cutoff, float strokeCutoff) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float At(int x, int y) const {
        Settle();
        return m_values[static_cast<size_t>(y) * m_width + x];
    }
    // The gloss on the surface there, 0 (none) to 1 (the highlight's colour); after Light.
    float ToneAt(int x, int y) const { return m_tone[static_cast<size_t>(y) * m_width + x]; }
    bool Empty() const { return m_x1 <= m_x0 || m_y1 <= m_y0; }

private:
    struct Blob {
        Vec2 center;  // in buffer pixels
        float radius, strength;
        int x0, y0, x1, y1;
    };
    // Adds the pending blobs to the picture, in bands of rows over the draw workers; each pixel
    // takes its blobs in the order they came, so the sums do not depend on the bands.
    void Settle() const;
    // One cone pass: across from the picture into the scratch, then up from the scratch back.
    void BlurPass(float offset);
    void MakePalette();
    // Palette steps per unit of density across the rim.
    float EdgeScale() const;

    // The colours the composite paints with: a row for each step of gloss, and in a row, across
    // the rim (from the outline's soft edge to the fill's) the outline's colour turning into the
    // fill's, with its opacity in 256ths; the row's last entry is the fill itself.
    static constexpr int PALETTE_TONES = 16, PALETTE_EDGES = 128;
    struct Paint {
        Pixel pixel;
        int a256;
    };
    Paint m_palette[(PALETTE_TONES + 1) * (PALETTE_EDGES + 1)];
    LiquidLook m_look;

    int m_width = 0, m_height = 0, m_screenWidth = 0, m_screenHeight = 0;
    Affine2D m_worldToBuffer;
    float m_bufferPerWorld = 1;
    // The picture is settled lazily (At is a query), so it and the pending blobs are mutable.
    mutable std::vector<float> m_values;
    std::vector<float> m_scratch;
    std::vector<float> m_zeros;  // an empty row
    std::vector<float> m_tone;  // the gloss, 0 .. 1
    mutable std::vector<Blob> m_pending;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;  // the part that holds density
    bool m_lit = false;                          // m_tone holds light over that part
};

struct MetaballCameraEffectSettings {
    int iterations = 3;
    float blurSpread = 0.6f;
    // Layers whose renderers this camera draws as liquid.
    unsigned liquidLayerMask = 1u << LIQUID_LAYER;
    // Carries "_Color", "_StrokeColor" and optionally the cut-offs "_Cutoff" and "_StrokeCutoff".
    std::shared_ptr<Material> cutOutMaterial;
};

class MetaballCameraEffect : public ComponentOf<MetaballCameraEffect, MetaballCameraEffectSettings> {
public:
    static constexpr float DEFAULT_CUTOFF = 0.5f;
    static constexpr float DEFAULT_STROKE_CUTOFF = 0.4f;
    static constexpr const char* HIGHLIGHT_COLOR = "_HighlightColor";
    static constexpr Color DefaultFill() { return Color{0, 112 / 255.0f, 1, 1}; }
    static constexpr Color DefaultStroke() { return Color{4 / 255.0f, 156 / 255.0f, 1, 1}; }
    // The gloss for a fill without "_HighlightColor": most of the way to white.
    static Color DefaultHighlight(Color fill);

    // The material, made with the default colours when there is none.
    Material& CutOutMaterial();
    bool IsLiquidLayer(int layer) const { return layer >= 0 && layer < 32 && (liquidLayerMask >> layer) & 1u; }

    LiquidCanvas& Canvas() { return m_canvas; }
    void Begin(int screenWidth, int screenHeight, const Affine2D& worldToScreen);
    void Finish(Painter& painter);

private:
    LiquidCanvas m_canvas;
};

}  // namespace engine
