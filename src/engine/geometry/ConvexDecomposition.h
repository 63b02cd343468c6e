#pragma once
// Splitting an outline into convex parts that Box2D accepts as polygon shapes.
#include <vector>

#include "engine/geometry/Polygon.h"

namespace engine {

// Box2D's own limits (checked against its headers where the decomposition is built).
constexpr int BOX2D_MAX_POLYGON_VERTICES = 8;  // b2_maxPolygonVertices
constexpr float BOX2D_WELD_DISTANCE = 0.5f * 0.005f;  // Box2D merges polygon points closer than half b2_linearSlop

struct ConvexDecompositionOptions {
    int maxVertices = BOX2D_MAX_POLYGON_VERTICES;  // at least 3
    // Points closer than this are merged; parts left with fewer than three points are dropped.
    float weldDistance = BOX2D_WELD_DISTANCE;
    // Parts smaller than this (square units) are dropped; Box2D refuses polygons of ~zero area.
    double minArea = 1e-6;
};

// Splits a simple outline (concave allowed, either orientation) into strictly convex,
// counter-clockwise parts of at most options.maxVertices points, no two points of a part closer
// than options.weldDistance. The parts tile the outline, except for slivers too thin or too small
// for Box2D, which are dropped. Works by ear clipping into triangles, then merging neighbours
// across their shared diagonal while the union stays convex and small enough (Hertel-Mehlhorn).
//
// An outline that is invalid (see ValidateOutline) or too small gives no parts or unspecified
// parts, never a crash.
std::vector<Polygon> DecomposeConvex(const Polygon& outline, const ConvexDecompositionOptions& options = {});

}  // namespace engine
