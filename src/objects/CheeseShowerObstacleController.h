#pragma once
// A cheese shower: the behaviour only keeps its own box collider; the pouring comes from the
// other parts of its template (a drop spawner that keeps releasing).
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class BoxCollider2D;
}

namespace cheesepot {

class CheeseShowerObstacleController : public engine::BehaviourOf<CheeseShowerObstacleController> {
public:
    // Its own box collider, taken at set-up; null before it or without one.
    engine::BoxCollider2D* BoxCollider() const { return m_BoxCollider.Get(); }

protected:
    void Start() override;

private:
    engine::ComponentRef<engine::BoxCollider2D> m_BoxCollider;
};

}  // namespace cheesepot
