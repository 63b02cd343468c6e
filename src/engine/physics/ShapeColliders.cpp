/*
 * Turns box, circle and polygon colliders into ColliderShape records, appended to the caller's
 * list with the offset already added. Each setter stores its value before calling Rebuild. A
 * polygon is first split into convex parts, which are cached and give one shape each.
 */
#include <algorithm>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 value) {
    size = value;
    Rebuild();
}

void BoxCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Convex;
    // Taking the absolute value keeps the corners counter-clockwise (y up) when one side is
    // negative: size (-4, 2) gives h = (2, 1), starting at (-2, -1).
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    shape.vertices[0] = offset + Vec2{-h.x, -h.y};
    shape.vertices[1] = offset + Vec2{h.x, -h.y};
    shape.vertices[2] = offset + Vec2{h.x, h.y};
    shape.vertices[3] = offset + Vec2{-h.x, h.y};
    shape.count = 4;
    out.push_back(shape);
}

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    Rebuild();
}

void CircleCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Circle;
    shape.center = offset;
    shape.radius = std::fabs(radius);
    out.push_back(shape);
}

void PolygonCollider2D::SetPath(std::vector<Vec2> path) {
    points = std::move(path);
    Rebuild();
}

const std::vector<std::vector<Vec2>>& PolygonCollider2D::Parts() const {
    // Comparing with the copied outline also catches changes to points made without SetPath. The
    // flag covers the first call, when both lists may be empty.
    if (!m_partsValid || m_partsOf != points) {
        m_parts = DecomposeConvex(points);
        m_partsOf = points;
        m_partsValid = true;
    }
    return m_parts;
}

void PolygonCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    for (const auto& part : Parts()) {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Convex;
        shape.count = static_cast<int>(std::min<size_t>(part.size(), MAX_PART_VERTICES));
        for (int i = 0; i < shape.count; ++i) shape.vertices[i] = part[i] + offset;
        out.push_back(shape);
    }
}

}  // namespace engine
