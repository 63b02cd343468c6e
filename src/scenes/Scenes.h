#pragma once
// The game's scenes: registers every scene builder with the engine.
#include "engine/core/Engine.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot {

void RegisterGameScenes(engine::Engine& engine);

}  // namespace cheesepot
