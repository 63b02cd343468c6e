/*
 * Inverts, composes and builds rotations of plane maps, all by value.
 */
#include "engine/core/Affine2D.h"

#include <cmath>

namespace engine {

Affine2D Affine2D::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-20f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The inverse offset is the old one sent through the inverted matrix and negated: scale 2 with
    // offset 6 gives scale 0.5 with offset -3, so 1 goes to 8 and back to 1.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::operator*(const Affine2D& f) const {
    return {a * f.a + b * f.c, a * f.b + b * f.d, c * f.a + d * f.c, c * f.b + d * f.d,
            a * f.tx + b * f.ty + tx, c * f.tx + d * f.ty + ty};
}

Affine2D Affine2D::Rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, -sn, sn, cs, 0, 0};
}

}  // namespace engine
