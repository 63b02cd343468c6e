// The result screen as the gameplay scene holds it: out of the way until a clear, then the
// closing with the stage's title and stars, and its buttons bound to the next stage and retry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GamePlayFixture.h"
#include "engine/animation/Animator.h"
#include "engine/device/DesktopAdService.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIText.h"
#include "scenes/GamePlayHud.h"
#include "scenes/ResultScreen.h"
#include "screens/ClosingAnimationController.h"
#include "screens/GamePlayUIManager.h"
#include "screens/ResultUIManager.h"
#include "services/AdManager.h"
#include "stagedata/Utils.h"

namespace cheesepot::test {
namespace {

const std::string BUTTONS = std::string(ResultScreenNames::CANVAS) +
                            "/ClosingAnimation/UnderScreenCover/ButtonsContainer/";

// Whether the topmost UI element at a screen point belongs to the result screen.
bool ResultTakesTouchAt(engine::Vec2 screen) {
    engine::UIGraphic* hit = engine::UI::RaycastAll(screen);
    if (!hit) return false;
    const engine::Transform* t = &hit->transform();
    while (t->Parent()) t = t->Parent();
    return t->gameObject().Name() == ResultScreenNames::CANVAS;
}

class ResultScreenSceneTest : public GamePlayTest {
protected:
    ResultUIManager* Result() const { return engine.FindObjectOfType<ResultUIManager>(); }
    // Clears stage 1 as the end flow hands it over, and waits for the result to settle. The
    // stage's hint of a first start has been read (it stops the stage while it shows).
    void ShowResult(int stars) {
        ResultUIManager* result = Result();
        ASSERT_NE(result, nullptr);
        if (auto* hud = engine.FindObjectOfType<GamePlayUIManager>()) hud->DisableTutorialPopup();
        result->m_LevelIndex = 0;
        result->m_StageIndex = 1;
        result->SetUpStageTitle();
        result->BeginClosingAnimation(stars);
        const double end = engine.Time().time + 5;
        while (engine.Time().time < end) engine.Frame(FRAME);
        ASSERT_EQ(result->closingAnimationController->phase, ClosingAnimationController::AnimationState::COMPLETE);
    }
    // The banner's view, which the ad service keeps across scenes.
    engine::GameObject* BannerObject() {
        for (engine::GameObject* root : engine.PersistentScene().RootObjects())
            if (root->Name() == "Ad " + AdManager::Instance->BannerUnitId() && !root->IsDestroyed()) return root;
        return nullptr;
    }
    void Click(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Click();
    }
};

TEST_F(ResultScreenSceneTest, StaysOutOfTheWayUntilAClearThenShowsTheStageAndItsStars) {
    Load(1, /*retry=*/false);
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    for (float x = 5; x < w; x += w / 12)
        for (float y = 5; y < h; y += h / 20) ASSERT_FALSE(ResultTakesTouchAt({x, y})) << x << "," << y;
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "is not set"));

    ShowResult(2);
    ResultUIManager* result = Result();
    EXPECT_EQ(result->stageTitle->Text(), "チーズを切って\n鍋に落とそう");
    engine::GameObject* stars = result->closingAnimationController->starsContainer;
    for (int i = 1; i <= 3; ++i) {
        auto* filled = stars->transform().Find("Star_" + std::to_string(i) + "/Filled");
        ASSERT_NE(filled, nullptr);
        EXPECT_EQ(filled->gameObject().GetComponent<engine::Animator>()->Enabled(), i <= 2) << i;
    }
    // Now it owns the screen: the HUD's buttons are out of reach.
    EXPECT_TRUE(ResultTakesTouchAt({w / 2, h / 2}));
    EXPECT_TRUE(ResultTakesTouchAt({w - 20, h - 20}));
}

