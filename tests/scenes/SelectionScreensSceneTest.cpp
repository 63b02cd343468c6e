// The selection screens as the title scene holds them: the way from the title through a level to
// a stage, what the cells show after some clears, and the locked popups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "SelectionFixture.h"
#include "engine/platform/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "screens/ScreenTransitionController.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot::test {
namespace {

// Stage n takes entry n - 1. The three colours differ, so a pixel read back from a cell tells
// whose screenshot it holds.
constexpr engine::Pixel STAGE_COLOURS[] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}};

// The lookup happens on the first call, inside a running test, when the fixture's constructor has
// already set up the graphics. The result is then kept for the rest of the process.
const engine::SpritePtr& StarSprite() {
    static engine::SpritePtr star = SelectStageSprites::Get(SelectStageSprites::STAR);
    return star;
}

// k counts from 0 and has to stay below the size of cell.stars; nothing here checks it.
engine::UIImage* Slot(StageItemUIController& cell, int k) { return cell.stars[static_cast<size_t>(k)]->GetComponent<engine::UIImage>(); }

// Stages 1, 2 and 3 get 3, 2 and 1 stars. The numbers fall as the stages rise, so a cell that
// shows its neighbour's stars is noticed.
TEST_F(SelectionSceneTest, ClearedStagesShowTheirStarsAndScreenshotsAndOpenTheNext) {
    for (int stage = 1; stage <= 3; ++stage) ClearStage(0, stage, 4 - stage, STAGE_COLOURS[stage - 1]);
    Open();
    ShowLevels();
    EXPECT_EQ(screens.levelScreen->AnchoredPosition().x, 0);
    ClickLevel(0);
    Frames(1.1f);
    // The slide runs on frame time but the screenshots are awaited in real time, so the 1.1
    // seconds of frames above may end before the pictures are in.
    WaitForPictures();
    EXPECT_EQ(screens.stageScreen->AnchoredPosition().x, 0);

    const auto cells = Cells();
    // The fixed indexes below, up to cells[4], rely on this check.
    ASSERT_EQ(cells.size(), 10u);
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        StageItemUIController& cell = *cells[static_cast<size_t>(stage - 1)];
        EXPECT_EQ(cell.txtStageNumber->Text(), engine::Format("STAGE {0}", stage));
        // For stage 2 the limit is 4 - 2 = 2: slots 0 and 1 must hold the star and slot 2 must
        // not.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Slot(cell, k)->sprite == StarSprite(), k < 4 - stage) << k;
        ASSERT_TRUE(cell.screenshotImage->Enabled());
        ASSERT_TRUE(cell.screenshotImage->sprite);
        EXPECT_EQ(cell.screenshotImage->sprite->Texture()->Name(), engine::Format("stage_{0}_screenshot", stage));
        // The screenshot is one flat colour and PNG is lossless, so any pixel would do and the
        // match can be exact.
        EXPECT_EQ(cell.screenshotImage->sprite->Texture()->GetPixel(5, 5), STAGE_COLOURS[stage - 1]);
        // With a screenshot to show, the lock picture must have given way, not just lie behind it.
        EXPECT_EQ(cell.stageImage->sprite, nullptr);
    }
    // Index 3 is stage 4, the first one not cleared: it is open to play but has no screenshot, so
    // it shows the open lock.
    StageItemUIController& next = *cells[3];
    EXPECT_EQ(next.lockStatus(), StageItemUIController::LockStatus::Unlocked);
    EXPECT_FALSE(next.screenshotImage->Enabled());
    EXPECT_EQ(next.stageImage->sprite, SelectStageSprites::Get(SelectStageSprites::UNLOCK));
    for (size_t i = 4; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->lockStatus(), StageItemUIController::LockStatus::Locked) << i;
        EXPECT_EQ(cells[i]->stageImage->sprite, SelectStageSprites::Get(SelectStageSprites::LOCK)) << i;
    }
    // The level's own button shows its highest cleared stage.
    EXPECT_EQ(LevelItem(0)->levelStatus->sprite->Texture()->Name(), "stage_3_screenshot");
    // 3 + 2 + 1 stars earned, out of 10 stages with 3 stars each.
    EXPECT_EQ(LevelItem(0)->starCounter->Text(), "6/30");

    // Stage 4 plays; stage 5 is locked and shows its popup instead.
    cells[4]->gameObject()->GetComponent<engine::Button>()->Click();
    // Without this frame a wrongly requested scene load might not have happened yet, and the scene
    // check below would prove little.
    Frame();
    // A load would have replaced the screen: its popup and cells are read only while it stands.
    ASSERT_EQ(engine->ActiveScene().Name(), SELECTION_TEST_SCENE);
    EXPECT_TRUE(screens.stageSelection->lockStagePopup->ActiveSelf());
    // The popup is still open, but Click goes straight to the button instead of through a touch on
    // the screen.
    cells[3]->gameObject()->GetComponent<engine::Button>()->Click();
    Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), GAMEPLAY_SCENE);
    // The parameters are strings, and the level counts from 0 while the stage counts from 1.
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_LEVEL)), "0");
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_STAGE)), "4");
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_USER_DID_RETRY)), "0");
}

