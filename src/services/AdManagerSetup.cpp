/*
 * Puts each service on a new game object and hands back its component, or null when another
 * instance already holds the singleton; CreateAdServices uses the default settings.
 */
#include "services/AdManagerSetup.h"

#include "engine/core/GameObject.h"

namespace cheesepot {

AdManager* CreateAdManager(engine::Scene& scene, const AdManagerSettings& settings) {
    engine::GameObject* object = scene.CreateGameObject("AdManager");
    auto* manager = object->AddComponent<AdManager>();
    // A duplicate is already marked destroyed when AddComponent returns, so its settings are never
    // written.
    if (manager->IsDestroyed()) return nullptr;  // one already lives
    manager->settings() = settings;              // read when it starts, on the next frame
    return manager;
}

AppController* CreateAppController(engine::Scene& scene) {
    auto* controller = scene.CreateGameObject("AppController")->AddComponent<AppController>();
    return controller->IsDestroyed() ? nullptr : controller;
}

void CreateAdServices(engine::Scene& scene) {
    CreateAdManager(scene);
    CreateAppController(scene);
}

}  // namespace cheesepot
