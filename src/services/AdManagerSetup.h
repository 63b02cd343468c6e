#pragma once
// The service objects for ads as every scene holds them: the ad manager and the app controller,
// each on its own object. The first call of the run makes the live ones; in later scenes the
// copies remove themselves and the calls give null.
#include "engine/core/Scene.h"
#include "services/AdManager.h"
#include "services/AppController.h"

namespace cheesepot {

AdManager* CreateAdManager(engine::Scene& scene, const AdManagerSettings& settings = {});
AppController* CreateAppController(engine::Scene& scene);
// Both, as every scene holds them.
void CreateAdServices(engine::Scene& scene);

}  // namespace cheesepot
