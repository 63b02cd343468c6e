// The editor's par search on worker processes: it finds a test stage's three stars with the play
// that gets them, says how far it got, and stops when cancelled.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/ParSearchRunner.h"
#include "engine/platform/Resources.h"
#include "scenes/GamePlayFixture.h"
#include "stagedata/LevelFile.h"

namespace cheesepot::test {
namespace {

class ParSearchRunnerTest : public ::testing::Test {
protected:
    LevelData Stage(int number) {
        auto text = engine::ReadTextFile(env.LevelsFile());
        auto record = text ? LevelFile::FindStage(*text, number) : std::nullopt;
        EXPECT_TRUE(record);
        return record.value_or(LevelData{});
    }
    static ParSearchSettings Settings(double budget) {
        ParSearchSettings settings;
        settings.budgetSeconds = budget;
        settings.threads = 2;
        settings.program = CHEESEPOT_SOLVE_PROGRAM;
        return settings;
    }
    // The state once the search is no longer running (or after a minute).
    static ParSearchState Finished(const ParSearch& search) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (search.State().phase == ParSearchState::Phase::Running && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return search.State();
    }
    GamePlayEnvironment env;
};

TEST_F(ParSearchRunnerTest, FindsTheStagesThreeStarsWithThePlayThatGetsThem) {
    ParSearchRunner search(Settings(2));
    EXPECT_EQ(search.State().phase, ParSearchState::Phase::Idle);
    // A stage beyond the file's, as the editor numbers a new one.
    LevelData stage = Stage(1);
    stage.levelNumber = 51;
    search.Start(stage);
    EXPECT_EQ(search.State().phase, ParSearchState::Phase::Running);
    const ParSearchState found = Finished(search);
    ASSERT_EQ(found.phase, ParSearchState::Phase::Found) << found.error;
    EXPECT_EQ(found.stars, 3);
    EXPECT_EQ(found.score, 20);
    EXPECT_FALSE(found.swipes.empty());
    EXPECT_GT(found.candidates, 0);
    EXPECT_DOUBLE_EQ(found.progress, 1);
}

TEST_F(ParSearchRunnerTest, ACancelledSearchStopsAtItsNextBatchAndAnotherCanStart) {
    ParSearchRunner search(Settings(600));
    search.Start(Stage(2));
    search.Cancel();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(Finished(search).phase, ParSearchState::Phase::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30)) << "not the whole budget";
    search.Start(Stage(2));
    EXPECT_EQ(search.State().phase, ParSearchState::Phase::Running) << "a search after a cancelled one";
}
}  // namespace
}  // namespace cheesepot::test
