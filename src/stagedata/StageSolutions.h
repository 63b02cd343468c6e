#pragma once
// Swipes written as text ("X1,Y1,X2,Y2@T" in world units, T in game seconds) and the recorded
// three-star solutions that ship in the asset folder (Solutions/*.json), one reader for the game's
// hints, the tests, the solver and the stage report.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace cheesepot {

struct ScriptedSwipe {
    engine::Vec2 from, to;
    // Game time since the player first sees the stage; none: DEFAULT_SWIPE_GAP after the
    // previous swipe (or the start).
    std::optional<double> at;
};

// Gap between swipes without a time of their own.
inline constexpr double DEFAULT_SWIPE_GAP = 1.5;

// The swipes with their times filled in, as they are played.
std::vector<ScriptedSwipe> TimedSwipes(std::vector<ScriptedSwipe> swipes);

// "X1,Y1,X2,Y2" or "X1,Y1,X2,Y2@T".
engine::Result<ScriptedSwipe> ParseSwipe(const std::string& text);

struct RecordedSolution {
    int stage = 0;  // global stage index
    std::vector<ScriptedSwipe> swipes;
    double seconds = 60;  // how long a run of it lasts at most
    // What the stage teaches, as the stage report names it ("belt", "order", ...); empty: not said.
    std::string idea;
};

// The shipped solutions' folder: "Solutions" in the asset folder.
std::filesystem::path RecordedSolutionFolder();
inline constexpr const char* RECORDED_SOLUTION_FOLDER = "Solutions";

// Every *.json of the folder: [{"stage": G, "idea": "...", "swipes": ["X1,Y1,X2,Y2@T", ...], "seconds": S}, ...],
// by stage. A missing folder or a file that does not read whole is an error naming it.
engine::Result<std::map<int, RecordedSolution>> LoadRecordedSolutions(
    const std::filesystem::path& folder = RecordedSolutionFolder());

}  // namespace cheesepot