// Only stage 2 is marked. Stage 1 is cleared without a hint and stage 3 is not cleared, so both
// ways of having no bulb are covered.
TEST_F(SelectionSceneTest, AStageClearedWithAHintShowsABulb) {
    ClearStage(0, 1, 3, STAGE_COLOURS[0]);
    ClearStage(0, 2, 2, STAGE_COLOURS[1]);
    LevelManager::MarkClearedWithHint(2);
    Open();
    ShowLevels();
    ClickLevel(0);
    Frames(1.1f);
    const auto cells = Cells();
    ASSERT_GE(cells.size(), 3u);
    for (int stage = 1; stage <= 3; ++stage) {
        // The bulb object has to be there in all three cells; what differs is whether it is
        // active. A missing object therefore fails here rather than passing as a hidden one.
        engine::Transform* bulb = cells[static_cast<size_t>(stage - 1)]->transform().Find(
            std::string("Picture/") + StageItemUIControllerSettings::HINT_BULB);
        ASSERT_NE(bulb, nullptr) << stage;
        EXPECT_EQ(bulb->gameObject().ActiveSelf(), stage == 2) << stage;
    }
    EXPECT_EQ(LevelManager::StarAchieved(2, 0), 2) << "the stars stay as earned";
}

// Nothing is cleared beforehand, so the level at index 1 is still locked.
TEST_F(SelectionSceneTest, LockedLevelShowsItsPopupAndStaysOnTheLevelScreen) {
    Open();
    ShowLevels();
    EXPECT_EQ(LevelItem(1)->lockStatus(), LevelItemUIController::LockStatus::Locked);
    EXPECT_FALSE(LevelItem(1)->levelStatus->Enabled());
    ClickLevel(1);
    // Long enough for a wrongly started slide to show up, either as a running transition or as a
    // stage screen that has left its place at -1080.
    Frames(0.5f);
    EXPECT_TRUE(screens.levelSelection->lockedLevelPopup->ActiveSelf());
    EXPECT_FALSE(screens.toStageScreen->performingScreenTransition);
    EXPECT_EQ(screens.stageScreen->AnchoredPosition().x, -1080);
    // A refused click must not leave a chosen level behind in the settings.
    EXPECT_FALSE(engine::Settings::HasKey(Consts::KEY_SELECTED_LEVEL));
    // Its button closes it.
    screens.levelSelection->lockedLevelPopup->transform().Find("Panel/BtnClose")->gameObject().GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(screens.levelSelection->lockedLevelPopup->ActiveSelf());
}

// A screen in view stands at x = 0 and one put away at -1080, a full reference width to the left.
// Going back twice has to restore the places from before.
TEST_F(SelectionSceneTest, BackButtonsSlideEachScreenBack) {
    Open();
    ShowLevels();
    ClickLevel(0);
    Frames(1.1f);
    screens.stageBackButton->Click();
    Frames(1.1f);
    EXPECT_EQ(screens.levelScreen->AnchoredPosition().x, 0);
    EXPECT_EQ(screens.stageScreen->AnchoredPosition().x, -1080);
    screens.levelBackButton->Click();
    Frames(1.1f);
    EXPECT_EQ(screens.levelScreen->AnchoredPosition().x, -1080);
    // The title is a sibling of the level screen, so it is reached through their common parent.
    EXPECT_EQ(screens.levelScreen->transform().Parent()->Find("TitleScreen")->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0);
}

