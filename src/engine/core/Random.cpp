/*
 * Draws floats, ints and points in the unit disc from one shared 64-bit Mersenne Twister, so a
 * draw anywhere shifts what later callers get.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 generator(DEFAULT_SEED);
    return generator;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

// Explicit arithmetic instead of std::uniform_*_distribution keeps the stream the same across
// standard libraries.
float Random::Value() {
    // The top 53 bits fit a double exactly; dividing by 2^53 - 1 lets both 0 and 1 occur.
    return static_cast<float>(static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can exceed int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

Vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * PI);
    // The square root spreads points evenly by area: 0.25 gives radius 0.5, a quarter of the disc.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
