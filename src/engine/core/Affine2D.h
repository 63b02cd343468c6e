#pragma once
// An affine map of the plane: p' = (a·x + b·y + tx, c·x + d·y + ty).
#include "engine/core/Math.h"

namespace engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // The all-zero map when this one cannot be inverted.
    Affine2D Inverse() const;
    // this after first: p -> this(first(p))
    Affine2D operator*(const Affine2D& first) const;
    static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotation(float radians);
};

}  // namespace engine
