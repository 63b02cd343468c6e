#pragma once
// Outlines shared by the slicing tests.
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/geometry/Polygon.h"

namespace shapes {

using engine::Polygon;
using engine::Vec2;

inline Polygon Square() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

// 3 x 3 block with a 1 x 2 notch from the top; area 7.
inline Polygon UShape() { return {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}; }

// Star of `spikes` tips at radius outer and notches at radius inner, the first tip straight up.
inline Polygon Star(int spikes, float outer, float inner) {
    Polygon p;
    for (int i = 0; i < 2 * spikes; ++i) {
        double angle = 1.5707963267948966 + 3.141592653589793 * i / spikes;
        double r = i % 2 == 0 ? outer : inner;
        p.push_back({static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    return p;
}

// Seeded source of uniform numbers that reads the same on every standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_engine(seed) {}
    double Uniform(double lo, double hi) { return lo + (hi - lo) * ((m_engine() >> 11) * 0x1p-53); }
    int Int(int lo, int hi) { return lo + static_cast<int>(m_engine() % static_cast<uint64_t>(hi - lo + 1)); }

private:
    std::mt19937_64 m_engine;
};

// Random outline that is star-shaped around the origin (the origin lies inside it), radius <= 1.
inline Polygon RandomStar(Rng& rng, int points) {
    std::vector<double> steps;
    double total = 0;
    for (int i = 0; i < points; ++i) total += steps.emplace_back(rng.Uniform(0.5, 1.0));
    Polygon p;
    double angle = rng.Uniform(0, 6.283185307179586);
    for (int i = 0; i < points; ++i) {
        double r = rng.Uniform(0.2, 1.0);
        p.push_back({static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
        angle += 6.283185307179586 * steps[static_cast<size_t>(i)] / total;
    }
    return p;
}

}  // namespace shapes
