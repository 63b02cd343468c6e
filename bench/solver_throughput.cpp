// Solver throughput: candidate plays per second of cheesepot-solve on every core, against the
// plays per second of the simulator's stage runner on one core, in the same run, on the same
// stage and candidates' kind (first-time plays of one aimed swipe). The ratio should approach the
// number of cores the process may run on (its CPU affinity; at least 0.7 times it). A stage
// missing from the level file is an error.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/StageSolver.h"
#include "engine/core/Cores.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "scenes/StageRunner.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "support/BenchLine.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {
constexpr int STAGE = 12;
constexpr int SINGLE_CORE_PLAYS = 24;
constexpr double SOLVER_BUDGET = 8;
}  // namespace

// argv[1]: the number of cores to use instead of all of them (on a shared machine).
int main(int argc, char** argv) {
    engine::Log::SetEcho(false, false);
    const fs::path root = CHEESEPOT_SOURCE_DIR;
    engine::Paths::SetAssetPath(root / "assets");
    auto text = engine::Resources::LoadText(cheesepot::LevelManager::LevelResourcePath);
    auto stage = text ? cheesepot::LevelFile::FindStage(*text, STAGE) : std::nullopt;
    if (!stage) {
        std::fprintf(stderr, "solver_throughput: no stage %d in %s/assets\n", STAGE, root.c_str());
        return 1;
    }
    int cores = engine::UsableCores();
    if (argc > 1) cores = std::clamp(std::atoi(argv[1]), 1, cores);

    // The solver first: its workers fork from a process that has not run an engine yet.
    cheesepot::SolveOptions options;
    options.globalStage = STAGE;
    options.budgetSeconds = SOLVER_BUDGET;
    options.threads = cores;
    options.seed = 1;
    auto solved = cheesepot::StageSolver(options, *stage).Solve();
    const double solverRate = static_cast<double>(solved.candidates) / solved.wallSeconds;

    const bench_support::ScratchFolder data;
    if (!data.Ok()) return 1;
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Settings::UseFile(data / "settings.json");
    engine::SetWritesWaitForDisk(false);  // the scratch folder goes at the end
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < SINGLE_CORE_PLAYS; ++i) {
        cheesepot::StageRunOptions run;
        run.globalStage = STAGE;
        run.firstTime = true;
        run.seconds = cheesepot::StageSolver::PLAY_SECONDS;
        run.clearedScreenshot = false;  // as the solver's workers play
        const float x = -1.5f + 0.12f * static_cast<float>(i);
        run.swipes.push_back({{x, 0.5f}, {x + 0.3f, 2.5f}, 3.5});
        engine::Settings::DeleteAll();
        cheesepot::RunStage(run);
    }
    const double singleRate =
        SINGLE_CORE_PLAYS / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    engine::Settings::UseFile({});

    std::printf("stage %d: solver %lld candidates in %.1f s on %d cores, best %d kcal (%d stars); one core %.1f plays/s\n",
                STAGE, solved.candidates, solved.wallSeconds, cores, solved.score, solved.stars, singleRate);
    return bench_support::PrintBench("solver_throughput", {solverRate, singleRate, "/s", 1},
                                     bench_support::Target::RatioAtLeast(0.7 * cores),
                                     "candidate plays; " + std::to_string(cores) + " cores against one")
               ? 0
               : 1;
}
