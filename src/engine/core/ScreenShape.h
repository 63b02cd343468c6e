#pragma once
// The shape everything is laid out for: the reference frame of a 9:16 phone screen in pixels
// (canvases, the window's picture, input scripts) and the half height of the world a camera
// shows, with the half width that follows at that shape.
#include "engine/core/Math.h"

namespace engine {

inline constexpr float REFERENCE_WIDTH = 1080;
inline constexpr float REFERENCE_HEIGHT = 1920;
inline constexpr Vec2 REFERENCE_RESOLUTION{REFERENCE_WIDTH, REFERENCE_HEIGHT};

inline constexpr float VIEW_HALF_HEIGHT = 5;
inline constexpr float VIEW_HALF_WIDTH = VIEW_HALF_HEIGHT * REFERENCE_WIDTH / REFERENCE_HEIGHT;

}  // namespace engine
