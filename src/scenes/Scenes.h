#pragma once
// The game's scenes: registers every scene builder with the engine.

namespace engine {
class Engine;
}  // namespace engine

namespace cheesepot {

inline constexpr const char* SPLASH_SCENE = "SplashScene";
inline constexpr const char* TOP_SCENE = "TopScene";
inline constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";

void RegisterGameScenes(engine::Engine& engine);

}  // namespace cheesepot
