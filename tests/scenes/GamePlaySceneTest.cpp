// The gameplay scene as built: what it holds, how its HUD controls are bound, and whole stages
// played through the swipe controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GamePlayFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "services/SoundManager.h"
#include "objects/CheeseController.h"
#include "objects/IngredientController.h"
#include "objects/Liquon_Spawner.h"
#include "objects/MetaballParticleClass.h"
#include "scenes/GamePlayHud.h"
#include "scenes/GamePlayScene.h"
#include "scenes/StageStartHold.h"
#include "scenes/SwipeBladeView.h"
#include "scenes/templates/Art.h"
#include "screens/GamePlayUIManager.h"
#include "screens/OpenningAnimationController.h"
#include "screens/ScoreBoardController.h"
#include "stagedata/StageSolutions.h"

namespace cheesepot::test {
namespace {

using engine::GameObject;

// Adds up the drops whose Active() is true, so drops that exist but are not in use count for
// nothing. It goes through Engine::Current() because a free function has no access to the
// fixture's engine.
int ActiveDrops() {
    int n = 0;
    for (auto* drop : engine::Engine::Current().FindObjectsOfType<MetaballParticleClass>()) n += drop->Active();
    return n;
}

// Gives the place of the first root with this name. A name that is not found gives the number of
// roots, one past the last index, so a level manager that is absent can never pass as standing
// before the game manager.
size_t IndexOfRoot(const std::string& name) {
    auto roots = engine::Engine::Current().ActiveScene().RootObjects();
    auto it = std::find_if(roots.begin(), roots.end(), [&](GameObject* o) { return o->Name() == name; });
    return static_cast<size_t>(it - roots.begin());
}

// Load's default is a retry, so the stage is looked at without the opening in front of it.
TEST_F(GamePlayTest, SceneWiresTheStageControllerAndBuildsTheStage) {
    Load(1);
    GameManager* game = Game();
    ASSERT_NE(game, nullptr);

    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->gameObject()->CompareTag(engine::Camera::MAIN_CAMERA_TAG));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    auto* liquid = camera->gameObject()->GetComponent<engine::MetaballCameraEffect>();
    ASSERT_NE(liquid, nullptr);
    // The spawners colour the same material the camera draws the liquid with.
    auto* cheese = engine.FindObjectOfType<CheeseController>();
    ASSERT_NE(cheese, nullptr);
    // Compares the material pointers, not their settings: a copy with the same values would fail,
    // as a colour set by a spawner would then not reach what the camera draws with.
    EXPECT_EQ(cheese->spawnerTemplate->GetComponent<Liquon_Spawner>()->WaterMaterial, liquid->cutOutMaterial);
    // The fixture's Swipe takes the first controller it finds, so a second one would make it
    // unclear which of them cuts.
    EXPECT_EQ(engine.FindObjectsOfType<engine::SwipeController>().size(), 1u);
    EXPECT_NE(SoundManager::Instance, nullptr);

    // The level manager's set-up ran first: the persistent copy exists for the stage controller.
    EXPECT_LT(IndexOfRoot(GamePlaySceneNames::LEVEL_MANAGER), IndexOfRoot(GamePlaySceneNames::GAME_MANAGER));
    EXPECT_TRUE(std::filesystem::exists(LevelManager::PersistentLevelCopyPath()));

    EXPECT_EQ(game->mainCamera, camera);
    EXPECT_NE(game->cheeseSourceTemplate, nullptr);
    EXPECT_NE(game->potTargetTemplate, nullptr);
    EXPECT_NE(game->handTutorialTemplate, nullptr);
    EXPECT_EQ(game->obstacleManager, engine.FindObjectOfType<ObstacleManager>());
    EXPECT_EQ(game->ingredientManager, engine.FindObjectOfType<IngredientManager>());
    EXPECT_EQ(game->gamePlayUIManager, engine.FindObjectOfType<GamePlayUIManager>());

