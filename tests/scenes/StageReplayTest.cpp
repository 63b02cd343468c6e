// Every shipped stage is won with three stars by its recorded swipes (tests/scenes/solutions/),
// played as a first-time player (opening, tutorial popup closed a second after it shows) and as
// after a retry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "scenes/StageRunner.h"
#include "stagedata/LevelManager.h"

namespace {
namespace fs = std::filesystem;

// Reads the recorded solutions, turns each into two parameters for the same test, and plays them
// through RunStage with the shipped assets. A separate test compares the stages that have
// solutions with the number of shipped stages, so a stage without one does not go unnoticed. The
// root is found by going up three times from this source file: to tests/scenes, to tests, and to
// the root. Moving the file to another depth therefore means changing this line.
const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();

// One run of one stage. The flag sets apart the two runs made from each recorded entry.
struct Solution {
    int stage = 0;
    std::vector<std::string> swipes;
    double seconds = 60;
    bool firstTime = true;
};

// Every solutions/*.json: [{"stage": G, "swipes": ["x1,y1,x2,y2@t", ...], "seconds": S}, ...]
std::vector<Solution> LoadSolutions() {
    std::vector<Solution> all;
    fs::path folder = SOURCE_ROOT / "tests" / "scenes" / "solutions";
    // Without the folder the list is empty and no replay test is created; the coverage test then
    // reports the stages.
    if (!fs::is_directory(folder)) return all;
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is iterated in no particular order, so sorting keeps the order of the tests the
    // same on each machine.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        std::ifstream in(file);
        // parse throws on malformed JSON, and at() below throws on a missing key, so a broken file
        // is not skipped silently. Just "seconds" may be left out.
        auto json = nlohmann::json::parse(in);
        for (auto& item : json) {
            Solution s;
            s.stage = item.at("stage").get<int>();
            s.swipes = item.at("swipes").get<std::vector<std::string>>();
            s.seconds = item.value("seconds", 60.0);
            // Pushed as a copy while firstTime is still true, then again with the flag cleared.
            all.push_back(s);
            s.firstTime = false;
            all.push_back(std::move(s));
        }
    }
    // Stable, so the first-time run stays ahead of the retry run of the same stage.
    std::stable_sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.stage < b.stage; });
    return all;
}

// GoogleTest finds this by its name and uses it to describe the parameter in its messages.
void PrintTo(const Solution& s, std::ostream* os) {
    *os << "stage " << s.stage << (s.firstTime ? " as a first-time player" : " after a retry");
}

class StageReplayTest : public ::testing::TestWithParam<Solution> {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetAssetPath(SOURCE_ROOT / "assets");
    }
};

// A swipe that can't be parsed fails the test but is left out of the options, so the run goes on
// with the others and its outcome is reported too.
cheesepot::StageRunOptions OptionsFor(const Solution& solution) {
    cheesepot::StageRunOptions options;
    options.globalStage = solution.stage;
    options.seconds = solution.seconds;
    options.firstTime = solution.firstTime;
    for (auto& text : solution.swipes) {
        auto swipe = cheesepot::ParseSwipe(text);
        EXPECT_TRUE(swipe.Ok()) << swipe.ErrorText();
        if (swipe) options.swipes.push_back(*swipe);
    }
    return options;
}
}  // namespace

TEST_P(StageReplayTest, RecordedSwipesClearTheStageWithThreeStars) {
    auto run = cheesepot::RunStage(OptionsFor(GetParam()));
    EXPECT_EQ(run.result, "CLEARED") << run.ToJson();
    EXPECT_EQ(run.stars, 3) << run.ToJson();
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, StageReplayTest, ::testing::ValuesIn(LoadSolutions()),
                         [](const ::testing::TestParamInfo<Solution>& info) {
                             // GoogleTest requires unique names, so a stage may have just one
                             // entry across all solution files.
                             return "Stage" + std::to_string(info.param.stage) +
                                    (info.param.firstTime ? "FirstTime" : "AfterRetry");
                         });
// Lets the suite stand without instances, as when the solutions folder is missing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StageReplayTest);

TEST(StageReplayCoverage, EveryShippedStageHasASolution) {
    // This test does not use the fixture, so it has to set the asset path itself before the stages
    // are counted.
    engine::Paths::SetAssetPath(SOURCE_ROOT / "assets");
    int total = cheesepot::LevelManager::GetTotalStageCount();
    auto solutions = LoadSolutions();
    std::vector<int> stages;
    for (auto& s : solutions) stages.push_back(s.stage);
    for (int g = 1; g <= total; ++g)
        EXPECT_NE(std::find(stages.begin(), stages.end(), g), stages.end()) << "stage " << g << " has no solution";
}
