#pragma once
// Plain polygon helpers for the slicing engine: area, centroid, bounds, orientation, point tests,
// clean-up and validation. A polygon is an outline of points in order, the last joined back to the
// first; nothing here knows about scene objects or coordinate spaces.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

using Polygon = std::vector<Vec2>;

// Shoelace area, computed in double: positive for a counter-clockwise outline, negative for a
// clockwise one, 0 for fewer than three points.
double SignedArea(const Polygon& polygon);

// Absolute shoelace area in square units. This is the "polygon area" of a slice piece (pieces
// made by SplitPolygon never have holes).
double Area(const Polygon& polygon);

// Area-weighted centre of the enclosed region. For an outline of ~zero area it falls back to the
// mean of the points; an empty outline gives (0, 0).
Vec2 Centroid(const Polygon& polygon);

// Least distance between two parallel lines that hold every point between them (the narrowest
// the outline gets, whichever way it is turned); 0 for fewer than three points or collinear ones.
double Width(const Polygon& polygon);

// Smallest axis-aligned box holding every point; an empty outline gives a zero box at the origin.
Bounds BoundingBox(const Polygon& polygon);

bool IsCounterClockwise(const Polygon& polygon);
// Reverses the point order of a clockwise outline; a counter-clockwise one stays as it is.
void MakeCounterClockwise(Polygon& polygon);

// Even-odd test. Points exactly on the outline may go either way.
bool ContainsPoint(const Polygon& polygon, Vec2 point);

// Drops points that repeat the previous one (closer than tolerance) and points that lie on the
// line through their neighbours (within tolerance, which also removes zero-width spikes), repeating
// until none are left, the wrap from last to first point included. May leave fewer than three points.
Polygon RemoveDegenerateVertices(const Polygon& polygon, float tolerance = POSITION_EPSILON);

// Checks that an outline can be sliced and turned into colliders: at least three points, finite
// coordinates, more than ~zero area, and no two edges crossing or touching (repeated and collinear
// points are tolerated; they are cleaned up first). The error text says what is wrong.
Status ValidateOutline(const Polygon& polygon);

}  // namespace engine
