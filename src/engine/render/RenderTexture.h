#pragma once
// An off-screen picture that a camera draws into instead of the screen (Camera::targetTexture).
// The software painter draws in order, so the depth buffer size is only recorded.
#include <memory>

#include "engine/platform/Image.h"

namespace engine {

class Painter;

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_color.Width(); }
    int Height() const { return m_color.Height(); }
    int DepthBits() const { return m_depthBits; }
    Painter& Paint() { return *m_painter; }
    // The drawn picture; row 0 is the bottom.
    const Image& ColorBuffer() const { return m_color; }
    // A block of the picture; (x, y) is its lower-left corner.
    Image ReadPixels(int x, int y, int width, int height) const { return m_color.Crop(x, y, width, height); }

private:
    Image m_color;
    std::unique_ptr<Painter> m_painter;
    int m_depthBits;
};

}  // namespace engine
