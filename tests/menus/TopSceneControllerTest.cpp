// The start button and the start of the game on a minimal title scene: the cut's conditions and
// effects, the rise, the slide down and the stage it starts, and the app-services check.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/AppServices.h"
#include "engine/device/DesktopAppServices.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/slicing/Sliceable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "menus/TopSceneController.h"
#include "menus/TopSceneUIManager.h"
#include "screens/MoveTo.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "services/SoundManagerSetup.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

using namespace cheesepot;
using engine::Vec2;

namespace {

constexpr float FRAME = 1.0f / 60;
// Length of both Away clips. The cut test expects the raised half to move from y 1.25 to 13.25, 12
// units, in this time, which makes 24 units a second; a change here changes the speed and the
// frame counts that test relies on.
constexpr float AWAY_SECONDS = 0.5f;

// Each title load runs Build again and overwrites the object pointers below, so a test can load
// the title several times and still look at the objects of the latest one. The gameplay scene is
// only a stub that counts its loads, which lets a test tell one start from two.
class TopSceneControllerTest : public ::testing::Test {
protected:
    // Only registers the two scenes; nothing is loaded until a test calls LoadTitle or loads a
    // stage itself.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Audio::UseSilent();
        // A portrait view: with the camera's orthographicSize of 5 it is 10 world units high and
        // 10 * 108 / 192 = 5.625 wide.
        engine::Graphics::UseHeadless(108, 192);
        eng.RegisterScene(GAMEPLAY_SCENE, [this](engine::Scene& s) {
            ++gameplayLoads;
            s.CreateGameObject("stage");
        });
        eng.RegisterScene(TOP_SCENE, [this](engine::Scene& s) { Build(s); });
    }

    // Runs inside each load of the title. It sets all references on the controller before the
    // first frame, since the set-up that runs in that frame may already read them.
    void Build(engine::Scene& scene) {
        auto* cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        cameraObject->transform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;
        // CutPlays reads SoundManager::Instance without a check, so the title scene has to bring
        // its own sound manager.
        CreateSoundManager(scene);

        start = scene.CreateGameObject("BtnStart");
        start->transform().SetPosition({0, 1, 0});
        // The outline is in the button's own space. With the button at (0, 1) it covers x -1 to 1
        // and y 0.5 to 1.5 in the world, the numbers that the swipes in the tests are chosen
        // against.
        start->AddComponent<engine::Sliceable>()->SetOutline({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}});
        half = scene.CreateGameObject("TopHalf");
        // 1.25 is the middle of the button's upper half, which reaches from y 1 to 1.5. The half
        // starts inactive because the cut is what shows it.
        half->transform().SetPosition({0, 1.25f, 0});
        half->SetActive(false);
        hand = scene.CreateGameObject("Hand");
        smoke = scene.CreateGameObject("Smoke");
        pot = scene.CreateGameObject("Hotpot");
        pot->transform().SetPosition({0.5f, -2, 0});

        engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "Canvas");
        // Makes a panel whose animator holds the one clip but is switched off, so a test can see
        // the cut switch it on. The clip's length is what the expected rise speed is worked out
        // from.
        auto away = [&](const char* name) {
            engine::GameObject* container = engine::UI::CreateElement(scene, name, &canvas->transform());
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->name = "Away";
            clip->length = AWAY_SECONDS;
            auto* animator = container->AddComponent<engine::Animator>();
            animator->clips.push_back(clip);
            animator->SetEnabled(false);
            return container;
        };
        topUIs = away("TopUIs");
        leftUIs = away("LeftUIs");
        video = engine::UI::CreateElement(scene, "Video", &canvas->transform());
        // The height of 40 is what the slide test expects the panel to move down by.
        video->GetComponent<engine::RectTransform>()->SetSizeDelta({100, 40});
        video->AddComponent<engine::RawImage>()->SetEnabled(false);

        ui = scene.CreateGameObject("UI")->AddComponent<TopSceneUIManager>();
        ui->tapToStartBtn = engine::UI::CreateElement(scene, "TapToStart", &canvas->transform());
        controller = scene.CreateGameObject("Controller")->AddComponent<TopSceneController>();
        // Handles are weak references, so the controller's fields do not keep the scene's objects
        // alive.
        controller->btnStart = start->Handle();
        controller->smoke = smoke->Handle();
        controller->hotpot = pot->Handle();
        controller->topUIsContainer = topUIs->Handle();
        controller->moveLeftUIs = leftUIs->Handle();
        controller->hand = hand->Handle();
        controller->topHalfStartButton = half->Handle();
        controller->videoDisplayer = video->Handle();
    }

    // Outside a frame the load happens at once, so Build has filled the pointers when LoadScene
    // returns; the one frame after it runs the components' Start.
    void LoadTitle() {
        eng.LoadScene(TOP_SCENE);
        eng.Frame(FRAME);
    }
    int CutPlays() const { return SoundManager::Instance->cheeseCut->simultaneousPlayCount; }
    void Cut(Vec2 a, Vec2 b) { engine::Slicer::CutAllAlongSegment(a, b); }
    // Stops as soon as the gameplay scene is active, but also gives up silently after the given
    // time, so callers must check the active scene's name afterwards.
    void RunUntilGamePlay(double seconds) {
        eng.RunFor(seconds, FRAME, [&] { return eng.ActiveScene().Name() == GAMEPLAY_SCENE; });
    }

    engine::Engine eng;
    int gameplayLoads = 0;
    // These point into the title scene built last; a pointer copied before another LoadTitle
    // belongs to the earlier scene.
    engine::GameObject *start = nullptr, *half = nullptr, *hand = nullptr, *smoke = nullptr, *pot = nullptr;
    engine::GameObject *topUIs = nullptr, *leftUIs = nullptr, *video = nullptr;
    TopSceneUIManager* ui = nullptr;
    TopSceneController* controller = nullptr;
};

TEST_F(TopSceneControllerTest, ASwipeThatDoesNotGoThroughTheOutlineLeavesTheButtonWholeAndSilent) {
    struct Case {
        const char* what;
        Vec2 a, b;
    };
    // A cut needs the swipe to enter and leave the outline. The first swipe crosses only the left
    // edge at x -1, the second only the right edge at x 1, the third passes at y 2 over the top
    // edge at 1.5, and the fourth touches no edge.
    for (const Case& c : {Case{"ends inside", {-3, 1}, {0, 1}}, Case{"starts inside", {0.2f, 1.1f}, {3, 1.2f}},
                          Case{"passes above", {-3, 2}, {3, 2}}, Case{"stays inside", {-0.5f, 1}, {0.5f, 1}}}) {
        LoadTitle();
        Cut(c.a, c.b);
        // A frame passes before the checks so that an effect put off to the end of the frame would
        // show as well.
        eng.Frame(FRAME);
        EXPECT_FALSE(start->IsDestroyed()) << c.what;
        EXPECT_FALSE(controller->WasCut()) << c.what;
        EXPECT_EQ(CutPlays(), 0) << c.what;
        EXPECT_TRUE(hand->ActiveSelf()) << c.what;
        EXPECT_TRUE(ui->tapToStartBtn->ActiveSelf()) << c.what;
        EXPECT_FALSE(half->ActiveSelf()) << c.what;
    }
}

