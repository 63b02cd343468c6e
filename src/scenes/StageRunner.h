#pragma once
// Plays one stage headless on the virtual clock with scripted swipes: the tool behind
// cheesepot-sim, the stage replay tests and the benchmarks.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace cheesepot {

struct ScriptedSwipe {
    engine::Vec2 from, to;
    std::optional<double> at;  // game time; none: 1.5 s after the previous swipe (or the start)
};

struct StageRunOptions {
    int globalStage = 1;
    std::optional<std::filesystem::path> levelsFile;  // instead of the game's level file
    std::vector<ScriptedSwipe> swipes;
    double seconds = 60;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> screenshot;
    float frameSeconds = 1.0f / 60.0f;
    bool draw = false;  // drawing is only needed for a screenshot
};

struct StageRunResult {
    int stage = 0;
    std::string result = "PLAYING";  // "CLEARED", "OVERED" or "PLAYING"
    int score = 0;
    int stars = 0;
    int slices = 0;
    double simSeconds = 0;
    long long frames = 0;
    double wallMs = 0;
    std::string hash;
    std::string ToJson() const;
};

// Gap between swipes without a time of their own.
inline constexpr double DEFAULT_SWIPE_GAP = 1.5;

// "X1,Y1,X2,Y2" or "X1,Y1,X2,Y2@T".
engine::Result<ScriptedSwipe> ParseSwipe(const std::string& text);

StageRunResult RunStage(const StageRunOptions& options);

}  // namespace cheesepot
