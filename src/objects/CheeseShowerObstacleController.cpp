#include "objects/CheeseShowerObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "objects/Liquon_Spawner.h"

namespace cheesepot {

void CheeseShowerObstacleController::Start() { m_BoxCollider.Set(gameObject()->GetComponent<engine::BoxCollider2D>()); }

void CheeseShowerObstacleController::Update(float dt) {
    if (!m_dropsMarked) {
        // The spawners make their drops' root when they start, which may come after this one.
        m_dropsMarked = true;
        for (auto* spawner : gameObject()->GetComponentsInChildren<Liquon_Spawner>()) {
            engine::GameObject* root = spawner->DropsRoot();
            if (!root) {
                m_dropsMarked = false;
            } else if (!root->GetComponent<ShowerDrops>()) {
                root->AddComponent<ShowerDrops>()->shower = gameObject()->Handle();
            }
        }
    }
    // The pour time counts only while the stage plays, not while the opening holds it.
    if (m_ranDry || pourSeconds < 0 || engine::PhysicsWorld::StandsStill(*this)) return;
    m_poured += dt;
    if (m_poured < pourSeconds) return;
    m_ranDry = true;
    // A spawner that no longer keeps releasing ends its routine at the next drop.
    for (auto* spawner : gameObject()->GetComponentsInChildren<Liquon_Spawner>()) spawner->SetDynamic(false);
}

}  // namespace cheesepot
