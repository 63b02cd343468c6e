// The result screen's behaviours: the closing animation's phases and stars, the next-stage
// button with its ads and destinations, the event subscriptions, and the share button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "ResultScreenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot::test {
namespace {

using Phase = ClosingAnimationController::AnimationState;
using Uncover = NextStageAnimationController::AnimationState;

int Warnings() {
    // One copy is held so that begin and end come from the same container.
    auto lines = engine::Log::Lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.level == engine::LogLevel::Warning; }));
}

// Puts an app controller into the scene with a given number of clears behind it. That count sets
// the pace of the interstitials, so it has to be made before the button is pressed.
AppController* MakeAppController(engine::Scene& scene, int clears) {
    auto* app = scene.CreateGameObject("AppController")->AddComponent<AppController>();
    for (int i = 0; i < clears; ++i) app->CountClear();
    return app;
}

// ----- closing animation

class ClosingStarsTest : public ResultScreenTest, public ::testing::WithParamInterface<int> {};

// Runs the closing animation once for a number of earned stars and records, frame by frame, the
// phase changes and the moment each star's animator is enabled. The checks then compare this
// record with the expected order and spacing.
TEST_P(ClosingStarsTest, RunsItsPhasesInOrderFillsTheEarnedStarsAndReportsOnce) {
    const int earned = GetParam();
    int completions = 0;
    ClosingAnimationController::AnimationCompleteDelegate.Add([&] { ++completions; });
    // Prepared off the screen: the covers beyond their anchor lines, the buttons one width aside.
    EXPECT_EQ(closing->phase, Phase::PREPARING);
    EXPECT_FLOAT_EQ(upper->AnchoredPosition().y, UPPER_HEIGHT);
    EXPECT_FLOAT_EQ(under->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(buttons->AnchoredPosition().x, 1080);
    EXPECT_FALSE(background->gameObject()->ActiveSelf());
    EXPECT_FALSE(holder->gameObject()->ActiveSelf());

    // Takes effect at once, without a frame: the stars, the background and both destinations can
    // be checked directly after the call.
    manager->BeginClosingAnimation(earned);
    EXPECT_EQ(closing->starsAchieved, earned);
    EXPECT_TRUE(background->gameObject()->ActiveSelf());
    // Hp 1920, Hu 1000, Wc 1300: 1920 - 700 + 1300 tan 15° + 17.
    EXPECT_NEAR(closing->upperScreenCoverDestination.y, 300, 1e-3);
    EXPECT_NEAR(closing->underScreenCoverDestination.y, 1585.33, 0.01);

    // Begins with COVER_SCREEN, which the call above has already entered. Later phases are
    // appended on a change, so one that came back would show up twice.
    std::vector<Phase> phases{closing->phase};
    double starFillAt = -1;
    // A negative time means not filled; the unearned stars must still have it at the end.
    std::vector<double> filledAt(3, -1);
    const double end = eng.Time().time + 5;
    // Runs the full five seconds instead of stopping at COMPLETE, so a second report or a late
    // extra star would be caught.
    while (eng.Time().time < end) {
        eng.Frame(RESULT_DT);
        if (closing->phase != phases.back()) {
            phases.push_back(closing->phase);
            if (closing->phase == Phase::STAR_FILL) starFillAt = eng.Time().time;
        }
        for (int i = 0; i < 3; ++i)
            if (filledAt[i] < 0 && filled[i]->Enabled()) filledAt[i] = eng.Time().time;
    }
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::COVER_SCREEN, Phase::DELAY_TO_SEE, Phase::REVEAL_IMAGE,
                                          Phase::STAR_FILL, Phase::COMPLETE}));
    EXPECT_EQ(completions, 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        if (i < earned) {
            // The stars follow at steps of 0.4 s: the first 0.4 s after STAR_FILL began, the
            // second at 0.8 s, the third at 1.2 s. The tolerance of 2.5 frames is about 0.04 s.
            EXPECT_NEAR(filledAt[i] - starFillAt, 0.4 * (i + 1), 2.5 * RESULT_DT);
        } else {
            EXPECT_LT(filledAt[i], 0);
        }
    }
    EXPECT_EQ(Played("star"), earned);
    // Played once whatever the number of stars, even with none.
    EXPECT_EQ(Played("jingle"), 1);
    // Parted by half the cut line's height each, the video in the gap, the buttons at rest.
    EXPECT_NEAR(upper->AnchoredPosition().y, 300 + CUT_HEIGHT / 2, 1e-3);
    EXPECT_NEAR(under->AnchoredPosition().y, 1585.33 - CUT_HEIGHT / 2, 0.01);
    EXPECT_TRUE(holder->gameObject()->ActiveSelf());
    // The holder is anchored at the bottom with its pivot in the middle, so an equal y puts its
    // centre on the lower cover's top edge, here at 1585.33 - 300 = 1285.33.
    EXPECT_NEAR(holder->AnchoredPosition().y, under->AnchoredPosition().y, 1e-3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(buttons->AnchoredPosition().x, 0);
    // The rectangle takes the banner's place once.
    EXPECT_EQ(ads.resultAdCalls, 1);
}

