#include "objects/IngredientSpawnerStarter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "objects/IngredientSpawner.h"

namespace cheesepot {

void IngredientSpawnerStarter::Start() {
    if (!gameObject()->GetComponent<IngredientSpawner>()) {
        engine::Log::Warning("'" + gameObject()->Name() + "' has no ingredient spawner to start");
        return;
    }
    // Invoke waits at least until the next frame's ticks, after every set-up of this frame.
    Invoke(
        [this] {
            if (auto* spawner = gameObject()->GetComponent<IngredientSpawner>()) spawner->StartRandomSpawn();
        },
        delay);
}

}  // namespace cheesepot
