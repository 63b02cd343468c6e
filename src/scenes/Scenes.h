#pragma once
// The game's scenes: registers every scene builder with the engine.
#include "engine/core/Engine.h"

namespace cheesepot {

inline constexpr const char* SPLASH_SCENE = "SplashScene";
inline constexpr const char* TOP_SCENE = "TopScene";
inline constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace cheesepot
