// The title scene as the game builds it: every button clicks, a swipe across the whole screen
// starts stage 1 once, and the back key pauses and resumes a stage.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "menus/InfoWebView.h"
#include "menus/TopSceneController.h"
#include "menus/TopSceneUIManager.h"
#include "GamePlayFixture.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SelectionScreens.h"
#include "scenes/TopScene.h"
#include "screens/ScreenTransitionController.h"
#include "screens/GamePlayUIManager.h"
#include "services/SoundManager.h"
#include "stagedata/Consts.h"
#include "support/Keys.h"

namespace cheesepot::test {
namespace {

class TopSceneTest : public GamePlayTest {
protected:
    TopSceneTest() {
        engine.RegisterScene(GAMEPLAY_SCENE, [this](engine::Scene& scene) {
            ++gameplayLoads;
            BuildGamePlayScene(scene);
        });
    }
    void LoadTitle() {
        engine.LoadScene(TOP_SCENE);
        engine.Frame(FRAME);
        engine.Frame(FRAME);
    }
    void PressBackKey() { test_support::PressKey(engine, engine::Key::Escape, FRAME); }
    int gameplayLoads = 0;
};

// The language button switches the title at once, without leaving it, and the choice is kept.
TEST_F(TopSceneTest, TheLanguageButtonSwitchesTheTitleAtOnceAndKeepsTheChoice) {
    auto prompt = [&] {
        for (engine::UIText* text : engine.FindObjectsOfType<engine::UIText>())
            if (text->transform().Parent() && text->transform().Parent()->gameObject().Name() == "TapToStartBtn")
                return text->Text();
        return std::string("(none)");
    };
    auto press = [&](const char* name) {
        engine::GameObject* button = engine.Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<engine::Button>()->Click();
        engine.Frame(FRAME);
        engine.Frame(FRAME);
    };
    LoadTitle();
    EXPECT_EQ(prompt(), "スワイプしてチーズを切ろう！");
    press("BtnEnglish");
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
    EXPECT_EQ(engine::Translation::Current(), engine::Language::English);
    EXPECT_EQ(prompt(), "Swipe to cut the cheese!");
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_LANGUAGE), "en");
    press("BtnJapanese");
    EXPECT_EQ(prompt(), "スワイプしてチーズを切ろう！");
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_LANGUAGE), "ja");
}

// Every button of the title and of its popups plays the click before its own action.
TEST_F(TopSceneTest, EveryButtonPlaysTheButtonSound) {
    LoadTitle();
    auto* ui = engine.FindObjectOfType<TopSceneUIManager>();
    ASSERT_NE(ui, nullptr);
    auto showEverything = [&] {
        for (engine::GameObject* popup : {ui->panelInfo, ui->panelConfirmQuit, ui->ownAdsPopup}) popup->SetActive(true);
    };
    showEverything();
    std::vector<engine::Button*> buttons = engine.FindObjectsOfType<engine::Button>();
    ASSERT_GE(buttons.size(), 12u) << "the title's, the panels' and the cross-promotion cells'";
    std::set<std::string> names;
    for (engine::Button* button : buttons) {
        const std::string name = button->gameObject()->Name();
        names.insert(name);
        if (name == "BtnConfirmQuit") continue;  // it ends the run
        if (name == "BtnCreateStage" || name == "BtnCreate") continue;  // they open the editor, below
        if (name == "BtnEnglish") continue;      // it builds the title again (below)
        showEverything();
        const int before = SoundManager::Instance->button->simultaneousPlayCount;
        button->Click();
        EXPECT_EQ(SoundManager::Instance->button->simultaneousPlayCount, before + 1) << name;
        engine.RunFor(1.0);  // the click's place is free again
    }
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE) << "the title's and the levels' buttons change screens, not scenes";
    // The stage cells exist once a level has been chosen.
    int cells = 0;
    for (engine::Button* button : engine.FindObjectsOfType<engine::Button>()) {
        if (names.count(button->gameObject()->Name())) continue;
        ++cells;
        const int before = SoundManager::Instance->button->simultaneousPlayCount;
        button->Click();
        EXPECT_EQ(SoundManager::Instance->button->simultaneousPlayCount, before + 1) << button->gameObject()->Name();
        engine.RunFor(1.0);
        if (engine.ActiveScene().Name() != TOP_SCENE) break;  // an open stage's cell loads it
    }
    EXPECT_GT(cells, 0) << "the level buttons fill the stage screen";
    for (const char* name : {"BtnSound", "BtnInfo", "BtnTwitter", "BtnOwnAds", "BtnLevels", "TapToStartBtn",
                             "BtnCloseInfo", "BtnCancelQuit", "BtnConfirmQuit", "BtnDismiss", "Level1", "Level6",
                             "BtnCreateStage"})
        EXPECT_TRUE(names.count(name)) << name;
    if (engine.ActiveScene().Name() != TOP_SCENE) return;
    auto* create = engine.Find("BtnCreateStage")->GetComponent<engine::Button>();
    const int before = SoundManager::Instance->button->simultaneousPlayCount;
    create->Click();
    EXPECT_EQ(SoundManager::Instance->button->simultaneousPlayCount, before + 1);
    engine.RunFor(0.5);
    EXPECT_EQ(engine.ActiveScene().Name(), STAGE_EDITOR_SCENE) << "a new stage of the player's in the editor";
}

