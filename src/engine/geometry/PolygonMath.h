/*
 * Gives the geometry code a double-precision point and the products it needs, so float outlines
 * are widened, worked on and rounded back only at the end.
 */
#pragma once
// Double-precision point type shared by the slicing sources (not part of the public API).
#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace engine::detail {

struct DVec2 {
    double x = 0, y = 0;
    constexpr DVec2() = default;
    constexpr DVec2(double x_, double y_) : x(x_), y(y_) {}
    // Widening from float is exact. It is explicit so that a change of precision shows in the
    // code.
    constexpr explicit DVec2(Vec2 v) : x(v.x), y(v.y) {}
    constexpr DVec2 operator+(DVec2 o) const { return {x + o.x, y + o.y}; }
    constexpr DVec2 operator-(DVec2 o) const { return {x - o.x, y - o.y}; }
    constexpr DVec2 operator*(double s) const { return {x * s, y * s}; }
    // Exact comparison, with no tolerance.
    constexpr bool operator==(const DVec2&) const = default;
    constexpr double SqrLength() const { return x * x + y * y; }
    double Length() const { return std::sqrt(SqrLength()); }
    // Rounds, so distinct points may become equal.
    Vec2 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// Positive when b points to the left of a; the sign drives the orientation tests.
constexpr double Cross(DVec2 a, DVec2 b) { return a.x * b.y - a.y * b.x; }
constexpr double Dot(DVec2 a, DVec2 b) { return a.x * b.x + a.y * b.y; }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

using DPolygon = std::vector<DVec2>;

DPolygon ToDouble(const std::vector<Vec2>& polygon);
std::vector<Vec2> ToFloat(const DPolygon& polygon);
double SignedArea(const DPolygon& polygon);
// Same rules as engine::RemoveDegenerateVertices, in double precision.
DPolygon RemoveDegenerate(const DPolygon& polygon, double tolerance);

}  // namespace engine::detail
