#pragma once
// Slides its object toward `destination` at a constant rate fixed at first start:
// speed = (destination - start) / duration. Each tick steps by the largest component of
// speed * dt, so a move along one axis takes `duration` and a diagonal one longer.
//
// A UI element (an object with a RectTransform) moves its anchored position: the start is the
// 3D anchored position, each step starts from (x, y, 0) and only x and y are written back. Any
// other object moves its world position. The action stays enabled when it is done.
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"
#include "screens/FiniteTimeAction.h"

namespace engine {
class RectTransform;
}

namespace cheesepot {

struct MoveToSettings : FiniteTimeActionSettings {
    engine::Vec3 destination{};
};

class MoveTo : public engine::ComponentOf<MoveTo, MoveToSettings, FiniteTimeAction> {
public:
    // Units per second, computed at first start.
    engine::Vec3 speed{};

    bool IsUIMode() const { return m_UIMode; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    bool m_UIMode = false;
    bool m_Instant = false;
    engine::ComponentRef<engine::RectTransform> m_RectTransform;
};

}  // namespace cheesepot
