/*
 * Destroys the game object of a collider that enters, provided it carries the metaball tag;
 * anything else is left alone.
 */
#include "objects/FondueObstacleController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "stagedata/Consts.h"

namespace cheesepot {

void FondueObstacleController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* drop = other.gameObject();
    if (!drop || !drop->CompareTag(Consts::METABALL_TAG)) return;
    engine::Destroy(drop);
}

}  // namespace cheesepot
