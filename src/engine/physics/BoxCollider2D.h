#pragma once
// A rectangle collider, centred on the offset.
#include "engine/physics/Collider2D.h"

namespace engine {

struct BoxCollider2DSettings {
    Vec2 size{1, 1};
    bool operator==(const BoxCollider2DSettings&) const = default;
};

class BoxCollider2D : public ColliderOf<BoxCollider2D, BoxCollider2DSettings> {
public:
    void SetSize(Vec2 value);

protected:
    void AppendShapes(std::vector<ColliderShape>& out) const override;
};

}  // namespace engine
