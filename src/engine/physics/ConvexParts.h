#pragma once
// Splits a simple polygon into convex parts small enough for Box2D.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Box2D polygons hold at most this many vertices.
constexpr int MAX_PART_VERTICES = 8;

// Convex parts, counter-clockwise, of at most MAX_PART_VERTICES vertices each, that together
// cover the polygon (either winding; repeated and collinear points are tolerated). The same
// polygon always gives the same parts. A polygon with no area gives no part.
std::vector<std::vector<Vec2>> ConvexParts(const std::vector<Vec2>& simplePolygon);

// Twice the signed area (positive for counter-clockwise).
double SignedArea2(const std::vector<Vec2>& polygon);

}  // namespace engine
