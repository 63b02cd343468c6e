/*
 * Creates the picture before the painter that draws into it, which relies on the member order;
 * sides are at least 1.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/Painter.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : m_color(std::clamp(width, 1, Image::MAX_SIDE), std::clamp(height, 1, Image::MAX_SIDE), Pixel{0, 0, 0, 255}),
      m_painter(std::make_unique<Painter>(m_color)),
      m_depthBits(depthBits) {}

RenderTexture::~RenderTexture() = default;

}  // namespace engine
