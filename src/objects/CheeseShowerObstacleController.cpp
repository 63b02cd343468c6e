#include "objects/CheeseShowerObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace cheesepot {

void CheeseShowerObstacleController::Start() { m_BoxCollider.Set(gameObject()->GetComponent<engine::BoxCollider2D>()); }

}  // namespace cheesepot