TEST_F(ResultScreenSceneTest, NextStageAndRetryLoadTheirStages) {
    struct Case {
        const char* button;
        const char* stage;
        const char* retry;
    };
    for (const Case& c : {Case{"BtnNextStage", "2", "0"}, Case{"BtnRetry", "1", "1"}}) {
        SCOPED_TRACE(c.button);
        Load(1, /*retry=*/false);
        ShowResult(3);
        Click(BUTTONS + c.button);
        const double end = engine.Time().time + 3;
        while (engine.Time().time < end && Result() && Result()->m_StageIndex == 1) engine.Frame(FRAME);
        EXPECT_EQ(engine.ActiveScene().Name(), GAMEPLAY_SCENE);
        EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_LEVEL)), "0");
        EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_SELECTED_STAGE)), c.stage);
        EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_USER_DID_RETRY)), c.retry);
    }
}

// On a review stage the prompt comes first; however the player answers it, the cleared-stage
// screenshot and the result screen follow, and the banner is gone as soon as the result begins.
// With the flag stored as the review button stores it, no prompt holds the flow up.
TEST_F(ResultScreenSceneTest, TheReviewPromptLeadsOnToTheScreenshotAndTheResult) {
    struct Case {
        const char* what;
        std::function<void(GamePlayUIManager&)> answer;  // none: reviewed before, no prompt
    } cases[] = {
        {"not fun", [](GamePlayUIManager& hud) { hud.BtnNotFunPressed(); }},
        {"fun, then review", [](GamePlayUIManager& hud) { hud.BtnGameFunPressed(); hud.BtnReviewPressed(); }},
        {"fun, then close", [](GamePlayUIManager& hud) { hud.BtnGameFunPressed(); hud.BtnCloseReviewPopupPressed(); }},
        {"reviewed before", nullptr},
    };
    engine::DesktopAdSettings instant;
    instant.timing = engine::AdLoadTiming::Frames;
    instant.loadFrames = 1;
    engine::DesktopAdService ads(instant);
    engine::AdService::Install(&ads);
    struct Uninstall {
        ~Uninstall() { engine::AdService::Install(nullptr); }
    } uninstall;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::DeleteAll();
        Load(1, /*retry=*/false);
        auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
        ASSERT_NE(hud, nullptr);
        if (!c.answer) hud->BtnReviewPressed();  // stores the flag as after an earlier review
        hud->DisableTutorialPopup();
        GameManager* game = Game();
        ASSERT_NE(game, nullptr);
        game->m_SelectedStage = 10;
        game->gameResult = GameResult::CLEARED;
        const auto screenshot = Utils::ClearedStageScreenshotPath(10);
        std::filesystem::remove(screenshot);
        game->StartCoroutine(game->GameCleared());
        for (int frame = 0; frame < 10; ++frame) engine.Frame(FRAME);
        EXPECT_EQ(hud->enjoyGamePopup->ActiveSelf(), c.answer != nullptr);
        if (c.answer) {
            for (int frame = 0; frame < 300; ++frame) engine.Frame(FRAME);
            EXPECT_FALSE(std::filesystem::exists(screenshot)) << "the prompt holds the flow";
            c.answer(*hud);
        }
        ResultUIManager* result = Result();
        ASSERT_NE(result, nullptr);
        using State = ClosingAnimationController::AnimationState;
        ASSERT_NE(AdManager::Instance, nullptr);
        auto* banner = BannerObject();
        ASSERT_NE(banner, nullptr);
        bool bannerSeenDuringClosing = false;
        for (int frame = 0; frame < 600 && result->closingAnimationController->phase != State::COMPLETE; ++frame) {
            engine.Frame(FRAME);
            if (result->closingAnimationController->phase != State::PREPARING && banner && banner->ActiveSelf())
                bannerSeenDuringClosing = true;
        }
        EXPECT_TRUE(std::filesystem::exists(screenshot));
        EXPECT_EQ(result->closingAnimationController->phase, State::COMPLETE);
        EXPECT_FALSE(bannerSeenDuringClosing);
        const bool reviewed = !c.answer || std::string(c.what) == "fun, then review";
        EXPECT_EQ(engine::Settings::GetInt(Consts::KEY_ALREADY_REVIEW, 0), reviewed ? 1 : 0);
    }
}

}  // namespace
}  // namespace cheesepot::test
