// The level and stage selection behaviours: lock states, star counters and slots, stage numbers,
// the pictures of levels and cells, the locked popups and the scroll position.
#include <gtest/gtest.h>

#include "SelectionScreenFixture.h"
#include "engine/platform/Settings.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot::test {
namespace {

using Lock = LevelItemUIController::LockStatus;

// Solves every stage from firstStage to lastStage, both included, with the same number of stars,
// so stages 1 to 10 with 2 each give a level 20. Levels count from 0 and stages from 1.
void Stars(int level, int firstStage, int lastStage, int stars) {
    for (int stage = firstStage; stage <= lastStage; ++stage) LevelManager::MarkStageAsSolved(level, stage, stars);
}

TEST_F(SelectionScreenTest, LevelButtonsShowLockStarsAndTheHighestStoredScreenshot) {
    Stars(0, 1, 10, 2);  // 20 stars: level 1 opens
    Stars(1, 1, 6, 2);   // 12 stars
    // Ten stages a level make the global index level * 10 + stage, so these two are stored as 13
    // and 17, and level 1 has to show 17.
    StoreScreenshot(LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(1, 3), {200, 0, 0, 255});
    StoreScreenshot(LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(1, 7), {0, 200, 0, 255});
    Build();
    // The pictures are read while frames go by, so the sprites can be checked only after this
    // wait.
    WaitForPictures();

    // Level 0: unlocked, nothing stored, keeps the scene's picture.
    EXPECT_EQ(Item(0)->lockStatus(), Lock::Unlocked);
    EXPECT_TRUE(Item(0)->levelStatus->Enabled());
    EXPECT_FALSE(Item(0)->lockedShade->ActiveSelf());
    EXPECT_EQ(Item(0)->levelStatus->sprite, scenePicture);
    // The second number is the level's full count, 10 stages * 3 stars.
    EXPECT_EQ(Item(0)->starCounter->Text(), "20/30");
    // Level 1: stage 7's square.
    EXPECT_EQ(Item(1)->lockStatus(), Lock::Unlocked);
    ASSERT_TRUE(Item(1)->levelStatus->sprite->Texture());
    EXPECT_EQ(Item(1)->levelStatus->sprite->Texture()->Name(), "stage_17_screenshot");
    EXPECT_EQ(Item(1)->levelStatus->sprite->Pivot(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(Item(1)->starCounter->Text(), "12/30");
    // Level 2 has 12 stars over level 1: still locked, its picture hidden.
    EXPECT_EQ(Item(2)->lockStatus(), Lock::Locked);
    EXPECT_FALSE(Item(2)->levelStatus->Enabled());
    EXPECT_TRUE(Item(2)->lockedShade->ActiveSelf()) << "a locked card is greyed";
    EXPECT_EQ(Item(2)->starCounter->Text(), "0/30");
}

TEST_F(SelectionScreenTest, ChoosingALockedLevelShowsThePopupOnly) {
    Build();
    levels->SelectLevel(1);
    // Frames pass before the checks so that a slide begun by mistake would have moved the stage
    // screen away from -1080 by now.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(lockedLevelPopup->ActiveSelf());
    EXPECT_FALSE(transition->performingScreenTransition);
    EXPECT_FLOAT_EQ(stageScreen->AnchoredPosition().x, -1080);
    EXPECT_FALSE(engine::Settings::HasKey(Consts::KEY_SELECTED_LEVEL));
    EXPECT_TRUE(Cells().empty());
    levels->HideLockedLevelPopup();
    EXPECT_FALSE(lockedLevelPopup->ActiveSelf());
}

TEST_F(SelectionScreenTest, ChoosingALevelSlidesTheStageScreenInAndFillsIt) {
    Stars(0, 1, 10, 2);
    Build();
    // No frame runs between this call and the checks: storing the choice, colouring the background
    // and picking the frame all have to happen within SelectLevel.
    levels->SelectLevel(1);
    EXPECT_TRUE(transition->performingScreenTransition);
    EXPECT_EQ(engine::Settings::GetInt(Consts::KEY_SELECTED_LEVEL, -1), 1);
    EXPECT_EQ(stages->m_SelectedLevel, 1);
    EXPECT_EQ(stages->background->color, LevelManager::LevelBackgroundColor(1));
    ASSERT_TRUE(stages->frame->sprite);
    EXPECT_EQ(stages->frame->sprite, SelectStageSprites::Get("Sprites/3_selectstage/img_stage_frame_2"));
    // Had the lookup failed, both sides of the comparison above could be the same missing sprite,
    // so that case is ruled out here.
    EXPECT_NE(stages->frame->sprite, engine::Sprite::Missing());
}

TEST_F(SelectionScreenTest, StarSlotsFillFromTheFirstAndTheRestKeepTheirLook) {
    LevelManager::MarkStageAsSolved(0, 1, 2);
    LevelManager::MarkStageAsSolved(0, 2, 3);
    Build();
    OpenLevel(0);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10u);
    const engine::SpritePtr star = SelectStageSprites::Get(SelectStageSprites::STAR);
    struct Case {
        int cell;
        std::vector<bool> filled;
    };
    // Cell 0 belongs to stage 1, whose 2 stars fill slots 0 and 1. Stage 2 with 3 stars fills all
    // its slots, and the unsolved stage 3 leaves every slot at emptyStar.
    for (const Case& c : {Case{0, {true, true, false}}, Case{1, {true, true, true}}, Case{2, {false, false, false}}}) {
        for (int k = 0; k < 3; ++k) {
            const auto& sprite = cells[static_cast<size_t>(c.cell)]->stars[static_cast<size_t>(k)]->GetComponent<engine::UIImage>()->sprite;
            EXPECT_EQ(sprite, c.filled[static_cast<size_t>(k)] ? star : emptyStar) << c.cell << " " << k;
        }
    }
    EXPECT_EQ(cells[0]->StarAchieved(), 2);
}

TEST_F(SelectionScreenTest, AnotherLevelReplacesTheCellsWithGlobalNumbers) {
    Stars(0, 1, 10, 3);
    LevelManager::MarkStageAsSolved(1, 1, 1);
    Build();
    OpenLevel(0);
    ASSERT_EQ(Cells().size(), 10u);
    EXPECT_EQ(Cells()[9]->txtStageNumber->Text(), "STAGE 10");
    OpenLevel(1);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        // The label goes on counting across levels, 11 to 20 here, while StageIndex starts again
        // at 1.
        EXPECT_EQ(cells[static_cast<size_t>(i)]->txtStageNumber->Text(), engine::Format("STAGE {0}", 11 + i));
        EXPECT_EQ(cells[static_cast<size_t>(i)]->levelIndex, 1);
        EXPECT_EQ(cells[static_cast<size_t>(i)]->StageIndex(), i + 1);
    }
    // Stage 1 cleared, stage 2 after it open, stage 3 locked.
    EXPECT_EQ(cells[1]->lockStatus(), Lock::Unlocked);
    EXPECT_EQ(cells[2]->lockStatus(), Lock::Locked);
    Frame();  // the old cells are gone at the end of the frame they were replaced in
    // Counts the children of the content, where the cells of level 0 left behind would bring the
    // number to 20.
    EXPECT_EQ(scroll->Content()->transform().Children().size(), 10u);
}

TEST_F(SelectionScreenTest, CellPicturesAreTheLockTheOpenLockOrTheScreenshot) {
    // One solved stage gives all three kinds of cell: stage 1 cleared, stage 2 opened by it, stage
    // 3 still locked.
    LevelManager::MarkStageAsSolved(0, 1, 1);
    StoreScreenshot(1, {1, 2, 3, 255});
    Build();
    OpenLevel(0);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10u);
    // Cleared with a screenshot: the screenshot and no stage picture.
    EXPECT_TRUE(cells[0]->screenshotImage->Enabled());
    EXPECT_EQ(cells[0]->screenshotImage->sprite->Texture()->GetPixel(0, 0), (engine::Pixel{1, 2, 3, 255}));
    EXPECT_EQ(cells[0]->stageImage->sprite, nullptr);
    // Open without a screenshot: the open lock.
    EXPECT_FALSE(cells[1]->screenshotImage->Enabled());
    EXPECT_EQ(cells[1]->stageImage->sprite, SelectStageSprites::Get(SelectStageSprites::UNLOCK));
    // Locked: the lock.
    EXPECT_FALSE(cells[2]->screenshotImage->Enabled());
    EXPECT_EQ(cells[2]->stageImage->sprite, SelectStageSprites::Get(SelectStageSprites::LOCK));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 0u);
}