// None and all three are the edge cases: no star may fill at 0, and at 3 none is left over.
INSTANTIATE_TEST_SUITE_P(Stars, ClosingStarsTest, ::testing::Values(0, 1, 2, 3));

// ----- next stage

struct NextStageCase {
    const char* name;
    // Levels count from 0 and stages from 1, so level 0, stage 10 is followed by level 1, stage 1.
    int level, stage;
    int starsOnLevel;  // stars stored on `level`
    const char* scene;
    // Expected scene parameters, kept as text. They are empty, and not compared, where the way
    // leads to the title.
    const char* nextLevel;
    const char* nextStage;
};

class NextStageTest : public ResultScreenTest, public ::testing::WithParamInterface<NextStageCase> {};

TEST_P(NextStageTest, GoesOnToTheNextStageOrToTheTitle) {
    const NextStageCase& c = GetParam();
    // Spreads the stars over the stages, three at a time: 19 become six stages with 3 and a
    // seventh with 1. With 0 the loop does nothing.
    for (int stage = 1, left = c.starsOnLevel; left > 0; ++stage, left -= 3)
        LevelManager::MarkStageAsSolved(c.level, stage, std::min(3, left));
    manager->m_LevelIndex = c.level;
    manager->m_StageIndex = c.stage;
    manager->BeginClosingAnimation(1);
    // The button is pressed on a finished screen, with the video running, so that stopping the
    // video can be checked below.
    ASSERT_TRUE(RunUntil([&] { return closing->phase == Phase::COMPLETE; }));

    // Remembered before the press, which may already replace the scene.
    const std::string screen = eng.ActiveScene().Name();
    manager->BtnNextStagePressed();
    EXPECT_EQ(ads.playAdCalls, 1);
    EXPECT_EQ(ads.interstitialCalls, 0);  // no app controller: no interstitial is due
    // Wrapped in a string so that the text is compared, not the address.
    const bool toTitle = std::string(c.scene) == ResultUIManager::TOP_SCENE;
    if (toTitle) {
        // Straight to the title: no uncover to wait for, the parameters left alone. (Pressed
        // outside a frame, the load may already have replaced this screen.)
        EXPECT_EQ(NextStageAnimationController::AnimationCompleteDelegate.Count(), 0u);
        eng.Frame(RESULT_DT);
        EXPECT_EQ(eng.ActiveScene().Name(), c.scene);
        EXPECT_EQ(SceneManagerWithParameters::GetSceneParameters(), nullptr);
        return;
    }
    // The screen's objects are read only while it is still there.
    ASSERT_EQ(eng.ActiveScene().Name(), screen) << "the next stage loaded before the screen uncovered";
    EXPECT_EQ(nextStage->phase, Uncover::UNCOVER_SCREEN);
    EXPECT_TRUE(nextBackground->Enabled());
    // The video is stopped and its holder hidden as soon as the uncover starts, not at its end.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(holder->gameObject()->ActiveSelf());
    // The next scene comes only after the uncover, so frames have to run; three seconds are the
    // limit.
    ASSERT_TRUE(RunUntil([&] { return eng.ActiveScene().Name() == c.scene; }, 3));
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_LEVEL)), c.nextLevel);
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_STAGE)), c.nextStage);
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_USER_DID_RETRY)), "0");
}

