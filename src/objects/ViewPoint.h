#pragma once
// The view point (u, v) of the main camera: the world point at fraction u of the view width from
// its left edge and v of its height from its bottom edge (1.1 lies 10 % beyond an edge).
#include "engine/core/Math.h"

namespace cheesepot {

// Without a main camera the default view (half height 5, centred on the origin) is used.
engine::Vec2 ViewPoint(float u, float v);

}  // namespace cheesepot