TEST_F(SelectionScreenTest, CellsReplacedWhileReadingTheirScreenshotsLeaveOnlyTheNewLevel) {
    Stars(0, 1, 10, 2);
    // Every stage of level 0 gets a screenshot, so there are ten reads that may finish after their
    // cells are gone.
    for (int stage = 1; stage <= 10; ++stage) StoreScreenshot(stage);
    LevelManager::MarkStageAsSolved(1, 1, 3);
    StoreScreenshot(11, {9, 9, 9, 255});
    Build();
    levels->SelectLevel(0);
    Frame();  // the reads of level 0 have started
    levels->SelectLevel(1);
    WaitForPictures();
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0]->txtStageNumber->Text(), "STAGE 11");
    EXPECT_EQ(cells[0]->screenshotImage->sprite->Texture()->GetPixel(0, 0), (engine::Pixel{9, 9, 9, 255}));
    // Stage 12 has no screenshot, but stage 2 of level 0, in the same place in the list, had one.
    // A late read put into the cell by position would show up here.
    EXPECT_FALSE(cells[1]->screenshotImage->Enabled());
}

TEST_F(SelectionScreenTest, ChoosingALockedStageShowsThePopupAndLoadsNothing) {
    bool loaded = false;
    // The scene's setup just records that it ran, so a load is noticed without playing anything.
    engine.RegisterScene(GAMEPLAY_SCENE, [&](engine::Scene&) { loaded = true; });
    Build();
    OpenLevel(0);
    const std::string screen = engine.ActiveScene().Name();
    stages->SelectStage(2);
    Frame();
    // A load would have replaced the screen and its popup: nothing of it may be read then.
    ASSERT_FALSE(loaded);
    ASSERT_EQ(engine.ActiveScene().Name(), screen);
    EXPECT_TRUE(lockStagePopup->ActiveSelf());
    stages->HideLockedStagePopup();
    EXPECT_FALSE(lockStagePopup->ActiveSelf());
    // The first stage is open, so its click has to load the scene. This also proves that loaded
    // would have been set above had the locked choice got through.
    Cells()[0]->gameObject()->GetComponent<engine::Button>()->Click();
    Frame();
    EXPECT_TRUE(loaded);
}

TEST_F(SelectionScreenTest, TheListStartsAtTheTopAndItsContentFitsTheCells) {
    Build();
    OpenLevel(0);
    // Four rows of (1080 / 3) + 100.
    EXPECT_NEAR(scroll->Content()->SizeDelta().y, 4 * (1080.0f / 3 + 100), 0.01f);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Scrollview finalSize: "));
    // Position 0 is the bottom of the list and 1 the top. Scrolling down first makes the second
    // OpenLevel prove that it resets the list.
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    OpenLevel(0);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(SelectionScreenTest, WithoutAScrollViewTheCellsAreNotMade) {
    Build(/*withScrollView=*/false);
    // Without a scroll view the choice has to end in a logged error, and both the call and the
    // frame after it must still get through.
    levels->SelectLevel(0);
    Frame();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "You must assign parent scrollview for stage item first"));
}

}  // namespace
}  // namespace cheesepot::test
