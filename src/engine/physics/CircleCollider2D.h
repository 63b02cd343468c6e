#pragma once
// A circle collider; a non-uniform scale uses the larger of the two scale factors.
#include "engine/physics/Collider2D.h"

namespace engine {

struct CircleCollider2DSettings {
    float radius = 0.5f;
    bool operator==(const CircleCollider2DSettings&) const = default;
};

class CircleCollider2D : public ColliderOf<CircleCollider2D, CircleCollider2DSettings> {
public:
    void SetRadius(float value);

protected:
    void AppendShapes(std::vector<ColliderShape>& out) const override;
};

}  // namespace engine
