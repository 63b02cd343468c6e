/*
 * Brings the cutter to targetPosition, lights the blade there once, then takes the cutter out of
 * view and removes it. Update moves towards targetPosition on both ways, so only the target
 * changes between them. The target must be set before Start, which derives the speed from it.
 */
#include "objects/CheeseCutterController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "services/SoundManager.h"
#include "objects/ViewPoint.h"

namespace cheesepot {

void CheeseCutterController::Start() {
    const float distance = (targetPosition - transform().Position()).Length();
    // A distance of 6 in 0.5 s gives a speed of 12; a duration of zero or less makes the cutter
    // jump to its target.
    speed = duration > 0 ? distance / duration : INFINITY;
    releasedFireBlade = false;
}

void CheeseCutterController::Update(float dt) {
    transform().SetPosition(engine::Vec3::MoveTowards(transform().Position(), targetPosition, speed * dt));
}

void CheeseCutterController::LateUpdate(float /*dt*/) {
    // The flag stays set, so reaching the second target out of view does not light the blade
    // again.
    if (releasedFireBlade || !(transform().Position() == targetPosition)) return;
    if (auto* sound = SoundManager::Instance) sound->PlaySound(sound->burnerStart, false, true, 1.0f);
    if (fireBladeTemplate && gameObject()->scene()) {
        fireBlade = gameObject()->scene()->Instantiate(*fireBladeTemplate, targetPosition, transform().EulerZ())->Handle();
    } else {
        engine::Log::Warning("The cheese cutter has no fire blade template");
    }
    Invoke([this] { MoveCheeseCutterOutScreen(); }, FIRE_SECONDS);
    releasedFireBlade = true;
}

void CheeseCutterController::MoveCheeseCutterOutScreen() {
    if (auto blade = fireBlade.lock()) engine::Destroy(blade.get());
    targetPosition = {transform().Position().x, ViewPoint(0, OUT_OF_VIEW_V).y, 0};
    Invoke([this] { RemoveObjects(); }, LEAVE_SECONDS);
}

void CheeseCutterController::RemoveObjects() {
    if (gameObject()) engine::Destroy(gameObject());
}

}  // namespace cheesepot
