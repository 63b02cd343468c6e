/*
 * Checks the HUD of a stage by calling its methods directly and looking at the objects, settings
 * and events they leave behind. Score gains go to the board and also become pop-ups on the canvas,
 * placed by projecting a world point through the camera. The other tests cover the background
 * colour, the texts, the popups' visibility, the review prompt and the way home. Stored settings,
 * the link record and the review event outlive a single call, so tests that repeat cases in a loop
 * reset them between rounds. The last tests take references away and expect warnings while the
 * remaining work goes on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "HudFixture.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"

namespace cheesepot::test {
namespace {

using engine::GameObject;

class GamePlayUIManagerTest : public HudTest {
protected:
    // The canvas children made from a pop-up template, oldest first.
    std::vector<GameObject*> Popups() {
        std::vector<GameObject*> found;
        // The score controller is what marks a child as a pop-up. The tests rely on the templates
        // themselves not turning up here, since one gain must give exactly one entry.
        for (auto* child : canvas->transform().Children())
            if (child->gameObject().GetComponent<ScoreTextController>()) found.push_back(&child->gameObject());
        return found;
    }
};

TEST_F(GamePlayUIManagerTest, ScorePopupShowsTheGainAtThePotsPlaceOnScreen) {
    hud->SetUpScoreBoard({10, 30, 50}, 50);
    const engine::Vec3 pot{1.5f, -2.0f, 0};
    // The first number is the gain, which the pop-up shows; the second is the new total, which the
    // board takes.
    hud->UpdateScore(15, 15, pot);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetComponent<engine::UIText>()->Text(), "15kcal");
    // Under a screen-space canvas world units are pixels: the pop-up stands on the pot's screen point.
    const engine::Vec3 onScreen = camera->WorldToScreenPoint(pot);
    const engine::Vec3 at = popups[0]->transform().Position();
    EXPECT_NEAR(at.x, onScreen.x, 1e-3);
    EXPECT_NEAR(at.y, onScreen.y, 1e-3);
    EXPECT_EQ(popups[0]->transform().LocalEulerZ(), 0);
    EXPECT_EQ(board->CurrentScore(), 15);

    // No frame has run since the first pop-up, so that one is still there and the new one comes
    // second. The world origin projects to the middle of the screen.
    hud->ShowIngredientScoreUp({0, 0, 0});
    popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->GetComponent<engine::UIText>()->Text(), "カロリーUP!!");
    EXPECT_NEAR(popups[1]->transform().Position().x, SCREEN_WIDTH / 2.0f, 1e-3);
    EXPECT_NEAR(popups[1]->transform().Position().y, SCREEN_HEIGHT / 2.0f, 1e-3);

    // Two seconds in steps of 1/60 s are about 120 frames, enough for both pop-ups to finish and
    // remove themselves.
    eng.RunFor(2.0, 1.0f / 60);
    EXPECT_TRUE(Popups().empty()) << "pop-ups rise and go by themselves";
}

TEST_F(GamePlayUIManagerTest, PopupsOfOneMomentStackAndAPopupAtTheEdgeStaysOnScreen) {
    hud->SetUpScoreBoard({10, 30, 50}, 50);
    const engine::Vec3 pot{0, -2.0f, 0};
    hud->UpdateScore(7, 7, pot);
    // Same point and same moment as the call before, with the total now 7 + 7 = 14, so only the
    // stacking can keep the two texts apart.
    hud->UpdateScore(7, 14, pot);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 2u);
    auto* first = popups[0]->GetComponent<engine::RectTransform>();
    auto* second = popups[1]->GetComponent<engine::RectTransform>();
    // The distance must be at least one pop-up's height; which of the two lies higher is left
    // open.
    EXPECT_GE(std::fabs(first->AnchoredPosition().y - second->AnchoredPosition().y), first->Height())
        << "stacked, not on top of each other";
    // Removed at once, so that the two do not take part in placing the next pop-up.
    for (GameObject* p : popups) engine::DestroyImmediate(p);

    // At the screen's right edge the whole text stays on it.
    hud->ShowIngredientScoreUp({100, 0, 0});
    auto* bonus = Popups().back()->GetComponent<engine::RectTransform>();
    auto corners = bonus->GetWorldCorners();  // screen pixels under a screen-space canvas
    // World x = 100 projects far beyond the right edge, so the text has to be pushed back. Corner
    // 2 gives its right side and corner 0 its left, which shows that the push does not carry it
    // off the other edge. Half a pixel is allowed for rounding.
    EXPECT_LE(corners[2].x, SCREEN_WIDTH + 0.5f);
    EXPECT_GE(corners[0].x, -0.5f);
}

TEST_F(GamePlayUIManagerTest, PopupStandsOnItsPointWhateverTheTemplatesAnchors) {
    struct Case {
        engine::Vec2 anchor;
        engine::Vec3 world;
    };
    // The world origin maps to the canvas pivot, where a root template's own position also lies.
    const Case cases[] = {{{0.5f, 0.5f}, {0, 0, 0}}, {{0, 0}, {0, 0, 0}}, {{1, 1}, {0, 0, 0}}, {{0, 1}, {2, 3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << "," << c.anchor.y);
        // Set on the template before the gain, because the pop-up made from it takes over its
        // anchors. Minimum and maximum are equal, so the rectangle hangs on one point and does not
        // stretch.
        hud->scorePopupTemplate->GetComponent<engine::RectTransform>()->SetAnchors(c.anchor, c.anchor);
        hud->UpdateScore(1, 1, c.world);
        GameObject* popup = Popups().back();
        const engine::Vec3 onScreen = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(popup->transform().Position().x, onScreen.x, 0.5f);
        EXPECT_NEAR(popup->transform().Position().y, onScreen.y, 0.5f);
        // Without this the next case's pop-up would meet this one and could be stacked away from
        // its point.
        engine::DestroyImmediate(popup);
    }
}

TEST_F(GamePlayUIManagerTest, BackgroundTakesOnlyAStoredHtmlColour) {
    struct Case {
        const char* stored;  // nullptr: key absent
        engine::Color expected;
    };
    // Hex needs its leading #. In the short form each digit is doubled, so #F80 is FF 88 00, or
    // 255, 136, 0; a fourth pair is alpha, 80 being 128. Five digits, letters beyond F and words
    // that merely begin with a colour's name leave the old colour. DarkBlue is 0, 0, 160 here, not
    // the 139 of CSS.
    const Case cases[] = {
        {nullptr, BG_BEFORE},
        {"FFFFFF", BG_BEFORE},
        {"#40A4EE", engine::Color::FromBytes(0x40, 0xA4, 0xEE)},
        {"#F80", engine::Color::FromBytes(255, 136, 0)},
        {"#ff000080", engine::Color::FromBytes(255, 0, 0, 128)},
        {"red", engine::Color::FromBytes(255, 0, 0)},
        {"DarkBlue", engine::Color::FromBytes(0, 0, 160)},
        {"#12345", BG_BEFORE},
        {"#GGGGGG", BG_BEFORE},
        {"reddish", BG_BEFORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // Put back for each case; otherwise a rejected value would keep the colour of the case
        // before and the check could not tell.
        bg->color = BG_BEFORE;
        if (c.stored)
            engine::Settings::SetString(Consts::KEY_GAMEPLAY_BG_COLOR, c.stored);
        else
            engine::Settings::DeleteKey(Consts::KEY_GAMEPLAY_BG_COLOR);
        hud->SetUpGamePlayBg();
        EXPECT_EQ(bg->color, c.expected);
    }
}

TEST_F(GamePlayUIManagerTest, StageTextsAndCountdown) {
    // Four records separated by semicolons, which is where the 4 in "STAGE 3/4" comes from.
    m_scratch.Write("assets/Levels/LevelsData.json",
                    "{\"levelNumber\":1};{\"levelNumber\":2};{\"levelNumber\":3};{\"levelNumber\":4}");
    hud->UpdateStageNumber(3);
    EXPECT_EQ(hud->txtStageNumber->Text(), "3");
    EXPECT_EQ(hud->txtStageIndex->Text(), "STAGE 3/4");
    hud->SetUpOpenningText("チーズを切ろう");
    hud->SetUpStageTutorial("Swipe!");
    EXPECT_EQ(hud->txtGamePlayOpenning->Text(), "チーズを切ろう");
    EXPECT_EQ(hud->txtStageTutorial->Text(), "Swipe!");

    hud->ShowInactiveCountDown(4);
    EXPECT_TRUE(countdown->ActiveSelf());
    EXPECT_EQ(countdown->GetComponent<engine::UIText>()->Text(), "4");
    hud->HideInactiveCountdown();
    EXPECT_FALSE(countdown->ActiveSelf());
}

TEST_F(GamePlayUIManagerTest, EachControlShowsOrHidesItsPopup) {
    struct Case {
        const char* name;
        std::function<void()> act;
        GameObject* popup;
        bool shown;
    };
    // The order matters: the cases run on one HUD and each starts from what the earlier ones left.
    // DisableTutorialPopup, for instance, has something to hide only because the case before it
    // showed that popup, and BtnConfirmSkipPressed closes what BtnSkipPressed opened.
    const Case cases[] = {
        {"EnableOpenningUI", [&] { hud->EnableOpenningUI(); }, hud->openningUI, true},
        {"DisableOpenningUI", [&] { hud->DisableOpenningUI(); }, hud->openningUI, false},
        {"ShowFirstStageTutorialPopUp", [&] { hud->ShowFirstStageTutorialPopUp(); }, hud->specificStageTutorialPopup, true},
        {"DisableTutorialPopup", [&] { hud->DisableTutorialPopup(); }, hud->specificStageTutorialPopup, false},
        {"EnableTutorialPopup", [&] { hud->EnableTutorialPopup(); }, hud->specificStageTutorialPopup, true},
        {"BtnDismissPressed", [&] { hud->BtnDismissPressed(hud->specificStageTutorialPopup); }, hud->specificStageTutorialPopup, false},
        {"ShowTutorialPopUp", [&] { hud->ShowTutorialPopUp(); }, hud->tutorialPopup, true},
        {"BtnPausePressed", [&] { hud->BtnPausePressed(); }, hud->pausedPopup, true},
        {"BtnSkipPressed", [&] { hud->BtnSkipPressed(); }, hud->rewardedPopup, true},
        {"BtnConfirmSkipPressed", [&] { hud->BtnConfirmSkipPressed(); }, hud->rewardedPopup, false},
        {"ShowEnjoyGamePopup", [&] { hud->ShowEnjoyGamePopup(); }, hud->enjoyGamePopup, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(c.popup->ActiveSelf(), c.shown);
    }
}

TEST_F(GamePlayUIManagerTest, GameOverAndClearedHideTheCountdownAndShowTheEndPopup) {
    for (bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        // Popup hidden and countdown shown before each round, so that both checks see a change
        // made by this call. Winning and losing share the one popup.
        hud->gameOverPopup->SetActive(false);
        hud->ShowInactiveCountDown(2);
        cleared ? hud->ShowGameCleared() : hud->ShowGameOver();
        EXPECT_FALSE(countdown->ActiveSelf());
        EXPECT_TRUE(hud->gameOverPopup->ActiveSelf());
    }
}

TEST_F(GamePlayUIManagerTest, ReviewPromptPaths) {
    // Keeps a real browser from opening during the test, while the link is still counted and
    // remembered.
    engine::test::ScopedEnv noBrowser(engine::App::EnvironmentName(engine::LinkOpener::ENV_NO_BROWSER), "1");
    enum Control { FUN, NOT_FUN, REVIEW, CLOSE };
    struct Case {
        const char* name;
        std::vector<Control> presses;
        bool requestShown;
        // How often the completion event is raised: "fun" alone gives 0, because the request popup
        // is still waiting for an answer.
        int events;
        int storedFlag;
        int linksOpened;
    };
    const Case cases[] = {
        {"not fun", {NOT_FUN}, false, 1, 0, 0},
        {"fun", {FUN}, true, 0, 0, 0},
        {"fun, then review", {FUN, REVIEW}, false, 1, 1, 1},
        {"fun, then close", {FUN, CLOSE}, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag and the link record outlast a case, so both are cleared to make the counts
        // below belong to this case alone.
        engine::Settings::DeleteKey(Consts::KEY_ALREADY_REVIEW);
        engine::LinkOpener::ResetRecord();
        int events = 0;
        // -1 stands for an event that never came, which a recorded 0 could not be told from.
        int linksAtRaise = -1, flagAtRaise = -1;
        auto id = GamePlayUIManager::ReviewProcessCompleteDelegate.Add([&] {
            ++events;
            linksAtRaise = engine::LinkOpener::OpenedCount();
            flagAtRaise = engine::Settings::GetInt(Consts::KEY_ALREADY_REVIEW, 0);
        });
        hud->ShowEnjoyGamePopup();
        for (Control press : c.presses) {
            switch (press) {
                case FUN: hud->BtnGameFunPressed(); break;
                case NOT_FUN: hud->BtnNotFunPressed(); break;
                case REVIEW: hud->BtnReviewPressed(); break;
                case CLOSE: hud->BtnCloseReviewPopupPressed(); break;
            }
        }
        // The delegate is shared by the whole class and the handler refers to variables of this
        // round, so it must be gone before the round ends.
        GamePlayUIManager::ReviewProcessCompleteDelegate.Remove(id);
        EXPECT_FALSE(hud->enjoyGamePopup->ActiveSelf());
        EXPECT_EQ(hud->requestReviewPopup->ActiveSelf(), c.requestShown);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(engine::Settings::GetInt(Consts::KEY_ALREADY_REVIEW, 0), c.storedFlag);
        EXPECT_EQ(engine::LinkOpener::OpenedCount(), c.linksOpened);
        // Only the review path opens a link. The values caught inside the handler prove the order:
        // one link already open, the flag still 0, and the stored 1 seen above written afterwards.
        if (c.linksOpened) {
            EXPECT_EQ(engine::LinkOpener::LastOpened(), Consts::REVIEW_URL());
            EXPECT_EQ(linksAtRaise, 1) << "the link opens before the event";
            EXPECT_EQ(flagAtRaise, 0) << "the flag is stored after the event";
        }
        // The "fun" case ends with this popup open; the next case must not inherit it.
        hud->requestReviewPopup->SetActive(false);
    }
}

TEST_F(GamePlayUIManagerTest, HomeLoadsTopSceneAndKeepsTheSceneParameters) {
    bool built = false;
    eng.RegisterScene("TopScene", [&](engine::Scene&) { built = true; });
    // Set before the load and read after it, to show that going home does not clear the
    // parameters.
    SceneManagerWithParameters::SetParam(std::string(Consts::KEY_SELECTED_STAGE), "7");
    // Presses the button from inside a frame's update, as a real press would come, so that the
    // scene change is asked for while the scene is running.
    struct Presser : engine::BehaviourOf<Presser> {
        GamePlayUIManager* hud = nullptr;
        void Update(float) override {
            // The pointer is emptied before the call, so a further update cannot press a second
            // time.
            if (hud) std::exchange(hud, nullptr)->BtnHomePressed();
        }
    };
    Scene().CreateGameObject("presser")->AddComponent<Presser>()->hud = hud;
    eng.Frame(1.0f / 60);  // starts the presser
    eng.Frame(1.0f / 60);  // it presses; the load happens at the end of the frame
    EXPECT_TRUE(built);
    EXPECT_EQ(eng.ActiveScene().Name(), "TopScene");
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_STAGE)), "7");
}

TEST_F(GamePlayUIManagerTest, UnwiredHudLogsWhatIsMissingAndGoesOn) {
    engine::test::ScopedEnv noBrowser(engine::App::EnvironmentName(engine::LinkOpener::ENV_NO_BROWSER), "1");
    auto* bare = Scene().CreateGameObject("bare HUD")->AddComponent<GamePlayUIManager>();
    // A valid colour gives SetUpGamePlayBg something to apply, so that the missing bg is noticed.
    engine::Settings::SetString(Consts::KEY_GAMEPLAY_BG_COLOR, "#102030");
    int events = 0;
    GamePlayUIManager::ReviewProcessCompleteDelegate.Add([&] { ++events; });
    bare->UpdateStageNumber(1);
    bare->SetUpOpenningText("x");
    bare->SetUpStageTutorial("x");
    bare->SetUpGamePlayBg();
    bare->SetUpScoreBoard({10}, 10);
    bare->EnableOpenningUI();
    bare->ShowFirstStageTutorialPopUp();
    bare->UpdateScore(5, 5, {0, 0, 0});
    bare->ShowIngredientScoreUp({0, 0, 0});
    bare->ShowInactiveCountDown(3);
    bare->ShowGameOver();
    bare->ShowEnjoyGamePopup();
    bare->BtnPausePressed();
    // A null popup must be accepted as well.
    bare->BtnDismissPressed(nullptr);
    bare->BtnGameFunPressed();
    bare->BtnReviewPressed();
    eng.Frame(1.0f / 60);
    // Of the presses above only BtnReviewPressed completes the review; BtnGameFunPressed just asks
    // for it. Hence one event, and the flag is stored even though the popups are missing.
    EXPECT_EQ(events, 1) << "the review path still completes";
    EXPECT_EQ(engine::Settings::GetInt(Consts::KEY_ALREADY_REVIEW, 0), 1);
    // Each name must appear in a warning of the form "GamePlayUIManager: bg is not set"; renaming
    // a field means changing its text here too.
    for (const char* field : {"txtStageIndex", "bg", "scoreBoardController", "scorePopupTemplate", "bonusPopupTemplate",
                              "inactiveCountDown", "gameOverPopup", "requestReviewPopup"})
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, std::string("GamePlayUIManager: ") + field + " is not set"))
            << field;
}

TEST_F(GamePlayUIManagerTest, PopupWithoutCameraIsSkipped) {
    // Without a camera the world point cannot be turned into a screen point, so no pop-up is made.
    // The board needs no place on screen and still goes to 15.
    hud->mainCamera = nullptr;
    hud->SetUpScoreBoard({10, 30, 50}, 50);
    hud->UpdateScore(15, 15, {0, 0, 0});
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(board->CurrentScore(), 15) << "the board still counts the gain";
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "mainCamera is not set"));
}

}  // namespace
}  // namespace cheesepot::test
