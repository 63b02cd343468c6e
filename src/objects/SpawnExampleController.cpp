#include "objects/SpawnExampleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "objects/Liquon_Spawner.h"

namespace cheesepot {

void SpawnExampleController::Start() {
    // The spawner this controller stands on; the registered one (the first live) otherwise.
    Liquon_Spawner* spawner = gameObject()->GetComponent<Liquon_Spawner>();
    if (!spawner) spawner = Liquon_Spawner::instance;
    if (!spawner) {
        engine::Log::Warning("No drop spawner in the scene; nothing is poured");
        return;
    }
    spawner->SetDynamic(true);
    spawner->Spawn();
}

}  // namespace cheesepot
