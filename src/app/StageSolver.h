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

#include "engine/core/CommandLine.h"
#include "scenes/StageRunner.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

struct SolveOptions {
    int globalStage = 1;
    std::optional<std::filesystem::path> levelsFile;
    double budgetSeconds = 60;
    int threads = 1;
    uint64_t seed = 1;
    // The plan (its size and batches) as for this many threads, whatever the count of workers;
    // none: threads.
    std::optional<int> planThreads;
    // Stops after the batch in which a candidate first reaches three stars.
    bool stopAtThreeStars = false;
};

// --levels FILE: a level file that exists ("no level file \"FILE\"" otherwise).
void AddLevelsOption(engine::CommandLine& commandLine, std::optional<std::filesystem::path>& into);
// The search's own options, shared by the programs that run it: --budget SECONDS, --threads N,
// --seed N.
void AddSearchOptions(engine::CommandLine& commandLine, double& budgetSeconds, int& threads, uint64_t& seed);

struct Candidate {
    std::vector<ScriptedSwipe> swipes;
    bool retry = false;  // played as after a retry instead of as a first-time player
};

struct CandidateOutcome {
    int score = 0;
    int stars = 0;
    int slices = 0;  // swipes that cut something
    double lastSwipeAt = 0;
    // Whether the stage reached its result, and how long after the last swipe.
    bool finished = false;
    double resultAfterCut = 0;
    // What each object of the stage (StageObjects order) did: a mask of acts per object.
    std::vector<unsigned> acts;
};

// Every object's acts over all the outcomes (each mask or-ed in).
void AddActs(std::vector<unsigned>& into, const std::vector<unsigned>& acts);

struct SolveResult {
    int stage = 0;
    int score = 0;
    int stars = 0;
    std::vector<ScriptedSwipe> swipes;
    long long candidates = 0;
    // Share of the random single swipes that reached 0, 1, 2 and 3 stars.
    std::array<double, 4> randomSingleStarShares{};
    int randomSingles = 0;
    // The same over the single swipes, random or through a cheese block, that cut something.
    std::array<double, 4> randomCutStarShares{};
    int randomCuts = 0;
    // Candidates that cut something and were played on for RESULT_WAIT seconds after their last
    // swipe (or reached the result before): the longest wait for the result, and how many never had one.
    long long judgedCuts = 0;
    double longestResultAfterCut = 0;
    long long unfinishedCuts = 0;
    // What each stage object did in any candidate of the search.
    std::vector<unsigned> acts;
    // How many candidates were played up to the first that reached three stars, in the plan's
    // order (0: none did).
    long long firstThreeStarCandidate = 0;
    // Candidates of the whole search by the stars they reached.
    std::array<long long, 4> candidateStars{};
    double wallSeconds = 0;
    std::string ToJson() const;
};

// Plays batches of candidates of a stage (the solver's workers: SolverWorkerPool); the outcomes
// come in the order of the candidates.
class CandidatePlayers {
public:
    virtual ~CandidatePlayers() = default;
    virtual std::vector<CandidateOutcome> Play(const std::vector<Candidate>& batch) = 0;
};

class StageSolver {
public:
    static constexpr int MAX_SWIPES = 3;
    // Candidates a core is counted to play per second of budget: the plan's size.
    static constexpr double PLAYS_PER_CORE_SECOND = 10;
    // Game seconds a candidate may run before it counts as it stands.
    static constexpr double PLAY_SECONDS = 40;
    // A cut should lead to the result within this long.
    static constexpr double RESULT_WAIT = 20;
    // The first swipe comes this long after the player first sees the stage, at the earliest.
    static constexpr double EARLIEST_SWIPE = 3.0;
    static constexpr double LATEST_FIRST_SWIPE = 6.0;
    static constexpr double MIN_GAP = 0.2;
    static constexpr double MAX_GAP = 4.0;

    // How many candidates a search with these options plans to play (fewer when it stops at
    // three stars).
    static long long PlanSize(const SolveOptions& options);

    // The stage's record decides where the search aims (its cheese blocks).
    StageSolver(SolveOptions options, LevelData stage);
    SolveResult Solve();
    // The same on players of the stage made by the caller (who may play more on them).
    SolveResult Solve(CandidatePlayers& players);

    // The swipe kept on the play area and rounded as its text prints: what is printed is what
    // was played.
    static ScriptedSwipe AsPrinted(ScriptedSwipe swipe);
    // "X1,Y1,X2,Y2@T", as cheesepot-sim reads it.
    static std::string SwipeText(const ScriptedSwipe& swipe);

private:
    SolveOptions m_options;
    LevelData m_stage;
};

}  // namespace cheesepot
