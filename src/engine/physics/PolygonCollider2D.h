#pragma once
// A collider shaped like any simple polygon (local space, either winding). Box2D gets it as
// convex parts of at most MAX_PART_VERTICES vertices.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

struct PolygonCollider2DSettings {
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    bool operator==(const PolygonCollider2DSettings&) const = default;
};

class PolygonCollider2D : public ColliderOf<PolygonCollider2D, PolygonCollider2DSettings> {
public:
    void SetPath(std::vector<Vec2> path);
    const std::vector<Vec2>& Path() const { return points; }
    // The convex parts of the path (counter-clockwise, local space, offset not applied).
    const std::vector<std::vector<Vec2>>& Parts() const;

protected:
    void AppendShapes(std::vector<ColliderShape>& out) const override;

private:
    mutable std::vector<Vec2> m_partsOf;
    mutable std::vector<std::vector<Vec2>> m_parts;
    mutable bool m_partsValid = false;
};

}  // namespace engine
