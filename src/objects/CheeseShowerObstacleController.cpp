#include "objects/CheeseShowerObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "objects/Liquon_Spawner.h"

namespace cheesepot {

void CheeseShowerObstacleController::Start() { m_BoxCollider.Set(gameObject()->GetComponent<engine::BoxCollider2D>()); }

void CheeseShowerObstacleController::Update(float dt) {
    if (m_ranDry || pourSeconds < 0) return;
    m_poured += dt;
    if (m_poured < pourSeconds) return;
    m_ranDry = true;
    // A spawner that no longer keeps releasing ends its routine at the next drop.
    for (auto* spawner : gameObject()->GetComponentsInChildren<Liquon_Spawner>()) spawner->SetDynamic(false);
}

}  // namespace cheesepot
