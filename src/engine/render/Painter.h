#pragma once
// Software drawing into a picture: anti-aliased polygons and circles, pictures under an affine
// map, thick lines. Coordinates are pixels with the origin at the lower-left corner, y up (the
// picture's row 0 is at the bottom); pixel (x, y) covers [x, x+1) × [y, y+1).
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Image.h"

namespace engine {

struct Affine2D;
class FrameRecorder;

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) × [y0, y1)
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    IntRect Intersect(const IntRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

class Painter {
public:
    explicit Painter(Image& target);

    // Writing to the picture directly is fine; the next recorded frame is then drawn whole.
    Image& Target();
    int Width() const { return m_target.Width(); }
    int Height() const { return m_target.Height(); }

    // Drawing is limited to the clip rectangle (the whole picture by default).
    void SetClip(const IntRect& clip);
    void ResetClip();
    const IntRect& Clip() const { return m_clip; }

    void Clear(Color color);
    // Any simple or self-crossing polygon (non-zero winding), anti-aliased.
    void FillPolygon(std::span<const Vec2> points, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void FillRect(Rect rect, Color color);
    // A line of the given width with flat ends.
    void StrokeLine(Vec2 a, Vec2 b, float width, Color color);
    // A closed outline of the given width.
    void StrokePolygon(std::span<const Vec2> points, float width, Color color);
    // Draws the block source of the picture (in its pixels) mapped by toScreen (source pixel
    // coordinates -> screen pixels), tinted by multiplying with tint; bilinear sampling.
    void DrawImage(const Image& image, Rect source, const Affine2D& toScreen, Color tint);

    // Blends one pixel: colour with coverage in [0, 1].
    void BlendPixel(int x, int y, Color color, float coverage);
    // Runs draw on a painter of this picture clipped to the current clip. While the frame is
    // recorded (Graphics draws that way) it runs when the frame is played, once per tile run, each
    // time clipped to that run as well: draw must give every pixel the same value whatever clip it
    // runs under, paint only inside the clip it is given, and keep what it reads unchanged until
    // then. reach, when given, holds every pixel it may paint.
    void Deferred(std::function<void(Painter&)> draw, std::vector<IntRect> reach = {});

private:
    friend class FrameRecorder;

    // Blends the pixels x0 .. x1 - 1 of row y with the same coverage.
    void BlendSpan(int y, int x0, int x1, float coverage, Color color);

    Image& m_target;
    IntRect m_clip;
    void Drawn();  // a call drew at once
    // Each call touches the picture's version; not for the parts of a played frame, which run
    // on several threads (the player touches it once).
    bool m_tracked = true;

    FrameRecorder* m_recorder = nullptr;  // records the calls instead of drawing them
    FrameRecorder* m_playedBy = nullptr;  // played the picture's last frame
    std::vector<float> m_cover;   // coverage accumulator for one row (zero between calls)
    std::vector<int> m_delta;     // coverage steps for one row, in subsamples (zero between calls)
    std::vector<float> m_crossX;  // scratch for scanline crossings
    std::vector<int> m_crossDir;
    std::vector<int> m_marks;  // the pixels of a row where coverage changes (in no order)
};

// The picture's opaque parts grown by radius pixels, as a white mask (alpha only) padded by
// ceil(radius) on every side: each pixel takes the most of the opacities around it, weighted by
// how far inside a disc of the radius they lie, so that the grown edge is smooth (an outline
// drawn under text).
Image GrownMask(const Image& picture, float radius);

// Points of common shapes (counter-clockwise), for filling with FillPolygon.
std::vector<Vec2> RoundedRectPoints(Rect rect, float radius, int segmentsPerCorner = 8);
std::vector<Vec2> EllipsePoints(Vec2 center, Vec2 radii, int segments = 48);

}  // namespace engine
