#pragma once
// The search for a stage's par that the stage editor starts on its layout: the program that has
// the solver installs it (the editor only asks and shows). A search runs away from the game
// thread, which polls it each frame, so the editor stays responsive and can cancel it.
#include <string>
#include <vector>

#include "stagedata/LevelData.h"
#include "stagedata/StageSolutions.h"

namespace cheesepot {

struct ParSearchState {
    enum class Phase { Idle, Running, Found, Cancelled, Failed };
    Phase phase = Phase::Idle;
    // Share of the search done, 0 to 1.
    double progress = 0;
    // The best play found (Found): its score, stars and swipes.
    int score = 0;
    int stars = 0;
    std::vector<ScriptedSwipe> swipes;
    long long candidates = 0;
    // Why it failed (Failed), for the log.
    std::string error;
};

class ParSearch {
public:
    virtual ~ParSearch() = default;
    // Starts a search of the record (numbered as given); a search still running is cancelled first.
    virtual void Start(const LevelData& stage) = 0;
    virtual ParSearchState State() const = 0;
    virtual void Cancel() = 0;

    // The search the program installed, if any (null: the editor offers none).
    static void Install(ParSearch* search);
    static ParSearch* Installed();
};

}  // namespace cheesepot
