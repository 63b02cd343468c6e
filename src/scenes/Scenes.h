#pragma once
// The game's scenes: registers every scene builder with the engine.

namespace engine {
class Engine;
}  // namespace engine

namespace cheesepot {

void RegisterGameScenes(engine::Engine& engine);

}  // namespace cheesepot
