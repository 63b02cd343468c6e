/*
 * Owns one frame picture and the painter bound to it, and rebuilds both together when the clamped
 * size changes.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>

#include "engine/render/Painter.h"

namespace engine {

SoftwareBackend::SoftwareBackend(int width, int height) { Resize(width, height); }

SoftwareBackend::~SoftwareBackend() = default;

void SoftwareBackend::Resize(int width, int height) {
    width = std::clamp(width, 1, Image::MAX_SIDE);
    height = std::clamp(height, 1, Image::MAX_SIDE);
    // An unchanged size keeps the drawn pixels; the painter test lets the first call build one.
    if (width == m_frame.Width() && height == m_frame.Height() && m_painter) return;
    m_frame = Image(width, height, Pixel{0, 0, 0, 255});
    m_painter = std::make_unique<Painter>(m_frame);
}

void SoftwareBackend::BeginFrame() { m_painter->ResetClip(); }

}  // namespace engine
