/*
 * Turns steady-clock intervals into fractional milliseconds and picks ranked values from samples,
 * which are passed by value so that sorting leaves the caller's order alone.
 */
#pragma once
// Shared by the frame benchmarks: wall-clock helpers.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench_support {

using WallClock = std::chrono::steady_clock;
inline double Milliseconds(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
inline double MillisecondsSince(WallClock::time_point start) { return Milliseconds(WallClock::now() - start); }

inline double P99(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    // Rounds to the nearest rank: 60 samples give 0.99 * 59 + 0.5 = 58.91, so index 58.
    const size_t index = static_cast<size_t>(0.99 * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

// Needs at least one value; an even count gives the upper middle one.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench_support