TEST_F(TopSceneControllerTest, TheCutHidesThePiecesRaisesTheHalfSlidesThePanelAndPotAndStartsOnce) {
    LoadTitle();
    EXPECT_FLOAT_EQ(controller->movingUpSpeed, 0);
    // The second load has to bring the scale back to 1. The first load alone could not show this,
    // as the scale was not 0 before it.
    engine::Time::SetTimeScale(0);  // as a paused stage leaves it
    LoadTitle();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);

    // The swipe crosses the left edge at about y 0.967 and the right edge at about 1.033. No frame
    // runs between it and the checks below, so they pass only if the cut's effects happen within
    // the call.
    Cut({-3, 0.9f}, {3, 1.1f});
    EXPECT_TRUE(controller->WasCut());
    EXPECT_EQ(CutPlays(), 1) << "the cut sound";
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(smoke->ActiveSelf());
    EXPECT_FALSE(ui->tapToStartBtn->ActiveSelf());
    EXPECT_TRUE(half->ActiveSelf());
    EXPECT_TRUE(video->GetComponent<engine::RawImage>()->Enabled());
    EXPECT_TRUE(topUIs->GetComponent<engine::Animator>()->Enabled());
    EXPECT_TRUE(leftUIs->GetComponent<engine::Animator>()->Enabled());
    EXPECT_FLOAT_EQ(controller->movingUpSpeed, TopSceneController::RISE_HEIGHT / AWAY_SECONDS);
    // The half's own height of 1.25 plus the rise of 12.
    EXPECT_TRUE(engine::ApproximatelyEqual(controller->aboveCutHalfStartButtonDest, engine::Vec3{0, 13.25f, 0}));
    // A second swipe in the same frame finds nothing left to cut.
    Cut({-3, 1}, {3, 1});
    eng.Frame(FRAME);
    // Destroyed or merely hidden are both accepted for the old button; what counts is that it no
    // longer shows.
    EXPECT_TRUE(start->IsDestroyed() || !start->ActiveInHierarchy());
    EXPECT_TRUE(engine::Engine::Current().FindObjectsOfType<engine::Sliceable>().empty()) << "no piece stays";

    // Half-way through the rise the half is half-way up.
    eng.RunFor(AWAY_SECONDS / 2 - FRAME, FRAME);
    // With the frame run after the cut, 15 frames or 0.25 s have passed: 6 units at 24 a second,
    // so y is about 7.25. One frame moves the half 0.4 units, more than the tolerance, so a frame
    // too many or too few fails.
    EXPECT_NEAR(half->transform().Position().y, 1.25f + TopSceneController::RISE_HEIGHT / 2, 0.25f);
    EXPECT_FALSE(controller->movingDownAnimationStarted);
    // The other half of the rise, with two frames to spare for noticing its end and starting the
    // slide.
    eng.RunFor(AWAY_SECONDS / 2 + 2 * FRAME, FRAME);
    EXPECT_TRUE(controller->movingDownAnimationStarted);
    auto* slide = video->GetComponent<MoveTo>();
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->duration, 1);
    EXPECT_FLOAT_EQ(slide->destination.y, -40) << "down by the panel's own height";
    auto* potSlide = pot->GetComponent<MoveTo>();
    ASSERT_NE(potSlide, nullptr);
    EXPECT_FLOAT_EQ(potSlide->destination.x, 0.5f);
    // Only an upper limit for the pot's goal: y must stay below 3.01, while x must keep the pot's
    // own 0.5.
    EXPECT_LT(potSlide->destination.y, -2 + 0.01f + 5) << "to the panel's place in the world";

    RunUntilGamePlay(2);
    EXPECT_EQ(eng.ActiveScene().Name(), GAMEPLAY_SCENE);
    // Half a second more in the gameplay scene gives a second start, if one were pending, time to
    // raise the count.
    eng.RunFrames(30);
    EXPECT_EQ(gameplayLoads, 1) << "the game starts once";
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Slice to start stage: (0, 1)"));
}

TEST_F(TopSceneControllerTest, TheStartParametersHoldOnlyLevelAndStage) {
    // This is a real load of the gameplay scene, the first of the two counted below.
    SceneManagerWithParameters::LoadStage(2, 5, true);  // an earlier retry left its flag
    eng.Frame(FRAME);
    LoadTitle();
    controller->StartTheGame();  // outside a frame the scene loads at once
    EXPECT_EQ(gameplayLoads, 2) << "the retry's load and the start";
    auto parameters = SceneManagerWithParameters::GetSceneParameters();
    ASSERT_NE(parameters, nullptr);
    // Compares the whole map, so a flag left over from the retry would fail here, not just a wrong
    // level or stage.
    EXPECT_EQ(*parameters, (SceneParameters{{std::string(Consts::KEY_SELECTED_LEVEL), "0"},
                                            {std::string(Consts::KEY_SELECTED_STAGE), "1"}}));
}

