/*
 * Turns view fractions into world coordinates through the main camera, or without one through a
 * default view whose width follows the screen's aspect ratio.
 */
#include "objects/ViewPoint.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace cheesepot {

engine::Vec2 ViewPoint(float u, float v) {
    if (const engine::Camera* camera = engine::Camera::Main()) return camera->ViewPoint(u, v);
    const float halfHeight = engine::CameraSettings{}.orthographicSize;
    const int height = engine::Screen::Height();
    // A screen height of 0 gives a square view instead of a division by zero.
    const float aspect = height > 0 ? static_cast<float>(engine::Screen::Width()) / static_cast<float>(height) : 1.0f;
    const float halfWidth = halfHeight * aspect;
    return {-halfWidth + u * 2 * halfWidth, -halfHeight + v * 2 * halfHeight};
}

}  // namespace cheesepot
