#pragma once
// Read access to the current engine's clocks.
#include "engine/core/Engine.h"

namespace engine {

struct Time {
    static float DeltaTime() { return Engine::Current().Time().deltaTime; }
    static float UnscaledDeltaTime() { return Engine::Current().Time().unscaledDeltaTime; }
    static float FixedDeltaTime() { return Engine::Current().Time().fixedDeltaTime; }
    static double GameTime() { return Engine::Current().Time().time; }
    static float TimeScale() { return Engine::Current().Time().timeScale; }
    static void SetTimeScale(float scale) { Engine::Current().Time().timeScale = scale < 0 ? 0 : scale; }
    static long long FrameCount() { return Engine::Current().Time().frameCount; }
    // Seconds of the real-time clock since the engine started.
    static double RealtimeSinceStartup() { return Engine::Current().RealtimeSinceStartup(); }
};

}  // namespace engine
