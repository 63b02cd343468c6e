#pragma once
// A cheese shower: the pouring comes from the other parts of its template (drop spawners below
// the head that keep releasing); the behaviour keeps its own box collider and lets the shower run
// dry after pourSeconds of game time while the stage plays (a held stage does not count): its spawners then stop after the drop they are at, and the
// drops already poured go out of play as usual.
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"

#include <memory>

namespace engine {
class BoxCollider2D;
}

namespace cheesepot {

// Marks the root that holds a shower's drops, so an ingredient they hit can tell whose they are.
class ShowerDrops : public engine::BehaviourOf<ShowerDrops> {
public:
    std::weak_ptr<engine::GameObject> shower;
};

struct CheeseShowerObstacleControllerSettings {
    // Game seconds the shower pours; negative: for as long as it stands.
    float pourSeconds = 12;
};

class CheeseShowerObstacleController
    : public engine::BehaviourOf<CheeseShowerObstacleController, CheeseShowerObstacleControllerSettings> {
public:
    // Its own box collider, taken at set-up; null before it or without one.
    engine::BoxCollider2D* BoxCollider() const { return m_BoxCollider.Get(); }
    bool RanDry() const { return m_ranDry; }

protected:
    void Start() override;
    void Update(float dt) override;

private:
    engine::ComponentRef<engine::BoxCollider2D> m_BoxCollider;
    float m_poured = 0;
    bool m_ranDry = false;
    bool m_dropsMarked = false;
};

}  // namespace cheesepot
