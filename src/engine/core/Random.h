#pragma once
// The engine's seeded random source. One stream for the whole game so a seed replays a run.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform in [min, max] for floats.
    static float Range(float min, float max);
    // Uniform in [min, max) for ints; min when max <= min.
    static int Range(int min, int max);
    static float Value();  // [0, 1]
    static Vec2 InsideUnitCircle();
    static std::mt19937_64& Engine();

    // The seed the stream starts from until InitState is called.
    static constexpr uint64_t DEFAULT_SEED = 12345;
};

}  // namespace engine
