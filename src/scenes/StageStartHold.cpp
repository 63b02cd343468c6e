/*
 * Holds the physics world by switching off its automatic simulation at the start, and gives it
 * back when the opening completes or the component is disabled. The listener id doubles as the
 * record that a hold is in force.
 */
#include "scenes/StageStartHold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "play/GameManager.h"
#include "screens/OpenningAnimationController.h"

namespace cheesepot {

void StageStartHold::Start() {
    OpenningAnimationController* controller = opening.Get();
    if (!controller || !controller->gameObject()->ActiveInHierarchy() ||
        controller->phase == OpenningAnimationController::AnimationState::COMPLETE)
        return;
    engine::PhysicsWorld* world = engine::PhysicsWorld::Of(*this);
    if (!world) return;
    world->SetAutoSimulation(false);
    m_listener = OpenningAnimationController::AnimationCompleteDelegate.Add(*this, [this] { OpeningComplete(); });
    engine::Log::Info("The stage waits for the opening");
}

void StageStartHold::OpeningComplete() {
    // Comes first, so that the pause below is the only stop left for the popup to lift.
    Release();
    auto popup = stageTutorialPopup.lock();
    if (!popup || popup->IsDestroyed() || !popup->ActiveInHierarchy()) return;
    if (GameManager* manager = game.Get()) manager->PausePhysics();
}

void StageStartHold::Release() {
    // Makes a second call harmless: disabling after the opening ended leaves the simulation
    // setting alone.
    if (!m_listener) return;
    OpenningAnimationController::AnimationCompleteDelegate.Remove(*m_listener);
    m_listener.reset();
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Of(*this)) world->SetAutoSimulation(true);
}

}  // namespace cheesepot