// The first two rows sit on either side of the unlocking limit: 19 stars on level 0 keep level 1
// locked, 20 open it. The third has all 30 stars of the last level and still goes to the title, as
// no level follows. The fourth stays inside its level and needs no stars.
INSTANTIATE_TEST_SUITE_P(
    Stages, NextStageTest,
    ::testing::Values(NextStageCase{"LastOfLevelNextLocked", 0, 10, 19, "TopScene", "", ""},
                      NextStageCase{"LastOfLevelNextUnlocked", 0, 10, 20, "GamePlayScene", "1", "1"},
                      NextStageCase{"LastOfGame", 4, 10, 30, "TopScene", "", ""},
                      NextStageCase{"MiddleOfLevel", 2, 5, 0, "GamePlayScene", "2", "6"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The interstitial: shown only when one is due after this clear, and waited for only when shown.
struct InterstitialCase {
    const char* name;
    int clears;
    int level, stage;
    bool adShown;
    int expectedShowCalls;
    bool waits;
};

class InterstitialTest : public ResultScreenTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Presses the button after a given number of clears. When no ad is due or none could be shown, the
// uncover starts at once; otherwise it is held back until the ad reports that it was closed.
TEST_P(InterstitialTest, WaitsForTheAdOnlyWhenOneIsDueAndShown) {
    const InterstitialCase& c = GetParam();
    MakeAppController(Scene(), c.clears);
    ads.interstitialShown = c.adShown;
    manager->m_LevelIndex = c.level;
    manager->m_StageIndex = c.stage;
    manager->BtnNextStagePressed();
    EXPECT_EQ(ads.interstitialCalls, c.expectedShowCalls);
    // Nothing may be left listening for a closing ad here, as none is open.
    if (!c.waits) {
        EXPECT_EQ(nextStage->phase, Uncover::UNCOVER_SCREEN);
        EXPECT_EQ(AdManager::InterstitialAdClosed.Count(), 0u);
        return;
    }
    EXPECT_EQ(nextStage->phase, Uncover::PREPARING);
    EXPECT_EQ(AdManager::InterstitialAdClosed.Count(), 1u);
    // A frame passes while the ad is open, to show that waiting depends on the event and not on
    // time.
    eng.Frame(RESULT_DT);
    EXPECT_EQ(nextStage->phase, Uncover::PREPARING);
    // Plays the part of the ad being closed. The manager goes on within this call and drops its
    // subscription, so a later ad cannot start the uncover again.
    AdManager::InterstitialAdClosed.Raise();
    EXPECT_EQ(nextStage->phase, Uncover::UNCOVER_SCREEN);
    EXPECT_EQ(AdManager::InterstitialAdClosed.Count(), 0u);
    // A second press while leaving starts nothing again.
    manager->BtnNextStagePressed();
    EXPECT_EQ(ads.interstitialCalls, c.expectedShowCalls);
}

// The third clear makes an ad due, the first does not. The last row is due after one clear because
// of its place in the game: with ten stages to a level, level 2, stage 1 is number 2 × 10 + 1 =
// 21.
INSTANTIATE_TEST_SUITE_P(
    Pace, InterstitialTest,
    ::testing::Values(InterstitialCase{"ThirdClearShown", 3, 0, 5, true, 1, true},
                      InterstitialCase{"ThirdClearNotLoaded", 3, 0, 5, false, 1, false},
                      InterstitialCase{"NotDueNeverAsked", 1, 0, 5, true, 0, false},
                      InterstitialCase{"PastStageTwenty", 1, 2, 1, true, 1, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

// ----- subscriptions

TEST_F(ResultScreenTest, StopsListeningWhenDisabled) {
    MakeAppController(Scene(), 3);
    ads.interstitialShown = true;
    // The one listener is the manager, subscribed since the fixture's first frame.
    EXPECT_EQ(ClosingAnimationController::AnimationCompleteDelegate.Count(), 1u);
    manager->m_StageIndex = 5;
    manager->BtnNextStagePressed();
    // Ends the wait for the ad and starts the uncover; by then the manager also listens for the
    // uncover's end.
    AdManager::InterstitialAdClosed.Raise();
    EXPECT_EQ(NextStageAnimationController::AnimationCompleteDelegate.Count(), 1u);
    // Disabled in the middle of the uncover, the moment when a left-over subscription would still
    // load the next stage.
    manager->SetEnabled(false);
    EXPECT_EQ(ClosingAnimationController::AnimationCompleteDelegate.Count(), 0u);
    EXPECT_EQ(NextStageAnimationController::AnimationCompleteDelegate.Count(), 0u);
    // The uncover ends with nobody listening: no scene is loaded.
    RunUntil([&] { return nextStage->phase == Uncover::COMPLETE; }, 2);
    // One more frame, so that a load asked for in the last one would have taken effect before the
    // scene is checked.
    eng.Frame(RESULT_DT);
    EXPECT_EQ(eng.ActiveScene().Name(), Scene().Name());
    EXPECT_NE(eng.ActiveScene().Name(), ResultUIManager::GAMEPLAY_SCENE);
}

TEST_F(ResultScreenTest, StopsListeningWhenDestroyedWhileAnAdIsShown) {
    MakeAppController(Scene(), 3);
    ads.interstitialShown = true;
    manager->m_StageIndex = 5;
    // Leaves the manager waiting for an ad that never closes in this test.
    manager->BtnNextStagePressed();
    EXPECT_EQ(AdManager::InterstitialAdClosed.Count(), 1u);
    // Destroys the object with all three behaviours on it. The subscriptions must go with it, or
    // closing the ad later would call into a destroyed manager.
    engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(ClosingAnimationController::AnimationCompleteDelegate.Count(), 0u);
    EXPECT_EQ(AdManager::InterstitialAdClosed.Count(), 0u);
}

// ----- share

void WriteSharePictures(const engine::test::ScratchFolder& scratch) {
    // Writes one picture for each share number, under the names the manager looks for. Each has
    // its own width, 6 + n, so a copy can be traced back to its source by size alone. The function
    // returns void because ASSERT_TRUE leaves it with a plain return.
    std::filesystem::create_directories(scratch / "assets" / "ShareImages");
    for (int n = 1; n <= ResultUIManager::SHARE_IMAGE_COUNT; ++n)
        ASSERT_TRUE(engine::Image(6 + n, 4, {200, 180, 60, 255})
                        .WritePng(scratch / "assets" / "ShareImages" / engine::Format("img_share_{0}.png", n)));
}

TEST_F(ResultScreenTest, ShareWritesEachPictureOnceAndSendsTheTitle) {
    WriteSharePictures(m_scratch);
    title->SetText("チーズを切って");
    manager->BtnTwitterSharePressed();
    ASSERT_EQ(sheet.shared.size(), 1u);
    // Copied, not referenced: further presses append to the vector and may move its elements.
    const engine::ShareContent first = sheet.shared[0];
    EXPECT_EQ(first.text, engine::Format(Consts::TWITTER_SHARE_CONTENT(), "チーズを切って"));
    EXPECT_TRUE(first.link.empty());
    EXPECT_EQ(first.imagePath.parent_path(), engine::Paths::PersistentDataPath());
    auto written = engine::Image::ReadPng(first.imagePath);
    ASSERT_TRUE(written);
    const std::string name = first.imagePath.stem().string();
    // The number after the last underscore names the source picture: a stem ending in _3 must come
    // with a width of 6 + 3 = 9.
    EXPECT_EQ(written->Width(), 6 + std::stoi(name.substr(name.rfind('_') + 1)));

    // A title of two lines, as the result screen shows it, gives two tidy lines.
    title->SetText(" チーズを切って \n 鍋に落とそう");
    manager->BtnTwitterSharePressed();
    // Spaces around each line are trimmed while the line break between them is kept.
    EXPECT_EQ(sheet.shared.back().text, engine::Format(Consts::TWITTER_SHARE_CONTENT(), "チーズを切って\n鍋に落とそう"));
    for (const std::string& line : engine::Split(sheet.shared.back().text, '\n'))
        EXPECT_TRUE(!line.empty() && line.front() != ' ' && line.back() != ' ') << "\"" << line << "\"";

    // A file already there is shared as it is, never written again.
    std::ofstream(first.imagePath, std::ios::binary | std::ios::trunc) << "kept";
    // The picture can change from press to press, so the button is pressed until the first one
    // comes round again, 40 times at most.
    for (int i = 0; i < 40 && sheet.shared.back().imagePath != first.imagePath; ++i) manager->BtnTwitterSharePressed();
    EXPECT_EQ(sheet.shared.back().imagePath, first.imagePath);
    // The text is no valid picture, so finding it unchanged shows that the existing file was not
    // replaced.
    EXPECT_EQ(engine::ReadTextFile(first.imagePath).ValueOr(""), "kept");
    // Covers the whole test, since the log was last cleared in SetUp. On a failure the last log
    // line is printed as a hint.
    EXPECT_EQ(Warnings(), 0) << (engine::Log::Lines().empty() ? "" : engine::Log::Lines().back().text);
}

TEST_F(ResultScreenTest, ShareWithoutAPictureStillSharesTheText) {
    struct Case {
        const char* name;
        bool pictures;
        bool dataFolderUsable;
    };
    // The order matters: pictures written for the second case stay in the scratch folder, and the
    // data path stays blocked, so the case without pictures has to come first.
    for (const Case& c : {Case{"missing picture", false, true}, Case{"data folder not writable", true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.pictures) WriteSharePictures(m_scratch);
        // A folder under a plain file can never be made.
        if (!c.dataFolderUsable) engine::Paths::SetPersistentDataPath(m_scratch.Write("blocked", "x") / "data");
        // Log and sheet are emptied for each case, so that the counts of one share and one warning
        // belong to this case alone.
        engine::Log::Clear();
        sheet.shared.clear();
        title->SetText("鍋");
        manager->BtnTwitterSharePressed();
        ASSERT_EQ(sheet.shared.size(), 1u);
        EXPECT_EQ(sheet.shared[0].text, engine::Format(Consts::TWITTER_SHARE_CONTENT(), "鍋"));
        // The share goes out with an empty path and the full text, and the single warning is the
        // only trace of the lost picture.
        EXPECT_TRUE(sheet.shared[0].imagePath.empty());
        EXPECT_EQ(Warnings(), 1);
    }
}

}  // namespace
}  // namespace cheesepot::test
