// Headless speed: every stage that has a recorded solution (assets/Solutions/*.json) played from
// its recorded swipes to its result, without drawing, in simulated seconds per wall second. The
// reference is real time (1 s per second); the wall time includes each stage's set-up. The aim:
// at least 300 times real time on every stage. Each stage's speed is the median of its rounds;
// BENCH lines for all stages together and for the slowest one. A missing or unreadable solution
// file is an error: nothing is timed. A stage that its solution does not clear fails the
// benchmark.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "scenes/StageRunner.h"
#include "stagedata/StageSolutions.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {
constexpr int ROUNDS = 3;
constexpr double TARGET = 300;  // times real time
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
        options.clearedScreenshot = false;  // as cheesepot-sim plays in its private folder
        solutions.push_back(std::move(options));
    }

    const bench_support::ScratchFolder data;
    if (!data.Ok()) return 1;
    engine::Paths::SetAssetPath(root / "assets");
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Settings::UseFile(data / "settings.json");
    engine::SetWritesWaitForDisk(false);  // the scratch folder goes at the end

    std::vector<std::vector<double>> ratios(solutions.size());
    std::vector<double> totals;
    bool allCleared = true;
    for (int round = 0; round < ROUNDS; ++round) {
        double sim = 0, wallMs = 0;
        for (size_t i = 0; i < solutions.size(); ++i) {
            auto result = cheesepot::RunStage(solutions[i]);
            sim += result.simSeconds;
            wallMs += result.wallMs;
            ratios[i].push_back(result.simSeconds / (result.wallMs / 1000.0));
            if (result.result != "CLEARED") {
                allCleared = false;
                std::fprintf(stderr, "stage_speed: stage %d ended %s in round %d\n", result.stage, result.result.c_str(),
                             round + 1);
            }
            if (round == 0)
                std::printf("stage %2d: %s, %d kcal, %d stars, %.1f simulated s in %.1f wall ms\n", result.stage,
                            result.result.c_str(), result.score, result.stars, result.simSeconds, result.wallMs);
        }
        totals.push_back(sim / (wallMs / 1000.0));
    }
    size_t slowest = 0;
    std::vector<double> medians;
    for (size_t i = 0; i < solutions.size(); ++i) {
        medians.push_back(bench_support::Median(ratios[i]));
        if (medians[i] < medians[slowest]) slowest = i;
    }
    std::printf("%zu recorded solutions; slowest stage %d at %.1fx real time\n", solutions.size(),
                solutions[slowest].globalStage, medians[slowest]);
    const double all = bench_support::Median(totals);
    bool ok = bench_support::PrintBench("stage_speed", {all, 1.0, "x", 1}, bench_support::Target::RatioAtLeast(TARGET),
                                        "all stages; median of " + std::to_string(ROUNDS) + " rounds");
    ok &= bench_support::PrintBench("stage_speed_slowest", {medians[slowest], 1.0, "x", 1},
                                    bench_support::Target::RatioAtLeast(TARGET),
                                    "stage " + std::to_string(solutions[slowest].globalStage) + ", median of its rounds");
    return ok && allCleared ? 0 : 1;
}
