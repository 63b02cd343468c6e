/*
 * Cooks an ingredient on contact and reports the act.
 */
#include "objects/HotPlateObstacleController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "objects/IngredientController.h"
#include "stagedata/Consts.h"

namespace cheesepot {

void HotPlateObstacleController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag(Consts::INGREDIENT_TAG)) return;
    auto* ingredient = other->GetComponent<IngredientController>();
    // A scale of exactly 1 means raw. CookWell replaces it with COOKED_SCALE, so further contacts
    // neither cook nor report again until SetRaw restores 1.
    if (ingredient && ingredient->scoreScale == 1.0f) {
        ingredient->CookWell();
        m_acts.Report(*gameObject(), Act::Cooked);
    }
}

}  // namespace cheesepot
