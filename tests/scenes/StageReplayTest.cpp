// Every shipped stage is won with three stars by its recorded swipes (assets/Solutions/),
// played as a first-time player (opening, tutorial popup closed a second after it shows) and as
// after a retry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "scenes/StageRunner.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageSolutions.h"

namespace {
namespace fs = std::filesystem;

// Dropping the file name, then scenes, then tests from this file's own path leaves the folder that
// holds assets; moving the file to another depth breaks that.
const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct Solution {
    cheesepot::RecordedSolution recorded;
    bool firstTime = true;
};

fs::path SolutionFolder() { return SOURCE_ROOT / "assets" / cheesepot::RECORDED_SOLUTION_FOLDER; }

// Every shipped solution, as a first-time player and after a retry.
std::vector<Solution> LoadSolutions() {
    std::vector<Solution> all;
    auto recorded = cheesepot::LoadRecordedSolutions(SolutionFolder());
    // This runs while googletest collects its parameters, where no assertion can report a failure,
    // so a failed load just gives an empty list. The coverage test below loads again and shows the
    // error.
    if (!recorded) return all;
    for (auto& [stage, solution] : *recorded) {
        all.push_back({solution, true});
        all.push_back({solution, false});
    }
    return all;
}

// googletest finds this by its name and argument types and prints it for the parameter of a
// failing test.
void PrintTo(const Solution& s, std::ostream* os) {
    *os << "stage " << s.recorded.stage << (s.firstTime ? " as a first-time player" : " after a retry");
}

class StageReplayTest : public ::testing::TestWithParam<Solution> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetAssetPath(SOURCE_ROOT / "assets");
    }
};

cheesepot::StageRunOptions OptionsFor(const Solution& solution) {
    cheesepot::StageRunOptions options;
    options.globalStage = solution.recorded.stage;
    options.seconds = solution.recorded.seconds;
    options.firstTime = solution.firstTime;
    options.swipes = solution.recorded.swipes;
    return options;
}
}  // namespace

TEST_P(StageReplayTest, RecordedSwipesClearTheStageWithThreeStars) {
    auto run = cheesepot::RunStage(OptionsFor(GetParam()));
    EXPECT_EQ(run.result, "CLEARED") << run.ToJson();
    EXPECT_EQ(run.stars, 3) << run.ToJson();
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, StageReplayTest, ::testing::ValuesIn(LoadSolutions()),
                         [](const ::testing::TestParamInfo<Solution>& tested) {
                             // Test names must be unique and hold no spaces or punctuation. Stage
                             // 12 gives Stage12FirstTime and Stage12AfterRetry; without the suffix
                             // the two would clash.
                             return "Stage" + std::to_string(tested.param.recorded.stage) +
                                    (tested.param.firstTime ? "FirstTime" : "AfterRetry");
                         });
// With an empty list the suite has no instance, which googletest would itself report as a failure.
// This leaves that to the coverage test, which names the cause.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StageReplayTest);

TEST(StageReplayCoverage, EveryShippedStageHasASolution) {
    engine::Paths::SetAssetPath(SOURCE_ROOT / "assets");
    int total = cheesepot::LevelManager::GetTotalStageCount();
    auto recorded = cheesepot::LoadRecordedSolutions(SolutionFolder());
    ASSERT_TRUE(recorded) << recorded.ErrorText();
    auto solutions = LoadSolutions();
    std::vector<int> stages;
    for (auto& s : solutions) stages.push_back(s.recorded.stage);
    // Stages count from 1 up to and including the total. Each one is listed twice, which does not
    // disturb the search.
    for (int g = 1; g <= total; ++g)
        EXPECT_NE(std::find(stages.begin(), stages.end(), g), stages.end()) << "stage " << g << " has no solution";
}