TEST_F(TopSceneControllerTest, TheCutStartsTheStageAfterTheLargestClearedOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cleared;  // (level, stage) in the order played
        Vec2 expected;
    };
    // Taken from the total count, so the last case still holds when stages are added or removed.
    const StageOfLevel last = LevelManager::LevelAndStageOfGlobalStage(LevelManager::GetTotalStageCount());
    const Case cases[] = {
        {"first run", {}, {0, 1}},
        {"after stage 5", {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, {0, 6}},
        {"after the last stage of level 0", {{0, 10}}, {1, 1}},
        {"replaying an earlier stage", {{0, 7}, {0, 3}}, {0, 8}},
        {"after the last stage of the game", {{0, 4}, {last.x, last.y}}, {0, 1}},
    };
    for (const Case& c : cases) {
        // The store keeps the largest cleared stage. Without this, stage 10 from one case would
        // outlast the 7 of the replay case and lead to (1, 1) instead of (0, 8).
        engine::Settings::DeleteAll();
        for (auto [level, stage] : c.cleared) LevelManager::MarkStageAsSolved(level, stage, 3);
        EXPECT_EQ(TopSceneController::StageToStart(), c.expected) << c.what;
    }
    engine::Settings::DeleteAll();
    engine::Settings::SetInt(Consts::KEY_LARGEST_CLEARED_STAGE, -7);  // a hand-edited store
    EXPECT_EQ(TopSceneController::StageToStart(), (Vec2{0, 1})) << "a negative count is none";
    // A stored record past the last stage leads to a stage that exists, not an empty one.
    for (int beyond : {LevelManager::GetTotalStageCount() + 1, LevelManager::GetTotalStageCount() + 10, 1000000}) {
        engine::Settings::SetInt(Consts::KEY_LARGEST_CLEARED_STAGE, beyond);
        EXPECT_EQ(TopSceneController::StageToStart(), (Vec2{0, 1})) << beyond;
    }
    // Replaces the 1000000 that the loop left, so the lock is asked about with no cleared stage
    // stored.
    engine::Settings::SetInt(Consts::KEY_LARGEST_CLEARED_STAGE, -7);
    EXPECT_FALSE(LevelManager::IsLevelUnlocked(1)) << "level 1 starts although it is still locked";
}

TEST_F(TopSceneControllerTest, AFailedDependencyCheckIsOnlyLogged) {
    for (auto status : {engine::DependencyStatus::UnavailableMissing, engine::DependencyStatus::Available}) {
        engine::DesktopAppServicesSettings settings;
        settings.timing = engine::AppServicesTiming::Frames;
        settings.status = status;
        engine::DesktopAppServices services(settings);
        engine::AppServices::Install(&services);
        // Without clearing, the error logged for the first status would still be found when the
        // second, available one is checked.
        engine::Log::Clear();
        LoadTitle();
        EXPECT_EQ(services.CheckCount(), 1);
        // With timing by frames the answer does not come at once, so frames must pass before the
        // log tells anything.
        eng.RunFrames(5);
        const bool logged = engine::Log::Contains(engine::LogLevel::Error, "UnavailableMissing");
        EXPECT_EQ(logged, status != engine::DependencyStatus::Available);
        Cut({-3, 1}, {3, 1});
        RunUntilGamePlay(3);
        EXPECT_EQ(eng.ActiveScene().Name(), GAMEPLAY_SCENE) << "the title works the same";
        // The services object lives only for this pass of the loop, so it is taken out before its
        // pointer would dangle.
        engine::AppServices::Install(nullptr);
    }
}

}  // namespace
