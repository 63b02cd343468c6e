#include "objects/KnifeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/slicing/Sliceable.h"
#include "stagedata/Consts.h"

namespace cheesepot {

namespace {
constexpr uint32_t ALL_LAYERS = 0xffffffffu;

bool IsIngredient(engine::Collider2D& collider) {
    engine::GameObject* object = collider.gameObject();
    return object && object->CompareTag(Consts::INGREDIENT_TAG);
}
}  // namespace

void KnifeController::Start() { trigger = false; }

void KnifeController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!IsIngredient(other) || trigger) return;
    auto* volume = gameObject()->GetComponentInChildren<engine::Collider2D>();
    if (!volume) {
        engine::Log::Warning("KnifeController on " + gameObject()->Name() + " has no overlap volume");
        return;
    }
    firstPoint = volume->Bounds().Center();
    const engine::Bounds target = other.Bounds();
    secondPoint = target.Center();
    const engine::Vec2 d = (secondPoint - firstPoint).Normalized();
    // Half the box's diagonal: from the centre, the segment leaves the box in any direction (half
    // its larger side falls short of the corners when the ingredient comes in at a slant).
    const float a = target.Size().Length() * 0.5f;
    firstPoint = firstPoint - d * a;
    secondPoint = secondPoint + d * a;
    engine::Slicer::CutAllAlongSegment(firstPoint, secondPoint, ALL_LAYERS, true);
    trigger = true;
    m_acts.Report(*gameObject(), Act::Cut);
}

void KnifeController::OnTriggerExit2D(engine::Collider2D& other) {
    if (IsIngredient(other)) trigger = false;
}

}  // namespace cheesepot