    // Stage 1 as its record has it.
    EXPECT_EQ(engine.FindGameObjectsWithTag(Consts::CHEESE_CONTAINER_TAG).size(), 1u);
    EXPECT_EQ(engine.FindGameObjectsWithTag(Consts::POT_TAG).size(), 1u);
    EXPECT_EQ(engine.FindGameObjectsWithTag(Consts::HAND_TUTORIAL_TAG).size(), 1u);
    auto ingredients = engine.FindGameObjectsWithTag(Consts::INGREDIENT_TAG);
    ASSERT_EQ(ingredients.size(), 1u);
    // Compares the name up to its first bracket, so a copy named like "Tomato(Clone)" still counts
    // as "Tomato". Without a bracket, find gives npos and substr keeps the whole name.
    EXPECT_EQ(ingredients[0]->Name().substr(0, ingredients[0]->Name().find('(')), "Tomato");
    // The record's scoreString "10,15,20" must arrive as three numbers in the same order.
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{10, 15, 20}));
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Warning, "is not set"));
}

// Score pop-ups fade in on their first rise, so their templates start fully transparent.
TEST_F(GamePlayTest, ScorePopupTemplatesStartTransparent) {
    Load(1, /*retry=*/false);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_NE(hud, nullptr);
    for (const auto& popup : {hud->scorePopupTemplate, hud->bonusPopupTemplate}) {
        ASSERT_NE(popup, nullptr);
        auto* text = popup->GetComponent<engine::UIText>();
        ASSERT_NE(text, nullptr) << popup->Name();
        // Compared exactly, as the alpha is a set value and not the result of a running fade.
        EXPECT_EQ(text->color.a, 0.0f) << popup->Name();
        // The sum is above 0 as soon as one channel is, so this catches a template made invisible
        // by clearing its whole colour; the fade would then bring up black text.
        EXPECT_GT(text->color.r + text->color.g + text->color.b, 0.0f) << "keeps its colour";
    }
}

// Uses a first start, since a retry skips the opening panel that is checked here.
TEST_F(GamePlayTest, HudShowsTheStageAndHidesEveryPopup) {
    Load(1, /*retry=*/false);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_NE(hud, nullptr);
    // The 2 is the number of stages in the test level file, so adding a stage to TEST_LEVELS
    // changes this text.
    EXPECT_EQ(hud->txtStageIndex->Text(), "STAGE 1/2");
    EXPECT_EQ(hud->txtGamePlayOpenning->Text(), "チーズを切って\n鍋に落とそう");
    EXPECT_EQ(hud->txtStageTutorial->Text(), "スワイプでチーズを切ろう");
    // The stage background colour reaches the camera.
    EXPECT_EQ(hud->bg->color, engine::Color::FromBytes(0x40, 0xA4, 0xEE));
    // The camera gets its colour from the HUD background while a frame runs, so one more frame
    // passes before the two are compared.
    engine.Frame(FRAME);
    EXPECT_EQ(engine::Camera::Main()->backgroundColor, hud->bg->color);

    // A first start shows the opening panel and the stage's tutorial; nothing else.
    EXPECT_TRUE(hud->openningUI->ActiveSelf());
    EXPECT_TRUE(hud->specificStageTutorialPopup->ActiveSelf());
    for (GameObject* popup : {hud->rewardedPopup, hud->tutorialPopup, hud->pausedPopup, hud->gameOverPopup,
                              hud->enjoyGamePopup, hud->requestReviewPopup, hud->inactiveCountDown})
        EXPECT_FALSE(popup->ActiveSelf()) << popup->Name();

    // The opening panel goes away by itself and the score board has a marker per milestone.
    RunUntilResult(4);
    // When the opening ends over the tutorial the game time stops, so the run above cannot end by
    // the clock. It ends by its frame count instead: 4 seconds at 1/60 are 240 frames.
    EXPECT_FALSE(hud->openningUI->ActiveSelf());
    // Find takes the part before the first slash as the name of a root and hands the rest to that
    // root's transform.
    auto* markers = Find(std::string(GamePlayHudNames::CANVAS) + "/ScoreBoard/ScoreProgress/Milestones");
    ASSERT_NE(markers, nullptr);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(markers->transform().Find("Milestone_" + std::to_string(i)), nullptr);
}