// Stages 1 and 2 are marked as solved without ClearStage, which would have stored good screenshots
// for them.
TEST_F(SelectionSceneTest, DamagedScreenshotsShowTheOpenLockWithOneWarningEach) {
    LevelManager::MarkStageAsSolved(0, 1, 3);
    LevelManager::MarkStageAsSolved(0, 2, 3);
    ClearStage(0, 3, 3, STAGE_COLOURS[2]);
    // Stage 1: not a PNG; stage 2: a PNG cut short; stage 3's is good; stage 4 has none.
    std::ofstream(Utils::ClearedStageScreenshotPath(1), std::ios::binary) << "not a png";
    auto png = FlatScreenshot(STAGE_COLOURS[0]).EncodePng();
    ASSERT_TRUE(png.Ok());
    // Half of the bytes still begin with a valid PNG signature, so this file fails later in the
    // reading than stage 1's text does. The stream is a temporary: it is closed at the end of the
    // statement, before the screens read the file.
    std::ofstream(Utils::ClearedStageScreenshotPath(2), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size() / 2));
    Open();
    ShowLevels();
    ClickLevel(0);
    Frames(1.1f);
    // This also checks that a failed read ends the loading state; otherwise the wait would run out
    // after ten seconds and fail.
    WaitForPictures();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10u);
    // Indexes 0, 1 and 3 are stages 1, 2 and 4.
    for (size_t i : {0u, 1u, 3u}) {
        EXPECT_FALSE(cells[i]->screenshotImage->Enabled()) << i;
        EXPECT_EQ(cells[i]->stageImage->sprite, SelectStageSprites::Get(SelectStageSprites::UNLOCK)) << i;
    }
    EXPECT_TRUE(cells[2]->screenshotImage->Enabled());
    // Exactly one: a warning repeated on later frames, or by a second read of the file, would
    // raise the count.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "stage_1_screenshot.png"), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "stage_2_screenshot.png"), 1u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 0u);
}

// A touch at a point of the 1080 × 1920 reference screen measured from its top-left corner.
void Tap(engine::Vec2 fromTopLeft) { engine::Input::InjectTap({fromTopLeft.x, 1920 - fromTopLeft.y}); }

// Unlike the tests that call Click, this one sends touches through the input, so what lies on top
// at a point decides who gets them.
TEST_F(SelectionSceneTest, TouchesReachTheButtonsThroughTheScreensAndADragScrollsTheList) {
    Open();
    Tap({540, 960});  // the title's levels button
    Frames(0.5f);
    Tap({240, 442});  // over level 1's card, half way in: the blocking panel takes the touch
    // With the 0.5 seconds above this makes 1.2, enough for the slide to settle and for a tap that
    // got through to show its effect.
    Frames(0.7f);
    EXPECT_EQ(screens.levelScreen->AnchoredPosition().x, 0);
    EXPECT_FALSE(screens.toStageScreen->performingScreenTransition);
    EXPECT_EQ(screens.stageScreen->AnchoredPosition().x, -1080);
    // The same height as before, now at the card's settled place.
    Tap({540, 442});
    Frames(1.1f);
    ASSERT_EQ(screens.stageScreen->AnchoredPosition().x, 0);

    auto* scroll = screens.stageScreen->transform().Find(SelectionScreenNames::SCROLL_VIEW)->gameObject().GetComponent<engine::ScrollRect>();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
    // Touches count y from the bottom edge, so 1200 from the top is 720 here.
    const engine::Vec2 from{540, 1920 - 1200.0f};
    engine::Input::InjectTouchBegan(0, from);
    Frame();
    // Ten steps of 30 units, one per frame, move the finger up by 300 in all, as a drag and not a
    // single jump.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectTouchMoved(0, from + engine::Vec2{0, 30.0f * static_cast<float>(i)});
        Frame();
    }
    engine::Input::InjectTouchEnded(0, from + engine::Vec2{0, 300});
    Frames(1);
    // 1 is the top of the list, so an upward drag must lower the value.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.5f);
    EXPECT_EQ(engine->ActiveScene().Name(), SELECTION_TEST_SCENE) << "a drag plays nothing";

    // The tap below aims at where stage 1's cell lies in an unscrolled list.
    scroll->SetVerticalNormalizedPosition(1);
    Frame();
    Tap({218, 526});  // stage 1's cell
    Frame();
    Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), GAMEPLAY_SCENE);
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_STAGE)), "1");
}

