// Headless speed: every stage that has a recorded solution (assets/Solutions/*.json) played from
// its recorded swipes to its result, without drawing, in simulated seconds per wall second. The
// reference is real time (1 s per second); the aim is at least 50 times real time. A missing or unreadable solution file is an error: nothing is timed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "scenes/StageRunner.h"
#include "stagedata/StageSolutions.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {
constexpr int ROUNDS = 3;
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    const fs::path root = fs::path(CHEESEPOT_SOURCE_DIR);
    auto recorded = cheesepot::LoadRecordedSolutions(root / "assets" / cheesepot::RECORDED_SOLUTION_FOLDER);
    if (!recorded || recorded->empty()) {
        std::fprintf(stderr, "stage_speed: %s\n", recorded ? "no recorded solution" : recorded.ErrorText().c_str());
        return 1;
    }
    std::vector<cheesepot::StageRunOptions> solutions;
    for (auto& [stage, solution] : *recorded) {
        cheesepot::StageRunOptions options;
        options.globalStage = stage;
        options.seconds = solution.seconds;
        options.swipes = solution.swipes;
        solutions.push_back(std::move(options));
    }

    const bench_support::ScratchFolder data;
    if (!data.Ok()) return 1;
    engine::Paths::SetAssetPath(root / "assets");
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Settings::UseFile(data / "settings.json");

    // Each round plays every stage once; the best round counts.
    double bestRatio = 0;
    int cleared = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        double sim = 0, wallMs = 0;
        cleared = 0;
        for (const auto& options : solutions) {
            auto result = cheesepot::RunStage(options);
            sim += result.simSeconds;
            wallMs += result.wallMs;
            if (result.result == "CLEARED") ++cleared;
            if (round == 0)
                std::printf("stage %2d: %s, %d kcal, %d stars, %.1f simulated s in %.1f wall ms\n", result.stage,
                            result.result.c_str(), result.score, result.stars, result.simSeconds, result.wallMs);
        }
        bestRatio = std::max(bestRatio, sim / (wallMs / 1000.0));
    }
    std::printf("%zu recorded solutions, %d cleared\n", solutions.size(), cleared);
    std::printf("BENCH stage_speed ours=%.1fx ref=1.0x ratio=%.1f (target >= 50)\n", bestRatio, bestRatio);
    return 0;
}