// On every shipped stage the top bar (buttons, stage number, score bar and pill) leaves the
// cheese and the ingredients in view. (The idle countdown stands over the stage on purpose: see
// IdleCountdownStandsLargeInThePlayAreaAndTicksEachSecond.)
TEST_F(GamePlayTest, HudCoversNoCheeseOrIngredientOnAnyStage) {
    // Climbs from this source file through its folder and tests to the project root, so the test
    // needs the source tree in place where it runs.
    const auto shipped = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "Levels" / "LevelsData.json";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    engine::Resources::Override(LevelManager::LevelResourcePath, shipped);
    // The stages are counted before any scene has loaded, so no level manager has made the
    // persistent copy yet. It is written here, after the override, so that it holds the shipped
    // stages and not the two test stages.
    ASSERT_TRUE(LevelManager::WritePersistentLevelCopy().Ok());
    const int stages = LevelManager::GetTotalStageCount();
    const std::string canvas = GamePlayHudNames::CANVAS;
    for (int stage = 1; stage <= stages; ++stage) {
        // Load() is fixed to level 0, so the running number is split into a level (x) and a stage
        // (y) and the scene is loaded directly, with the same two frames that Load() runs.
        const auto at = LevelManager::LevelAndStageOfGlobalStage(stage);
        SceneManagerWithParameters::Load(GAMEPLAY_SCENE, SceneManagerWithParameters::StageParameters(at.x, at.y, true));
        engine.Frame(FRAME);
        engine.Frame(FRAME);
        auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
        ASSERT_NE(hud, nullptr);
        std::vector<std::pair<std::string, engine::Rect>> covers;
        for (const char* path : {"BtnHome", "BtnHelp", "BtnPause", "StageIndex", "ScoreBoard", "ScoreBoard/ScorePill"}) {
            GameObject* element = Find(canvas + "/" + path);
            ASSERT_NE(element, nullptr) << path;
            const auto corners = element->GetComponent<engine::RectTransform>()->GetWorldCorners();
            // Turns two opposite corners into a position and a size: (10, 20) and (110, 50) become
            // x 10, y 20, width 100, height 30. The pill has an entry of its own because a child's
            // rectangle may reach outside its parent's.
            covers.push_back({path, {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y}});
        }
        // The HUD rectangles are in screen pixels and the renderers' bounds in world units; this
        // brings the bounds into pixels. It is taken anew for each stage, as each load brings a
        // new camera.
        const engine::Affine2D toScreen = engine::Camera::Main()->WorldToScreen();
        int checked = 0;
        auto check = [&](engine::GameObject& object) {
            for (auto* renderer : object.GetComponentsInChildren<engine::Renderer>()) {
                const engine::Bounds b = renderer->WorldBounds();
                const engine::Vec2 p = toScreen.Apply(b.min), q = toScreen.Apply(b.max);
                // Sorts the two mapped points again per axis, so the box stays valid even if the
                // mapping turns an axis round.
                const engine::Vec2 lo{std::min(p.x, q.x), std::min(p.y, q.y)}, hi{std::max(p.x, q.x), std::max(p.y, q.y)};
                for (auto& [name, r] : covers) {
                    // Two boxes are apart when one axis alone separates them. Touching edges count
                    // as apart: with a cover from x 0 to 100, a box that starts at 100 passes and
                    // one that starts at 99 needs the y axis to separate it.
                    const bool apart = hi.x <= r.x || lo.x >= r.x + r.width || hi.y <= r.y || lo.y >= r.y + r.height;
                    EXPECT_TRUE(apart) << "stage " << stage << ": " << object.Name() << " under " << name;
                }
                ++checked;
            }
        };
        for (auto* cheese : engine.FindObjectsOfType<CheeseController>()) check(*cheese->gameObject());
        for (auto* ingredient : engine.FindObjectsOfType<IngredientController>()) check(*ingredient->gameObject());
        // Guards against a pass with nothing checked. The count is of renderers, cheese and
        // ingredients together, not of objects.
        EXPECT_GE(checked, 2) << "stage " << stage;
    }
    // Shows that the shipped file was really in use: the test file's 2 stages would fail here, and
    // so would a count of 0, with which the loop above checks nothing.
    EXPECT_GE(stages, 20);
}

