#pragma once
// Cutting one outline along a straight segment: where the segment crosses the outline, and the
// outlines of the pieces it leaves.
#include <vector>

#include "engine/core/Math.h"
#include "engine/geometry/Polygon.h"

namespace engine {

// Pieces smaller than this share of the outline's area, or than SPLIT_MIN_PIECE_AREA square
// units, are left out of a split.
constexpr double SPLIT_MIN_PIECE_FRACTION = 1e-6;
constexpr double SPLIT_MIN_PIECE_AREA = 1e-9;

struct SplitResult {
    // Ends of every chord that cuts, ordered along the segment from a to b: enter, leave, enter,
    // leave... The first and the last are the two ends of the cut. Empty when pieces is empty.
    std::vector<Vec2> crossings;
    // Outlines of the pieces, each a simple counter-clockwise polygon in the outline's own
    // coordinates; their areas add up to the outline's. Empty when the cut does not divide it.
    std::vector<Polygon> pieces;
};

// Cuts a simple outline (concave allowed, either orientation) along the segment from a to b.
//
// The segment cuts only where it lies: a chord is the part of the segment between a point where it
// enters the outline and the next point where it leaves it, and only chords that lie wholly on
// the segment cut. Every such chord splits the outline, so a segment across both arms of a U
// gives three pieces, and a segment that ends inside the outline cuts nothing there.
//
// The result is empty (no crossings, no pieces) when the cut does not divide the outline into at
// least two pieces of a useful size: a segment that misses, only touches a vertex, runs along an
// edge, ends inside, has zero length, or when any coordinate is not finite. Points closer to the
// cut line than a millionth of the outline's size (at least a few float steps at its distance from
// the origin) count as lying on it.
//
// The outline must be simple (see ValidateOutline); for a self-intersecting one the result is
// unspecified but safe, usually empty.
SplitResult SplitPolygon(const Polygon& outline, Vec2 a, Vec2 b);

}  // namespace engine
