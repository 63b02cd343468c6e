#pragma once
// Searches for the best play of one stage: sequences of one to three swipes (line and time),
// each candidate played headless by the stage runner as a first-time player, on worker processes
// (one per thread: the engine is one per process). The best play has the highest score, then the
// fewest swipes. The plan (how many candidates, which ones) follows from the seed, the budget and
// the thread count alone, so the answer is the same for the same three.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenes/StageRunner.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

struct SolveOptions {
    int globalStage = 1;
    std::optional<std::filesystem::path> levelsFile;
    double budgetSeconds = 60;
    int threads = 1;
    uint64_t seed = 1;
};

struct Candidate {
    std::vector<ScriptedSwipe> swipes;
};

struct CandidateOutcome {
    int score = 0;
    int stars = 0;
};

struct SolveResult {
    int stage = 0;
    int score = 0;
    int stars = 0;
    std::vector<ScriptedSwipe> swipes;
    long long candidates = 0;
    // Share of the random single swipes that reached 0, 1, 2 and 3 stars.
    std::array<double, 4> randomSingleStarShares{};
    int randomSingles = 0;
    double wallSeconds = 0;
    std::string ToJson() const;
};

class StageSolver {
public:
    static constexpr int MAX_SWIPES = 3;
    // Candidates a core is counted to play per second of budget: the plan's size.
    static constexpr double PLAYS_PER_CORE_SECOND = 10;
    // Game seconds a candidate may run before it counts as it stands.
    static constexpr double PLAY_SECONDS = 40;
    // The first swipe comes this long after the player first sees the stage, at the earliest.
    static constexpr double EARLIEST_SWIPE = 3.0;
    static constexpr double LATEST_FIRST_SWIPE = 6.0;
    static constexpr double MIN_GAP = 0.2;
    static constexpr double MAX_GAP = 4.0;

    // The stage's record decides where the search aims (its cheese blocks).
    StageSolver(SolveOptions options, LevelData stage);
    SolveResult Solve();

    // "X1,Y1,X2,Y2@T", as cheesepot-sim reads it.
    static std::string SwipeText(const ScriptedSwipe& swipe);

private:
    SolveOptions m_options;
    LevelData m_stage;
};

}  // namespace cheesepot
