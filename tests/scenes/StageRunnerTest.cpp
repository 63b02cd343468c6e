// Whole stages played headless by the stage runner, as cheesepot-sim plays them.
#include <gtest/gtest.h>

#include <algorithm>

#include "GamePlayFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "scenes/StageRunner.h"
#include "scenes/templates/Art.h"
#include "stagedata/LevelManager.h"

namespace cheesepot::test {
namespace {

class StageRunnerTest : public ::testing::Test {
protected:
    // Leaves firstTime at its default, which the tests below use as the run after a retry. The
    // levels come from the environment's own file, not from the shipped assets.
    StageRunOptions Options(int stage) const {
        StageRunOptions options;
        options.globalStage = stage;
        options.levelsFile = env.LevelsFile();
        options.seconds = 15;
        return options;
    }
    GamePlayEnvironment env;
};

TEST_F(StageRunnerTest, SausageCookedOnTheHotPlateScoresHalfAsMuchAgain) {
    StageRunOptions options = Options(2);
    // The third value is the moment of the swipe in seconds of the stage's time.
    options.swipes.push_back({STAGE2_DROP_FROM, STAGE2_DROP_TO, 0.5});
    StageRunResult run = RunStage(options);
    EXPECT_EQ(run.result, "CLEARED");
    EXPECT_EQ(run.score, 120);  // 80 kcal × 1.5
    EXPECT_EQ(run.stars, 3);
    EXPECT_EQ(run.slices, 1);
}

TEST_F(StageRunnerTest, SameRunGivesTheSameOutcome) {
    StageRunOptions options = Options(1);
    options.swipes.push_back({STAGE1_DROP_FROM, STAGE1_DROP_TO, 0.5});
    StageRunResult first = RunStage(options);
    StageRunResult second = RunStage(options);
    EXPECT_EQ(first.result, "CLEARED");
    EXPECT_EQ(first.score, 20);
    // Score and result could agree by chance between two slightly different runs; equal hashes and
    // frame counts are the stricter check that nothing varies from run to run.
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.frames, second.frames);
}

// A game clock that stands still (here: frames of no time) cannot hold a run for ever: it ends by
// its frames, with an error line, and the stage counts as unfinished.
TEST_F(StageRunnerTest, AClockThatStandsStillEndsTheRunByFrames) {
    // Emptied first, so that the error line looked for below can only come from this run.
    engine::Log::Clear();
    StageRunOptions options = Options(1);
    options.swipes.push_back({STAGE1_DROP_FROM, STAGE1_DROP_TO, 0.5});
    // With no time per frame the clock never reaches 0.5 s, so the swipe is never due and the
    // result stays PLAYING.
    options.frameSeconds = 0;
    options.maxFrames = 120;
    StageRunResult bounded = RunStage(options);
    EXPECT_EQ(bounded.frames, 120);
    EXPECT_EQ(bounded.result, "PLAYING");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Stage 1 stopped after 120 frames"));
    // Zero means no limit of the caller's own, and the runner derives one: 15 s at 60 frames is
    // 900, four times that is 3600, and 600 more makes 4200 frames.
    options.maxFrames = 0;
    EXPECT_EQ(RunStage(options).frames, 15 * 60 * 4 + 600) << "four times the frames of its seconds";
}

TEST_F(StageRunnerTest, FirstTimePlayerWaitsForTheOpeningAndReadsTheTutorialForASecond) {
    StageRunOptions options = Options(1);
    options.swipes.push_back({STAGE1_DROP_FROM, STAGE1_DROP_TO, 0.5});
    StageRunResult retry = RunStage(options);
    options.firstTime = true;
    StageRunResult firstTime = RunStage(options);
    EXPECT_EQ(retry.result, "CLEARED");
    EXPECT_EQ(firstTime.result, "CLEARED");
    EXPECT_EQ(firstTime.score, 20);
    // The swipe waits while the opening panel covers the stage (it lasts longer than the popup's
    // second), so the whole run ends that much later than the retry's.
    EXPECT_GT(firstTime.simSeconds, retry.simSeconds + 1.0);
    // The score is the same 20 in both runs, so the hash has to cover more than the score to tell
    // them apart.
    EXPECT_NE(firstTime.hash, retry.hash);
}

TEST_F(StageRunnerTest, ScreenshotShowsTheCheeseOverTheStageColour) {
    StageRunOptions options = Options(1);
    // No swipe is added, so the cheese is still whole when the picture is taken.
    options.seconds = 0.5;
    options.screenshot = env.Scratch() / "stage.png";
    engine::Graphics::UseHeadless(engine::Graphics::DEFAULT_WIDTH, engine::Graphics::DEFAULT_HEIGHT);
    RunStage(options);
    auto picture = engine::Image::ReadPng(*options.screenshot);
    ASSERT_TRUE(picture) << picture.ErrorText();
    const engine::Pixel cheese{art::CHEESE.R8(), art::CHEESE.G8(), art::CHEESE.B8(), 255};
    const engine::Pixel background{0x40, 0xA4, 0xEE, 255};
    int cheesePixels = 0, backgroundPixels = 0;
    for (const engine::Pixel& p : picture->Pixels()) {
        // A comparison adds 0 or 1. Only exact matches count, so pixels blended at an edge are
        // left out and the limits below are lower bounds, not areas.
        cheesePixels += p == cheese;
        backgroundPixels += p == background;
    }
    EXPECT_GT(cheesePixels, 1000);
    // More than a third of the whole picture has to be plain background.
    EXPECT_GT(backgroundPixels, picture->Width() * picture->Height() / 3);
}

TEST_F(StageRunnerTest, StopsAtTheFirstSwipeWithTheLayoutAsItLiesThen) {
    StageRunOptions options = Options(1);
    options.swipes.push_back({STAGE1_DROP_FROM, STAGE1_DROP_TO, 0.5});
    options.stopAtFirstSwipe = true;
    StageRunResult retry = RunStage(options);
    options.firstTime = true;
    StageRunResult firstTime = RunStage(options);
    // Both runs must stop before the cut: no slice, no result yet, and the time of the stop equal
    // to the time at which the swipe was due.
    for (const StageRunResult* run : {&retry, &firstTime}) {
        EXPECT_EQ(run->result, "PLAYING");
        EXPECT_EQ(run->slices, 0);
        ASSERT_TRUE(run->firstSwipeSeconds);
        EXPECT_FALSE(run->lastSwipeSeconds);  // the swipe was never made
        EXPECT_NEAR(run->simSeconds, *run->firstSwipeSeconds, 1e-9);
    }
    // The swipe falls on a frame, so it may be off its 0.5 s by up to one frame of 1/60 s. The
    // first-time run adds the wait for the opening, more than a second.
    EXPECT_NEAR(*retry.firstSwipeSeconds, 0.5, 1.0 / 60);
    EXPECT_GT(*firstTime.firstSwipeSeconds, *retry.firstSwipeSeconds + 1.0);
    // The same cheese block, pot and tomato in both, in the same order.
    ASSERT_EQ(retry.layout.size(), firstTime.layout.size());
    // Both size checks are ASSERTs because the loop indexes the two layouts together and must not
    // run past the shorter one. Only names are compared, not positions.
    ASSERT_GE(retry.layout.size(), 3u);
    for (size_t i = 0; i < retry.layout.size(); ++i) EXPECT_EQ(retry.layout[i].name, firstTime.layout[i].name);
}

TEST_F(StageRunnerTest, ThumbnailIsTheCaptureCameraAtTheAuthoringSize) {
    StageRunOptions options = Options(1);
    options.seconds = 0.1;
    options.thumbnail = env.Scratch() / "thumbs" / "1.png";
    RunStage(options);
    auto picture = engine::Image::ReadPng(*options.thumbnail);
    ASSERT_TRUE(picture) << picture.ErrorText();
    // The size must come from LevelManager and not from the screen, as the thumbnail is taken by
    // another camera than the screenshot.
    EXPECT_EQ(picture->Width(), LevelManager::ssWidth);
    EXPECT_EQ(picture->Height(), LevelManager::ssHeight);
    const engine::Pixel cheese{art::CHEESE.R8(), art::CHEESE.G8(), art::CHEESE.B8(), 255};
    EXPECT_GT(std::count(picture->Pixels().begin(), picture->Pixels().end(), cheese), 20);
}

}  // namespace
}  // namespace cheesepot::test
