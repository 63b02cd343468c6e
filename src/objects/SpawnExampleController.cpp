#include "objects/SpawnExampleController.h"

#include "engine/core/Log.h"
#include "objects/Liquon_Spawner.h"

namespace cheesepot {

void SpawnExampleController::Start() {
    Liquon_Spawner* spawner = Liquon_Spawner::instance;
    if (!spawner) {
        engine::Log::Warning("No drop spawner in the scene; nothing is poured");
        return;
    }
    spawner->SetDynamic(true);
    spawner->Spawn();
}

}  // namespace cheesepot
