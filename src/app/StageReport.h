#pragma once
// The stage report: for every stage of a level file, the solver's par, the recorded solution's
// stars in both modes, how much random swipes give away, and the rules a fair stage meets, written
// as one Markdown page.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/StageIdeas.h"
#include "app/StageSolver.h"
#include "engine/core/Result.h"
#include "scenes/StageRunner.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

namespace FairStage {
// A nudged variant moves every coordinate of every swipe by this much, and its time by NUDGE_TIME.
inline constexpr float NUDGE_COORDINATE = 0.1f;
inline constexpr double NUDGE_TIME = 0.2;
inline constexpr double NUDGED_THREE_STAR_SHARE = 0.75;
inline constexpr double MILESTONE_GAP_SHARE = 0.15;
// Farther than this, a stage object has moved between the two first cuts: as far as a nudge,
// which the solution should bear.
inline constexpr float REST_TOLERANCE = NUDGE_COORDINATE;
// The share of random single swipes that may reach three stars in a level (index from 0).
inline double RandomThreeStarCap(int levelIndex) { return levelIndex <= 1 ? 0.20 : 0.08; }
// After the recorded solution's last cut the result comes within this long; on a stage whose idea
// is the pot cover, one lid cycle (LidCycleSeconds) longer.
inline constexpr double RESULT_AFTER_LAST_CUT = 8;
double LidCycleSeconds();
// A trick's solution loses its three stars with its cuts moved this long (both ways).
inline constexpr double TRICK_SHIFT = 1.5;
// The recipe play's share of three stars: at least TEACHING on most stages of levels 0-1 (more
// than half of them), at most MIDDLE on every stage of level 2 and at most PLANNING on every
// stage of levels 3-4.
inline constexpr double RECIPE_TEACHING = 0.5;
inline constexpr double RECIPE_MIDDLE = 0.5;
inline constexpr double RECIPE_PLANNING = 0.10;
// The solver's effort: seeds, and the candidates each may play before it counts as not found.
inline constexpr int EFFORT_SEEDS = 5;
inline constexpr long long EFFORT_CAP = 160;
}  // namespace FairStage

// Variants of the swipes with every coordinate off by ±NUDGE_COORDINATE and every time by
// ±NUDGE_TIME (never before 0). All the sign combinations when there are at most count of them,
// otherwise count different ones chosen by the seed.
std::vector<std::vector<ScriptedSwipe>> NudgedVariants(const std::vector<ScriptedSwipe>& swipes, int count,
                                                       uint64_t seed);

// The seed of a stage's nudged variants in the report made with the given seed.
inline uint64_t ReportNudgeSeed(uint64_t seed, int globalStage) {
    return seed * 1000003u + static_cast<uint64_t>(globalStage);
}

// The smallest difference of consecutive milestones as a share of the last one; none with fewer
// than two milestones or a last one that is not positive.
std::optional<double> SmallestMilestoneGap(const std::vector<int>& milestones);

struct StageFindings {
    int stage = 0;
    int levelIndex = 0;
    std::vector<int> milestones;
    std::string thumbnail;  // link relative to the report; empty without one
    SolveResult par;
    std::optional<std::vector<ScriptedSwipe>> solution;
    CandidateOutcome solutionFirstTime, solutionRetry;
    int nudges = 0;
    int nudgedThreeStarsFirstTime = 0, nudgedThreeStarsRetry = 0;
    // Plays of the survey (search and nudges) that reached one or two stars.
    long long gradedPlays = 0;
    // The solution's first cut as a first-time player and after a retry, and how far the farthest
    // stage object lies from where it lay in the other mode then (none: the layouts differ in size).
    std::optional<double> firstCutFirstTime, firstCutRetry;
    std::optional<float> layoutMove;
    std::string farthestMover;
    // The stage's objects, and what each did in the recorded solution (first time) and in any
    // play of the survey.
    std::vector<StageObject> objects;
    std::vector<ObjectKind> kinds;
    std::vector<unsigned> solutionActs, surveyActs;
    // The stage's idea as the solutions file names it, and what it means.
    std::string ideaText;
    std::optional<StageIdea> idea;
    // The recorded solution changed as the idea's trick names it, played as a first-time player.
    struct TrickPlay {
        std::string what;
        CandidateOutcome outcome;
    };
    std::vector<TrickPlay> trickPlays;
    // The recipe play and how many of its varied plays reached three stars (first time).
    std::vector<ScriptedSwipe> recipe;
    int recipeVariants = 0, recipeThreeStars = 0;
    // Candidates the solver played to its first three-star play, per seed (0: none within
    // FairStage::EFFORT_CAP).
    std::vector<long long> efforts;
    // The par: the best of the solver's plays and the recorded solution.
    int parScore = 0, parStars = 0;
    std::vector<ScriptedSwipe> parSwipes;
    std::string parFrom;
};

// Share of the recipe's varied plays that reached three stars; none without variants.
std::optional<double> RecipeShare(const StageFindings& stage);
// The median effort over the seeds, a seed without three stars counting as EFFORT_CAP + 1.
std::optional<double> MedianEffort(const StageFindings& stage);

// "touched, cooked": the acts of a mask; "—" for none.
std::string ActsText(unsigned acts);

struct RuleCheck {
    std::string key;  // short column title
    std::string rule;
    bool pass = false;
    std::string detail;
};

std::vector<RuleCheck> CheckRules(const StageFindings& stage);

struct SurveyOptions {
    std::optional<std::filesystem::path> levelsFile;
    double budgetSeconds = 8;
    int threads = 1;
    uint64_t seed = 1;
    int nudges = 32;
    int effortSeeds = FairStage::EFFORT_SEEDS;
    std::filesystem::path thumbnailFolder;  // none: no thumbnails
    std::string thumbnailLink;              // the folder as the report links it
};

// The stage's objects classified and its idea read, before anything is played: an error names
// the stage and what the report cannot read.
engine::Result<StageFindings> PrepareStage(const LevelData& stage, const std::optional<RecordedSolution>& solution);
// Plays the stage on worker processes: the solver's search and its effort over the seeds, the
// recorded solution in both modes, its nudged variants and the trick plays, and the recipe play.
void SurveyStage(StageFindings& findings, const LevelData& stage, const SurveyOptions& options);
// Plays the stage in this process (which must have a data folder of its own): the solution up to
// its first cut in both modes, and the thumbnail.
void LookAtStage(StageFindings& findings, const SurveyOptions& options);

struct ReportHeading {
    std::string levelsName;
    std::string command;
    double budgetSeconds = 0;
    int threads = 0;
    uint64_t seed = 0;
    int nudges = 0;
};

// A stage left out of the report, and why.
struct SkippedStage {
    int stage = 0;
    std::string why;
};

// The chart of the recipe's share and the solver's effort per stage, level boundaries marked.
engine::Status WriteStageChart(const std::vector<StageFindings>& stages, const std::filesystem::path& file);

// chartLink: the chart's picture as the page links it; empty: none.
std::string WriteStageReport(const std::vector<StageFindings>& stages, const ReportHeading& heading,
                             const std::vector<SkippedStage>& skipped = {}, const std::string& chartLink = "");

}  // namespace cheesepot
