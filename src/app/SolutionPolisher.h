#pragma once
// Moves a stage's three-star solution towards the middle of its three-star region, so that
// nudged variants of it (every coordinate ±0.1, every time ±0.2 s) keep three stars: a pattern
// search over shifts, turns, lengths and times of each swipe, step sizes halved when no move helps.
#include <cstdint>
#include <vector>

#include "app/StageSolver.h"

namespace cheesepot {

struct PolishOptions {
    int globalStage = 1;
    int rounds = 12;
    int nudges = 32;
    uint64_t seed = 1;       // the search's own nudges; the report's are measured at the end
    uint64_t reportSeed = 1;  // the seed the stage report is made with
};

// The seed of the search's own nudged variants.
inline uint64_t PolishSearchSeed(const PolishOptions& options) {
    return options.seed * 7919u + 17u + static_cast<uint64_t>(options.globalStage);
}

struct NudgeShares {
    bool threeStars = false;  // the swipes themselves give three stars in both modes
    double firstTime = 0, retry = 0;
    double Worst() const { return firstTime < retry ? firstTime : retry; }
};

struct PolishResult {
    std::vector<ScriptedSwipe> start, swipes;
    NudgeShares startShares, shares;  // on the search's nudges
    NudgeShares reportShares;         // the polished swipes on the report's nudges
    long long plays = 0;
    int rounds = 0;
    double wallSeconds = 0;
    std::string ToJson() const;
};

// The swipes and their nudged variants (the search's own seed) played in both modes.
NudgeShares MeasureNudges(CandidatePlayers& players, const std::vector<ScriptedSwipe>& swipes, int nudges, uint64_t seed);

PolishResult PolishSolution(CandidatePlayers& players, const std::vector<ScriptedSwipe>& start, const PolishOptions& options);

}  // namespace cheesepot