// A stage at rest counts down before it ends: the number stands large in the middle of the play
// area, below the score board, lets the stage show through and takes no touches, so the player
// can still cut through it; each new number ticks. A player aiming the next cut has several calm
// seconds before it shows.
TEST_F(GamePlayTest, IdleCountdownStandsLargeInThePlayAreaAndTicksEachSecond) {
    // Taken before the scene loads, so the sounds of the whole stage go to the back end whose
    // history is counted below.
    auto& silent = engine::Audio::UseSilent();
    Load(1);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_NE(hud, nullptr);
    // Cuts off the left end, which leaves the tomato on the block: nothing scores and the stage
    // comes to rest, which is what starts the idle wait.
    Swipe(STAGE1_KEEP_FROM, STAGE1_KEEP_TO);
    auto ticks = [&] {
        int n = 0;
        for (const auto& s : silent.History()) n += s.clip == "tick";
        return n;
    };
    std::vector<std::string> shown;
    double firstShownAt = -1;
    const double cutAt = engine.Time().time;
    // RunUntilResult calls this before it looks at the result, so the frame that ends the stage is
    // seen too.
    RunUntilResult(30, [&] {
        if (!hud->inactiveCountDown->ActiveSelf()) return;
        const std::string text = hud->inactiveCountDown->GetComponentInChildren<engine::UIText>()->Text();
        // A number stays up for many frames but is noted just when it differs from the one before.
        // A countdown that started over would therefore show up as a second "5" in the list.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        if (firstShownAt < 0) firstShownAt = engine.Time().time;
    });
    EXPECT_EQ(Game()->gameResult, GameResult::OVERED);
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    // Counted before the countdown is shown by hand below, so that a tick from that call could not
    // upset the number.
    EXPECT_EQ(ticks(), 5);
    EXPECT_GE(firstShownAt - cutAt, Game()->AFK_TIME_BEFORE_COUNTDOWN) << "calm seconds before it shows";
    EXPECT_GE(Game()->AFK_TIME_BEFORE_COUNTDOWN + Game()->COUNT_DOWN_TO_GAME_OVER, 10);

    // The stage has ended by now; the countdown is put up again so that its layout is measured
    // while it shows.
    hud->ShowInactiveCountDown(3);
    const std::string canvas = GamePlayHudNames::CANVAS;
    auto rectOf = [&](const std::string& path) {
        const auto c = Find(canvas + "/" + path)->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return engine::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    const engine::Rect countdown = rectOf("InactiveCountDown"), board = rectOf("ScoreBoard/ScorePill");
    const auto screen = engine::Vec2{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    // The middle may be off by 5% of the width: on a screen 1000 pixels wide it must lie between
    // 450 and 550.
    EXPECT_NEAR(countdown.x + countdown.width / 2, screen.x / 2, screen.x * 0.05f);
    // Screen y grows upwards, so y plus height is the countdown's upper edge and board.y the
    // pill's lower one.
    EXPECT_LT(countdown.y + countdown.height, board.y) << "below the score board";
    EXPECT_GT(countdown.y, screen.y * 0.2f) << "above the pots";
    // With the check before it, on a screen 1000 pixels high the countdown starts above 200 and is
    // at least 180 tall.
    EXPECT_GE(countdown.height, screen.y * 0.18f) << "large";
    auto* number = hud->inactiveCountDown->GetComponentInChildren<engine::UIText>();
    EXPECT_GE(number->fontSize, 200);
    for (auto* graphic : hud->inactiveCountDown->GetComponentsInChildren<engine::UIGraphic>()) {
        EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject()->Name();
        // The images alone have to be translucent; the number itself may be opaque. The touch rule
        // above holds for both, since a single graphic that takes touches would block a cut.
        if (dynamic_cast<engine::UIImage*>(graphic)) {
            EXPECT_LT(graphic->color.a, 1.0f) << "the stage shows through";
        }
    }
}

TEST_F(GamePlayTest, PauseControlsStopAndResumeTheStage) {
    Load(1);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    const std::string canvas = GamePlayHudNames::CANVAS;
    // Calls the button's handler directly, without touch input or a frame, so the results can be
    // checked at once even while the clock stands still.
    auto click = [&](const std::string& path) {
        GameObject* object = Find(canvas + "/" + path);
        // A failed ASSERT leaves just this lambda; the test goes on with the line after the call.
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Click();
    };

    click("BtnPause");
    EXPECT_TRUE(hud->pausedPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    click("PausedPopup/Panel/BtnResume");
    EXPECT_FALSE(hud->pausedPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // The how-to-play popup stops the stage while it is read.
    click("BtnHelp");
    EXPECT_TRUE(hud->tutorialPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    click("TutorialPopup/Panel/BtnOk");
    EXPECT_FALSE(hud->tutorialPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);

    // Home from the pause popup leaves with the clock running again.
    click("BtnPause");
    click("PausedPopup/Panel/BtnHome");
    // The change of scene is carried out in a frame, so the title is not yet the active scene
    // right after the click. The time scale does not belong to a scene: left at 0, it would freeze
    // the title too.
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), TOP_SCENE);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(GamePlayTest, LayersLetDropsPassThroughCheeseOnly) {
    Load(1);
    // The world belongs to the active scene, so it has to be fetched after Load.
    auto& world = engine.ActiveScene().System<engine::PhysicsWorld>();
    const int liquid = art::LiquidLayer();
    EXPECT_FALSE(world.GetLayerCollision(liquid, art::CHEESE_LAYER));
    // The list includes the liquid layer itself: drops must push each other apart to pile up in a
    // pot.
    for (int other : {liquid, art::STAGE_LAYER, art::INGREDIENT_LAYER})
        EXPECT_TRUE(world.GetLayerCollision(liquid, other));
    // This pair is what holds an ingredient on its block until the cut; without it the tomato
    // would fall straight away.
    EXPECT_TRUE(world.GetLayerCollision(art::INGREDIENT_LAYER, art::CHEESE_LAYER));
}

TEST_F(GamePlayTest, SwipeThroughTheCheeseDropsTheTomatoIntoThePot) {
    Load(1);
    auto ingredients = engine.FindObjectsOfType<IngredientController>();
    ASSERT_EQ(ingredients.size(), 1u);
    // Held weakly, since the ingredient may be destroyed during the run; a plain pointer could not
    // tell.
    std::weak_ptr<engine::Component> tomato = ingredients[0]->weak_from_this();
    // Half a second, 30 frames, for the tomato to settle on the block before the cut.
    RunUntilResult(0.5);

    Swipe(STAGE1_DROP_FROM, STAGE1_DROP_TO);
    // Keeps the highest count of any frame, because the drops may have gone inactive again by the
    // time the stage has its result.
    int mostDrops = 0;
    RunUntilResult(10, [&] { mostDrops = std::max(mostDrops, ActiveDrops()); });

    GameManager* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->m_UserSliceCount, 1);
    EXPECT_GT(mostDrops, 0) << "the melted piece poured no drops";
    // Casting an empty pointer gives an empty pointer, so the one check below covers a tomato that
    // is gone. The cast is valid because the pointer was made from an IngredientController.
    auto scored = std::static_pointer_cast<IngredientController>(tomato.lock());
    ASSERT_NE(scored, nullptr);
    EXPECT_TRUE(scored->ObjectScoreCounted());
    EXPECT_EQ(game->currentScore, 20);
    EXPECT_EQ(game->gameResult, GameResult::CLEARED);
    // The score of 20 reaches all of the milestones 10, 15 and 20. The last is met exactly, so a
    // score equal to a milestone earns its star.
    EXPECT_EQ(game->GetStarAchieved(game->currentScore), 3);
    EXPECT_EQ(engine.FindObjectOfType<ScoreBoardController>()->CurrentScore(), 20);
    EXPECT_NE(Find(std::string(GamePlayHudNames::CANVAS) + "/ScorePopup"), nullptr);
}

TEST_F(GamePlayTest, StageWhereNothingFallsIsLostAndOffersTheGameOverControls) {
    Load(1);
    Swipe(STAGE1_KEEP_FROM, STAGE1_KEEP_TO);
    // The limit must be longer than the idle wait and the countdown together, as nothing else ends
    // this stage.
    RunUntilResult(20);
    GameManager* game = Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameResult, GameResult::OVERED);
    EXPECT_EQ(game->currentScore, 0);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_TRUE(hud->gameOverPopup->ActiveSelf());

    const std::string panel = std::string(GamePlayHudNames::CANVAS) + "/GameOverPopup/Panel/";
    Find(panel + "BtnSkip")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(hud->rewardedPopup->ActiveSelf());
    Find(std::string(GamePlayHudNames::CANVAS) + "/RewardedPopup/Panel/BtnWatch")
        ->GetComponent<engine::Button>()
        ->Click();
    EXPECT_FALSE(hud->rewardedPopup->ActiveSelf());

    // Retry plays the same stage again, without the opening.
    std::weak_ptr<engine::Component> lost = game->weak_from_this();
    Find(panel + "BtnRetry")->GetComponent<engine::Button>()->Click();
    // The same two frames as in Load(): the first builds the stage, the second runs the set-ups of
    // its objects.
    engine.Frame(FRAME);
    engine.Frame(FRAME);
    EXPECT_TRUE(lost.expired());
    // The pointers game and hud belong to the scene that is gone, so both objects are looked up
    // again.
    GameManager* again = Game();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameResult, GameResult::PLAYING);
    EXPECT_EQ(SceneManagerWithParameters::GetParam(std::string(Consts::KEY_USER_DID_RETRY)), "1");
    EXPECT_FALSE(engine.FindObjectOfType<GamePlayUIManager>()->openningUI->ActiveSelf());
}

// A finger drawn across the screen from one world point to another, one frame per phase.
void FingerSwipe(engine::Engine& engine, engine::Vec2 from, engine::Vec2 to) {
    // Unlike the fixture's Swipe, this goes through touch input, so UI in front of the stage can
    // take the gesture. That makes it the right helper for checking what blocks a cut.
    engine::Camera* camera = engine::Camera::Main();
    const engine::Vec2 a = camera->WorldToScreenPoint({from.x, from.y, 0}).xy();
    const engine::Vec2 b = camera->WorldToScreenPoint({to.x, to.y, 0}).xy();
    engine::Input::InjectTouchBegan(0, a);
    engine.Frame(FRAME);
    // The halfway point of the path: from (0.4, 1.5) to (0.6, 2.85) the finger passes (0.5, 2.175)
    // in the world.
    engine::Input::InjectTouchMoved(0, (a + b) * 0.5f);
    engine.Frame(FRAME);
    engine::Input::InjectTouchEnded(0, b);
    engine.Frame(FRAME);
}

// A tap on the middle of a UI element.
void TapOn(engine::Engine& engine, GameObject* element) {
    const auto corners = element->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Aims at the middle between two opposite corners. As a real tap, it reaches the button only
    // if nothing in front takes it, which a direct Click() would not show.
    engine::Input::InjectTap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    engine.Frame(FRAME);
    engine.Frame(FRAME);
}

TEST_F(GamePlayTest, AFirstStartHoldsTheStageThroughTheOpeningAndTheStageTutorial) {
    using State = OpenningAnimationController::AnimationState;
    Load(1, /*retry=*/false);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    auto* opening = engine.FindObjectOfType<OpenningAnimationController>();
    auto* hold = engine.FindObjectOfType<StageStartHold>();
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(opening->gameObject(), hud->openningUI);
    auto& world = engine.ActiveScene().System<engine::PhysicsWorld>();
    EXPECT_TRUE(hold->HoldsPhysics());
    // The opening needs running game time for its animation, so the stage is held by switching off
    // the physics simulation and not by the time scale.
    EXPECT_FALSE(world.AutoSimulation());
    EXPECT_EQ(world.StepCount(), 0) << "not one step before the player can see the stage";
    auto* tomato = engine.FindObjectOfType<IngredientController>();
    ASSERT_NE(tomato, nullptr);
    // A copy of the position, compared exactly later: without a single physics step not even a
    // rounding difference may appear.
    const engine::Vec3 placed = tomato->transform().Position();

    // While it plays the opening takes every touch: no cut, no button.
    FingerSwipe(engine, STAGE1_DROP_FROM, STAGE1_DROP_TO);
    TapOn(engine, Find(std::string(GamePlayHudNames::CANVAS) + "/BtnPause"));
    while (opening->phase != State::UNCOVER_SCREEN && engine.Time().time < 5) engine.Frame(FRAME);
    EXPECT_EQ(Game()->m_UserSliceCount, 0);
    EXPECT_FALSE(hud->pausedPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "the opening runs on game time";
    EXPECT_EQ(world.StepCount(), 0);
    EXPECT_EQ(tomato->transform().Position(), placed);

    // It ends over the stage's tutorial: the world may move again, but game time stands still.
    while (opening->phase != State::COMPLETE && engine.Time().time < 5) engine.Frame(FRAME);
    // The loop above also ends when the game time reaches 5 seconds, so the phase is confirmed
    // before anything that depends on it.
    ASSERT_EQ(opening->phase, State::COMPLETE);
    EXPECT_FALSE(hud->openningUI->ActiveSelf());
    EXPECT_TRUE(hud->specificStageTutorialPopup->ActiveSelf());
    EXPECT_FALSE(hold->HoldsPhysics());
    // The hold changes hands here: the simulation is on again, and now the time scale of 0 keeps
    // the world still until the tutorial is closed.
    EXPECT_TRUE(world.AutoSimulation());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // Counted in frames, since the game time does not move. 120 frames would be 2 seconds of play,
    // ample for the tomato to show any movement.
    for (int i = 0; i < 120; ++i) engine.Frame(FRAME);
    EXPECT_EQ(world.StepCount(), 0);
    EXPECT_EQ(tomato->transform().Position(), placed);

    // Its OK starts the stage, which then plays as after a retry.
    TapOn(engine, Find(std::string(GamePlayHudNames::CANVAS) + "/SpecificStageTutorialPopup/Panel/BtnOk"));
    EXPECT_FALSE(hud->specificStageTutorialPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    RunUntilResult(0.5);
    EXPECT_GT(world.StepCount(), 0);
    // The same gesture that cut nothing during the opening now cuts once, so it was the opening
    // that stopped it and not the path.
    FingerSwipe(engine, STAGE1_DROP_FROM, STAGE1_DROP_TO);
    EXPECT_EQ(Game()->m_UserSliceCount, 1);
    RunUntilResult(10);
    EXPECT_EQ(Game()->gameResult, GameResult::CLEARED);
    EXPECT_EQ(Game()->currentScore, 20);
}

TEST_F(GamePlayTest, AFirstStartWithoutATutorialPlaysWhenTheOpeningEnds) {
    // Stage 2 has an empty tutorialText, so there is no popup to take over when the opening ends.
    Load(2, /*retry=*/false);
    auto* opening = engine.FindObjectOfType<OpenningAnimationController>();
    auto& world = engine.ActiveScene().System<engine::PhysicsWorld>();
    EXPECT_FALSE(world.AutoSimulation());
    // No cut until the opening is over, even where the parting covers already show the cheese.
    engine::RectTransform* upper = opening->upperScreenCover->GetRectTransform();
    while (upper->AnchoredPosition().y < 620 && engine.Time().time < 5) engine.Frame(FRAME);
    FingerSwipe(engine, STAGE2_DROP_FROM, STAGE2_DROP_TO);
    // Read after the three frames of the swipe, so it proves that the whole gesture fell inside
    // the opening.
    ASSERT_EQ(opening->phase, OpenningAnimationController::AnimationState::UNCOVER_SCREEN);
    EXPECT_EQ(Game()->m_UserSliceCount, 0);
    // No step count is negative, so if the loop never runs, the -1 stays and fails the check for 0
    // below.
    long long stepsBeforeTheEnd = -1;
    while (opening->phase != OpenningAnimationController::AnimationState::COMPLETE && engine.Time().time < 5) {
        // Read before each frame, so it ends up as the count just before the frame that completes
        // the opening. That last frame may already step the world and is left out on purpose.
        stepsBeforeTheEnd = world.StepCount();
        engine.Frame(FRAME);
    }
    EXPECT_EQ(stepsBeforeTheEnd, 0);
    EXPECT_FALSE(engine.FindObjectOfType<GamePlayUIManager>()->specificStageTutorialPopup->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    RunUntilResult(0.1);
    EXPECT_GT(world.StepCount(), 0);
    FingerSwipe(engine, STAGE2_DROP_FROM, STAGE2_DROP_TO);
    EXPECT_EQ(Game()->m_UserSliceCount, 1);
}

TEST_F(GamePlayTest, ARetryPlaysAtOnce) {
    Load(1, /*retry=*/true);
    EXPECT_FALSE(engine.FindObjectOfType<StageStartHold>()->HoldsPhysics());
    auto& world = engine.ActiveScene().System<engine::PhysicsWorld>();
    EXPECT_TRUE(world.AutoSimulation());
    // Only the two frames of Load have run by now, so the world must have moved within them.
    EXPECT_GT(world.StepCount(), 0) << "it steps from the first frames";
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    // The opening never ran.
    auto* opening = engine.FindObjectOfType<GamePlayUIManager>()->openningUI->GetComponent<OpenningAnimationController>();
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->gameObject()->ActiveSelf());
    // Shows that the panel was hidden without playing, not that it had run to its end within the
    // first frames.
    EXPECT_NE(opening->phase, OpenningAnimationController::AnimationState::COMPLETE);
}

TEST_F(GamePlayTest, TheHintButtonsShowWhenTheStageHasASolutionAndHideWithOneWarningWhenItsAssetIsDamaged) {
    Load(1);
    auto* hud = engine.FindObjectOfType<GamePlayUIManager>();
    ASSERT_EQ(hud->hintButtons.size(), 2u);
    for (auto* button : hud->hintButtons) EXPECT_TRUE(button->ActiveSelf());

    // The asset path is shared by the whole process, so the old one is kept to be put back at the
    // end.
    const auto assets = engine::Paths::AssetPath();
    const auto broken = env.Scratch() / "assets";
    std::filesystem::create_directories(broken / RECORDED_SOLUTION_FOLDER);
    // The JSON breaks off inside the swipes list, so it cannot be parsed. The unnamed stream
    // closes at the end of this statement, so the text is on disk before the next Load reads it.
    std::ofstream(broken / RECORDED_SOLUTION_FOLDER / "stages01-10.json") << R"([{"stage": 1, "swipes": [)";
    engine::Paths::SetAssetPath(broken);
    // Drops the entries of the first load, so that the count below covers the second one alone.
    engine::Log::Clear();
    Load(1);
    hud = engine.FindObjectOfType<GamePlayUIManager>();
    for (auto* button : hud->hintButtons) EXPECT_FALSE(button->ActiveSelf());
    // Two buttons are hidden but one warning is expected: the message is per stage, not per
    // button.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "has no hint"), 1u);
    // The checks since the switch are EXPECTs, which let the test run on to this line when they
    // fail. An ASSERT among them could leave the broken folder set for later tests.
    engine::Paths::SetAssetPath(assets);
}

TEST_F(GamePlayTest, AHintPlayShowsTheGhostAloneWithoutTheStagesHandTutorial) {
    // The plain play goes first as the comparison: it shows that this stage does have a visible
    // hand for the hint play to hide.
    for (const bool hint : {false, true}) {
        SceneManagerWithParameters::Load(
            GAMEPLAY_SCENE, SceneManagerWithParameters::StageParameters(0, 1, true, hint ? Consts::PLAY_MODE_HINT : ""));
        engine.Frame(FRAME);
        engine.Frame(FRAME);
        GameManager* game = Game();
        ASSERT_NE(game, nullptr);
        // Expected in both plays: a hint play still makes the hand and just switches it off.
        ASSERT_EQ(game->m_HandTutorials.size(), 1u);
        auto hand = game->m_HandTutorials[0].lock();
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->ActiveSelf(), !hint) << (hint ? "a hint play" : "a play");
    }
}

TEST_F(GamePlayTest, CutShowsAsABladeThatFades) {
    Load(1);
    auto* view = engine.FindObjectOfType<SwipeBladeView>();
    ASSERT_NE(view, nullptr);
    engine::SpriteRenderer* blade = view->blade.Get();
    ASSERT_NE(blade, nullptr);
    EXPECT_FALSE(blade->Enabled());

    // This path runs below the cheese, whose block sits at a height of 2.2: a blade shows for a
    // swipe even where there is nothing to cut.
    Swipe({-2, 0}, {2, 0});
    EXPECT_TRUE(blade->Enabled());
    // The blade is centred on the swipe: the middle of (-2, 0) and (2, 0) is the origin.
    EXPECT_TRUE(ApproximatelyEqual(blade->transform().Position(), engine::Vec3{0, 0, 0}));
    // The swipe is 4 units long and the scale along x must equal that, so the sprite has to be one
    // unit long at scale 1.
    EXPECT_NEAR(blade->transform().LocalScale().x, 4, 1e-5);
    // The extra 0.1 seconds let the frame in which the fade ends pass before the blade is checked.
    RunUntilResult(view->fadeSeconds + 0.1);
    EXPECT_FALSE(blade->Enabled());
    EXPECT_EQ(view->Alpha(), 0);
}

}  // namespace
}  // namespace cheesepot::test