// Without a web engine (headless) the information panel opens with its own text in the page's
// place, and closes again.
TEST_F(TopSceneTest, TheInformationPanelShowsItsOwnTextWhereNoPageCanShow) {
    LoadTitle();
    auto* ui = engine.FindObjectOfType<TopSceneUIManager>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->webView->GetComponent<InfoWebView>(), nullptr);
    engine::Transform* card = ui->panelInfo->transform().Find("Panel/PageCard/Text");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->gameObject().ActiveSelf()) << "hidden while a page may show";
    ui->BtnInfoPressed();
    engine.Frame(FRAME);
    ASSERT_TRUE(ui->panelInfo->ActiveInHierarchy());
    EXPECT_TRUE(card->gameObject().ActiveInHierarchy()) << "the panel's own text stands in for the page";
    ui->BtnCloseInfoPressed();
    engine.Frame(FRAME);
    EXPECT_FALSE(ui->panelInfo->ActiveInHierarchy());
}

// A swipe over the whole screen, and another right after it, cut the button once and start
// stage 1 of level 0 once.
TEST_F(TopSceneTest, AFastSwipeOverTheWholeScreenStartsStageOneOnce) {
    LoadTitle();
    EXPECT_EQ(SoundManager::Instance->MusicState(), SoundManager::PlayingState::Playing) << "the title music";
    auto* swipe = engine.FindObjectOfType<engine::SwipeController>();
    ASSERT_NE(swipe, nullptr);
    EXPECT_TRUE(swipe->Swipe({-3, -5}, {3, 5}));
    EXPECT_TRUE(swipe->Swipe({-3, 1.3f}, {3, 1.2f}));
    engine.Frame(FRAME);
    EXPECT_TRUE(swipe->Swipe({3, 5}, {-3, -5}));
    engine.RunFor(4, FRAME, [&] { return engine.ActiveScene().Name() == GAMEPLAY_SCENE; });
    ASSERT_EQ(engine.ActiveScene().Name(), GAMEPLAY_SCENE);
    engine.Frame(FRAME);
    engine.RunFor(1);
    EXPECT_EQ(gameplayLoads, 1);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->gameResult, GameResult::PLAYING);
    EXPECT_TRUE(engine::Log::Contains("Slice to start stage: (0, 1)"));
}

// The back key closes a selection screen's popup or goes back one screen, and asks to quit only
// on the title.
TEST_F(TopSceneTest, OnTheSelectionScreensTheBackKeyGoesBackOneScreen) {
    LoadTitle();
    auto* ui = engine.FindObjectOfType<TopSceneUIManager>();
    ASSERT_NE(ui, nullptr);
    auto screen = [&](const char* name) {
        engine::GameObject* found = engine.Find(name);
        return found ? found->GetComponent<engine::RectTransform>() : nullptr;
    };
    engine::RectTransform* title = ui->titleScreen;
    engine::RectTransform* levels = screen(SelectionScreenNames::LEVEL_SCREEN);
    engine::RectTransform* stages = screen(SelectionScreenNames::STAGE_SCREEN);
    ASSERT_TRUE(title && levels && stages);
    auto onDisplay = [](engine::RectTransform* r) { return ScreenTransitionController::IsOnDisplay(r); };

    engine.Find("BtnLevels")->GetComponent<engine::Button>()->Click();
    engine.RunFor(1.5);
    ASSERT_TRUE(onDisplay(levels));
    // A locked level's popup is closed first, and the screen stays.
    engine.Find("Level2")->GetComponent<engine::Button>()->Click();
    engine::GameObject* popup = engine.Find(SelectionScreenNames::LOCKED_LEVEL_POPUP);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->ActiveSelf());
    PressBackKey();
    engine.RunFor(1.5);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_TRUE(onDisplay(levels)) << "the popup closed, the level screen stays";
    engine.Find("Level1")->GetComponent<engine::Button>()->Click();
    engine.RunFor(1.5);
    ASSERT_TRUE(onDisplay(stages));

    PressBackKey();
    engine.RunFor(1.5);
    EXPECT_TRUE(onDisplay(levels)) << "stages -> levels";
    PressBackKey();
    engine.RunFor(1.5);
    EXPECT_TRUE(onDisplay(title)) << "levels -> title";
    EXPECT_FALSE(ui->panelConfirmQuit->ActiveSelf()) << "no quit question on the way back";
    PressBackKey();
    EXPECT_TRUE(ui->panelConfirmQuit->ActiveSelf());
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
}

TEST_F(TopSceneTest, InAStageTheBackKeyPausesAndAgainResumes) {
    Load(1);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_NE(hud, nullptr);
    hud->DisableTutorialPopup();
    PressBackKey();
    EXPECT_TRUE(hud->pausedPopup->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0);
    PressBackKey();
    EXPECT_FALSE(hud->pausedPopup->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    // Over another popup, or once the stage has its result, the key does nothing.
    hud->ShowTutorialPopUp();
    PressBackKey();
    EXPECT_FALSE(hud->pausedPopup->ActiveSelf());
    hud->BtnDismissPressed(hud->tutorialPopup);
    Game()->gameResult = GameResult::CLEARED;
    PressBackKey();
    EXPECT_FALSE(hud->pausedPopup->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace cheesepot::test