// Not run with the suite: writes the screens as a player sees them, for looking at.
//   test_scenes --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_WriteShots*'
// (folder: CHEESEPOT_SHOTS, default the temporary folder). With CHEESEPOT_STAGE_PICTURES naming a
// folder of gameplay captures "G.png", those stand in for the cleared stages' screenshots.
TEST_F(SelectionSceneTest, DISABLED_WriteShots) {
    // The fixture's constructor turns drawing off, and without it there would be no picture to
    // write.
    engine::Graphics::SetDrawingEnabled(true);
    const char* folder = std::getenv("CHEESEPOT_SHOTS");
    const std::filesystem::path out = folder ? folder : ::testing::TempDir();
    // A failed ASSERT leaves only this lambda, so the test is marked as failed but goes on to the
    // next shots.
    auto shot = [&](const std::string& name) {
        ASSERT_TRUE(engine::Graphics::Backend().FrameImage().WritePng(out / (name + ".png")).Ok());
    };
    // A fresh profile.
    Open();
    ShowLevels();
    shot("levels_fresh");
    ClickLevel(0);
    Frames(0.4f);
    shot("transition_mid");
    Frames(0.8f);
    WaitForPictures();
    // One more frame, so that the picture read last is drawn before the shot.
    Frame();
    shot("stages_fresh");
    screens.stageBackButton->Click();
    Frames(1.1f);
    ClickLevel(1);
    Frame();
    shot("levels_locked_popup");

    // Some stages cleared: all of level 0 with 2 stars, stages 1-4 of level 1.
    const engine::Pixel colours[] = {{239, 154, 154, 255}, {129, 199, 132, 255}, {100, 181, 246, 255},
                                     {255, 213, 79, 255},  {186, 104, 200, 255}};
    const char* pictures = std::getenv("CHEESEPOT_STAGE_PICTURES");
    // The flat screenshot is stored first and the capture copied over it. The error code is
    // ignored, so a stage without a capture file keeps its flat colour.
    auto clear = [&](int level, int stage, int stars, engine::Pixel colour) {
        ClearStage(level, stage, stars, colour);
        const int global = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(level, stage);
        const std::filesystem::path capture = pictures ? std::filesystem::path(pictures) / engine::Format("{0}.png", global) : "";
        std::error_code ec;
        if (pictures) std::filesystem::copy_file(capture, Utils::ClearedStageScreenshotPath(global), std::filesystem::copy_options::overwrite_existing, ec);
    };
    // Stage 10 gets 3 stars and the others 2, which makes 21 of 30. The colours wrap around: stage
    // 5 takes entry 0.
    for (int stage = 1; stage <= 10; ++stage) clear(0, stage, stage == 10 ? 3 : 2, colours[stage % 5]);
    // Stages 1 to 4 get 2, 3, 1 and 2 stars.
    for (int stage = 1; stage <= 4; ++stage) clear(1, stage, stage % 3 + 1, colours[(stage + 2) % 5]);
    // Loading the scene again builds the screens anew from the progress just stored.
    Open();
    ShowLevels();
    WaitForPictures();
    Frame();
    shot("levels_progress");
    ClickLevel(1);
    Frames(1.1f);
    WaitForPictures();
    Frame();
    shot("stages_progress");
    // Index 6 is stage 7. With stages 1 to 4 cleared, stage 5 is the next one open, so this one is
    // locked.
    Cells()[6]->gameObject()->GetComponent<engine::Button>()->Click();
    Frame();
    shot("stages_locked_popup");
}

}  // namespace
}  // namespace cheesepot::test
