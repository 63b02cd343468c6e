/*
 * Checks how the stage controller sets a stage up from its record and scene parameters, and how it
 * decides when and with what result the stage ends. Tests write a level file, let Start() build
 * the scene and run its first frame, then make the first slice, without which nothing ends. From
 * there the end comes from the last milestone, from ingredients that are all done, or from an idle
 * countdown judged by score; moving things and touches hold that countdown back. WatchCountdown()
 * turns passing time into a list of the texts shown, which the countdown tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Paths.h"
#include "engine/slicing/Sliceable.h"
#include "engine/input/Input.h"
#include "engine/ui/UIText.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "objects/CheeseController.h"
#include "objects/IngredientController.h"
#include "play/GameManager.h"
#include "screens/GamePlayUIManager.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "support/Scratch.h"

using namespace cheesepot;

namespace {
// Ten frames make one second, the spacing at which WatchCountdown() looks.
constexpr float DT = 0.1f;

// A gameplay scene reduced to what the stage controller reads: a level file, the builder, a
// HUD with a countdown text, and templates for one ingredient and hand tutorials.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetAssetPath(m_scratch / "assets");
    }

    // Call this before Start(): the stage is set up from this file during Start(), and the path
    // lies under the asset folder chosen in SetUp().
    void WriteLevels(const std::string& text) { m_scratch.Write("assets/Levels/LevelsData.json", text); }

    // Builds the scene and runs its first frame (set-ups and starts).
    GameManager* Start(std::shared_ptr<SceneParameters> parameters = nullptr) {
        // No scene called Nothing is registered; the call serves to hand the parameters over, and
        // the stage is then built in the scene that is already active.
        if (parameters) SceneManagerWithParameters::Load("Nothing", parameters);
        auto& scene = engine.ActiveScene();
        auto* root = scene.CreateGameObject("Stage");
        root->AddComponent<LevelManager>();
        auto* hud = scene.CreateGameObject("HUD")->AddComponent<GamePlayUIManager>();
        countdown = scene.CreateGameObject("Countdown");
        countdownText = countdown->AddComponent<engine::UIText>();
        // The HUD parts begin hidden, so one that is active later was switched on by the
        // controller.
        countdown->SetActive(false);
        hud->inactiveCountDown = countdown;
        gameOver = scene.CreateGameObject("GameOver");
        gameOver->SetActive(false);
        hud->gameOverPopup = gameOver;
        opening = scene.CreateGameObject("Opening");
        opening->SetActive(false);
        hud->openningUI = opening;
        tutorial = scene.CreateGameObject("Tutorial");
        tutorial->SetActive(false);
        hud->specificStageTutorialPopup = tutorial;

        auto* game = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        game->gamePlayUIManager = hud;
        auto ingredient = engine::GameObject::CreateTemplate("Carrot");
        ingredient->SetTag(std::string(Consts::INGREDIENT_TAG));
        ingredient->AddComponent<IngredientController>();
        body = ingredient->AddComponent<engine::Rigidbody2D>();
        // A kinematic body does not fall, so the carrot stays where it is put and moves only at a
        // velocity a test gives it.
        body->bodyType = engine::RigidbodyType2D::Kinematic;
        auto* catalogue = root->AddComponent<IngredientManager>();
        catalogue->ingredients = {ingredient};
        game->ingredientManager = catalogue;
        auto hand = engine::GameObject::CreateTemplate("Hand");
        hand->SetTag(std::string(Consts::HAND_TUTORIAL_TAG));
        game->handTutorialTemplate = hand;
        m_templates = {ingredient, hand};
        // The references above have to be in place before this frame, since it runs the set-up and
        // start that use them.
        engine.Frame(DT);
        return game;
    }

    // The countdown as the player sees it after each of n checks (seconds); "" when hidden.
    std::vector<std::string> WatchCountdown(int seconds) {
        std::vector<std::string> seen;
        for (int s = 0; s < seconds; ++s) {
            // The look comes at the end of a second, so a text that comes and goes between two
            // looks is not recorded.
            engine.RunFrames(10, DT);
            seen.push_back(countdown->ActiveSelf() ? countdownText->Text() : "");
        }
        return seen;
    }

    engine::test::ScratchFolder m_scratch;
    engine::Engine engine;
    engine::GameObject* countdown = nullptr;
    engine::UIText* countdownText = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::GameObject* opening = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::Rigidbody2D* body = nullptr;
    std::vector<std::shared_ptr<engine::GameObject>> m_templates;
};

// Levels count from 0 and stages from 1, so Params(0, 1) picks the record with levelNumber 1.
// Without a retry text the key is left out, as on a first visit.
std::shared_ptr<SceneParameters> Params(int level, int stage, const char* retry = nullptr) {
    auto p = std::make_shared<SceneParameters>(SceneParameters{{"selected_level", std::to_string(level)},
                                                               {"selected_stage", std::to_string(stage)}});
    if (retry) (*p)["user_did_retry"] = std::string(retry);
    return p;
}

// The spaces in the score text have to be trimmed by the parser, and the three hand positions make
// three hands that are shown one after another.
const std::string ONE_CARROT =
    R"({"levelNumber":1,"listIngredientData":[{"id":"Carrot"}],"scoreString":"10, 20 ,50","tutorialText":"cut!",)"
    R"("listHandTutorialData":[{"position":{"x":0,"y":0}},{"position":{"x":1,"y":0}},{"position":{"x":2,"y":0}}]})";
}  // namespace

TEST(GameManagerRules, MilestonesAndStars) {
    EXPECT_EQ(GameManager::ParseMilestones("10,20,50"), (std::vector<int>{10, 20, 50}));
    EXPECT_EQ(GameManager::ParseMilestones(" 10, 20 ,50 "), (std::vector<int>{10, 20, 50}));
    // One bad entry rejects the text as a whole: 10,2x,50 gives no list rather than 10 and 50.
    for (const char* bad : {"", "  ", "10,,50", "10,2x,50", "1.5"}) EXPECT_FALSE(GameManager::ParseMilestones(bad)) << bad;

    engine::Engine engine;
    auto* game = engine::CreateGameObject("g")->AddComponent<GameManager>();
    game->scoreMilestones = {10, 20, 50};
    struct Case {
        int score, stars;
    };
    // A milestone counts once it is reached: 10 already earns one star, 25 has passed 10 and 20,
    // and 60 gets no more than three.
    for (auto c : {Case{9, 0}, Case{10, 1}, Case{25, 2}, Case{50, 3}, Case{60, 3}})
        EXPECT_EQ(game->GetStarAchieved(c.score), c.stars) << c.score;
}

TEST_F(GameManagerTest, SetsUpFromTheRecordAndItsParameters) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{10, 20, 50}));
    EXPECT_TRUE(engine::Log::Contains("Selected stage: 1"));
    EXPECT_TRUE(opening->ActiveSelf());
    EXPECT_TRUE(tutorial->ActiveSelf());
    EXPECT_EQ(game->allIngredients.size(), 1u);
    ASSERT_EQ(game->m_HandTutorials.size(), 3u);
    auto shown = [&] {
        std::vector<bool> s;
        // Hands are held by weak references; those already passed are switched off rather than
        // destroyed, so lock() still finds them.
        for (auto& h : game->m_HandTutorials) s.push_back(h.lock()->ActiveSelf());
        return s;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    game->IncreaseUserSliceCount();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    game->IncreaseUserSliceCount();
    game->IncreaseUserSliceCount();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(GameManagerTest, ARetryShowsNeitherOpeningNorTutorial) {
    WriteLevels(ONE_CARROT);
    // The record still carries a tutorial text, so it is the retry parameter alone that keeps both
    // popups hidden.
    Start(Params(0, 1, "1"));
    EXPECT_FALSE(opening->ActiveSelf());
    EXPECT_FALSE(tutorial->ActiveSelf());
}

TEST_F(GameManagerTest, MissingOrBadParametersFallBackToLevel4Stage2) {
    WriteLevels(ONE_CARROT);
    // 1.0 is refused although it is a number, since only whole-number text is taken. Level 4 stage
    // 2 has no record in the file, so the milestones stay at the default.
    auto bad = std::make_shared<SceneParameters>(SceneParameters{{"selected_level", "1.0"}, {"selected_stage", "x"}});
    auto* game = Start(bad);
    EXPECT_EQ(game->m_SelectedLevel, 4);
    EXPECT_EQ(game->m_SelectedStage, 2);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"selected_level\" is not an integer"));
    EXPECT_TRUE(engine::Log::Contains("Selected stage: 2"));
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{10, 20, 50})) << "no record: the stored default";
}

TEST_F(GameManagerTest, AScoreTextWithoutMilestonesFallsBackWithAnError) {
    WriteLevels(R"({"levelNumber":1,"listIngredientData":[{"id":"Carrot"}],"scoreString":"ten"})");
    auto* game = Start(Params(0, 1));
    EXPECT_EQ(game->scoreMilestones, (std::vector<int>{10, 20, 50}));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "\"ten\""));
}

TEST_F(GameManagerTest, NothingEndsBeforeTheFirstSlice) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    // Every ending is ready: the last milestone passed, no ingredient left, long idle.
    game->IncreaseScore(60, {});
    game->allIngredients[0].lock()->gameObject()->SetActive(false);
    game->m_AFKTime = 100;
    // Sixty seconds pass, far longer than a full countdown needs, and still nothing ends.
    engine.RunFrames(600, DT);
    EXPECT_EQ(game->gameResult, GameResult::PLAYING);
    EXPECT_FALSE(countdown->ActiveSelf());
    game->IncreaseUserSliceCount();
    engine.Frame(DT);
    EXPECT_EQ(game->gameResult, GameResult::CLEARED) << "the first slice lets it end";
}

// With every ingredient done and the idle rule due below the first milestone, the stage is
// cleared: the ingredients are tested first.
TEST_F(GameManagerTest, AllIngredientsDoneWinsOverTheIdleRule) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    game->IncreaseUserSliceCount();
    game->allIngredients[0].lock()->gameObject()->SetActive(false);
    // The score is 0, so the idle rule would give OVERED and open the game-over popup; CLEARED
    // with the popup hidden shows which rule ran.
    game->m_AFKTime = 100;
    engine.Frame(DT);
    EXPECT_EQ(game->gameResult, GameResult::CLEARED);
    EXPECT_FALSE(gameOver->ActiveSelf());
}

TEST_F(GameManagerTest, ACountdownBrokenOffAtFiveResumesAtFour) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    game->IncreaseUserSliceCount();
    // Two calm seconds come first, so the third look is the one that shows 5.
    ASSERT_EQ(WatchCountdown(3).back(), "5");
    engine::Input::InjectTouchBegan(0, {10, 10});
    engine.Frame(DT);
    engine::Input::InjectTouchEnded(0, {10, 10});
    std::vector<std::string> shown;
    // Hidden seconds and repeats are left out, leaving the order of the numbers: the count goes on
    // from the number after 5 instead of starting over.
    for (const auto& text : WatchCountdown(9))
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_EQ(game->gameResult, GameResult::OVERED);
}

TEST_F(GameManagerTest, IdleCountdownEndsTheStageByScore) {
    struct Case {
        int score;
        GameResult result;
        int stars;
    };
    // The first milestone divides the two results: 9 is below 10 and loses, 10 reaches it and
    // clears with one star.
    for (auto c : {Case{9, GameResult::OVERED, 0}, Case{10, GameResult::CLEARED, 1}, Case{12, GameResult::CLEARED, 1}}) {
        WriteLevels(ONE_CARROT);
        auto* game = Start(Params(0, 1));
        game->IncreaseScore(c.score, {});
        game->IncreaseUserSliceCount();
        auto seen = WatchCountdown(9);
        // Two calm seconds, five numbers, then hidden again because the stage has ended.
        EXPECT_EQ(seen, (std::vector<std::string>{"", "", "5", "4", "3", "2", "1", "", ""})) << c.score;
        EXPECT_EQ(game->gameResult, c.result) << c.score;
        EXPECT_EQ(game->GetStarAchieved(game->currentScore), c.stars) << c.score;
        EXPECT_EQ(gameOver->ActiveSelf(), c.result == GameResult::OVERED);
        // The cases share one engine, so the scene is emptied here; otherwise the next Start()
        // would add a second GameManager beside this one.
        engine.ActiveScene().ForEachObject([&](engine::GameObject& o) { engine::DestroyImmediate(&o); });
        engine.Frame(DT);
    }
}

TEST_F(GameManagerTest, ATouchHidesTheCountdownAndRestartsIdleCounting) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    game->IncreaseUserSliceCount();
    auto seen = WatchCountdown(5);
    ASSERT_EQ(seen.back(), "3");
    engine::Input::InjectTouchBegan(0, {10, 10});
    engine.Frame(DT);
    EXPECT_FALSE(countdown->ActiveSelf());
    // The touch sets the idle time itself back to 0, so it does more than hide the text.
    EXPECT_EQ(game->m_AFKTime, 0);
    engine::Input::InjectTouchEnded(0, {10, 10});
    engine.RunFrames(2, DT);
    EXPECT_EQ(game->gameResult, GameResult::PLAYING);
}

TEST_F(GameManagerTest, MovingThingsKeepTheStageAliveAndOffScreenOnesAreDone) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    auto carrot = game->allIngredients[0].lock();
    auto* carrotBody = carrot->gameObject()->GetComponent<engine::Rigidbody2D>();
    carrotBody->SetVelocity({0.011f, 0});
    EXPECT_TRUE(GameManager::IsMovingObject(*carrot->gameObject()));
    // The limit is exclusive: 0.011 counts as moving, exactly 0.01 does not.
    carrotBody->SetVelocity({0.01f, 0});
    EXPECT_FALSE(GameManager::IsMovingObject(*carrot->gameObject())) << "0.01 units per second is still";

    carrot->gameObject()->transform().SetPosition({0, -5.9f, 0});  // above -1.2 x 5
    game->IncreaseUserSliceCount();  // the first check runs at once
    EXPECT_TRUE(carrot->gameObject()->ActiveSelf());
    carrot->gameObject()->transform().SetPosition({0, -6.1f, 0});  // below it
    // The checks are a second apart, so ten frames are needed to be sure one has seen the new
    // position.
    engine.RunFrames(10, DT);
    EXPECT_FALSE(carrot->gameObject()->ActiveSelf());
    // One more frame lets the controller find that no ingredient is left.
    engine.Frame(DT);
    EXPECT_EQ(game->gameResult, GameResult::CLEARED) << "a deactivated ingredient counts as done";
    EXPECT_TRUE(engine::Log::Contains("Game cleared because all ingredients are in pot"));
}

// A moving drop keeps the stage alive with no countdown; one that falls below the line is
// switched off and stops counting, and the melting sound follows whether drops move.
TEST_F(GameManagerTest, MovingDropsKeepTheStageAliveUntilTheyFallOff) {
    WriteLevels(ONE_CARROT);
    engine::Audio::UseSilent();
    auto* sound = engine::CreateGameObject("Sound")->AddComponent<SoundManager>();
    sound->cheeseMeltingSfxSource = sound->gameObject()->AddComponent<engine::AudioSource>();
    sound->cheeseMelting->clip = engine::AudioClip::Silence("melt", 2.0);
    auto* game = Start(Params(0, 1));
    auto* drop = engine::CreateGameObject("Drop");
    drop->SetTag(std::string(Consts::METABALL_TAG));
    auto* dropBody = drop->AddComponent<engine::Rigidbody2D>();
    dropBody->bodyType = engine::RigidbodyType2D::Kinematic;
    dropBody->gravityScale = 0;
    engine.Frame(DT);
    sound->StopCheeseMeltingSFX();  // the pot's boiling loop runs on the same source
    dropBody->SetVelocity({0.5f, 0});
    game->IncreaseUserSliceCount();
    // Twelve seconds would be more than enough for an idle stage to end, as a full countdown is
    // over by the eighth look.
    for (const auto& text : WatchCountdown(12)) EXPECT_EQ(text, "");
    EXPECT_EQ(game->gameResult, GameResult::PLAYING);
    EXPECT_TRUE(sound->cheeseMeltingSfxSource->IsPlaying());

    drop->transform().SetPosition({0, -6.1f, 0});
    // The 5 shows one look later than in a stage that is idle from the start, because the check
    // that switches the drop off comes first.
    auto seen = WatchCountdown(4);
    EXPECT_FALSE(drop->ActiveSelf());
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "", "5"})) << "the switched-off drop no longer counts as moving";
    EXPECT_FALSE(sound->cheeseMeltingSfxSource->IsPlaying());
}

// A moving drop holds the countdown back only while it can still reach an ingredient still to
// score: one riding a belt below it (or falling past) does not.
TEST_F(GameManagerTest, OnlyDropsThatCanReachAnIngredientHoldTheCountdownBack) {
    struct Case {
        float belowCarrot;
        std::vector<std::string> seen;
    };
    for (auto c : {Case{-0.2f, {"", "", "", ""}}, Case{0.3f, {"", "", "5", "4"}}}) {
        WriteLevels(ONE_CARROT);
        auto* game = Start(Params(0, 1));
        auto* drop = engine::CreateGameObject("Drop");
        drop->SetTag(std::string(Consts::METABALL_TAG));
        auto* dropBody = drop->AddComponent<engine::Rigidbody2D>();
        dropBody->bodyType = engine::RigidbodyType2D::Kinematic;
        engine.Frame(DT);
        const float carrotY = game->allIngredients[0].lock()->gameObject()->transform().Position().y;
        // The sign is turned round: -0.2 puts the drop 0.2 above the carrot, where it can still
        // fall onto it, and 0.3 puts it 0.3 below.
        drop->transform().SetPosition({0, carrotY - c.belowCarrot, 0});
        dropBody->SetVelocity({0.5f, 0});
        game->IncreaseUserSliceCount();
        EXPECT_EQ(WatchCountdown(4), c.seen) << c.belowCarrot;
        EXPECT_EQ(game->gameResult, GameResult::PLAYING);
        engine.ActiveScene().ForEachObject([&](engine::GameObject& o) { engine::DestroyImmediate(&o); });
        engine.Frame(DT);
    }
}

// While some cheese is left to cut the player gets the calm seconds to plan the next cut; once
// every block has melted away nothing is left to plan and the countdown starts at the first check.
TEST_F(GameManagerTest, TheCalmSecondsLastWhileCheeseIsLeftToCut) {
    for (bool melted : {false, true}) {
        WriteLevels(ONE_CARROT);
        auto* game = Start(Params(0, 1));
        auto* container = engine::CreateGameObject("Cheese container");
        container->AddComponent<CheeseController>();
        auto* block = engine::CreateGameObject(CheeseController::CHEESE_CHILD_NAME);
        block->transform().SetParent(&container->transform(), false);
        block->AddComponent<engine::Sliceable>();
        engine.Frame(DT);
        // Removing the block's Sliceable stands for melting; OutOfCheese() then turns true.
        if (melted) engine::Slicer::RemoveSliceable(*block);
        EXPECT_EQ(container->GetComponent<CheeseController>()->OutOfCheese(), melted);
        game->IncreaseUserSliceCount();
        const auto seen = WatchCountdown(3);
        // The first check runs with the slice itself, so without calm seconds the 5 is already up
        // before the first look, which then finds 4.
        EXPECT_EQ(seen, melted ? (std::vector<std::string>{"4", "3", "2"}) : (std::vector<std::string>{"", "", "5"}))
            << melted;
        engine.ActiveScene().ForEachObject([&](engine::GameObject& o) { engine::DestroyImmediate(&o); });
        engine.Frame(DT);
    }
}

// An ingredient that has scored no longer keeps the stage alive, even while it still moves.
TEST_F(GameManagerTest, AScoredIngredientThatStillMovesDoesNotKeepTheStageAlive) {
    // Two carrots are needed: with the second still unscored, the stage goes on after the first
    // has scored and the countdown can be watched.
    WriteLevels(R"({"levelNumber":1,"listIngredientData":[{"id":"Carrot"},{"id":"Carrot"}],"scoreString":"10,20,50"})");
    auto* game = Start(Params(0, 1));
    ASSERT_EQ(game->allIngredients.size(), 2u);
    engine.Frame(DT);  // the ingredients' own set-up
    auto scored = game->allIngredients[0].lock();
    scored->CountObjectScore();
    // 0.5 is far above the 0.01 limit, so the carrot does count as moving; the usual countdown
    // below shows that having scored outweighs that.
    scored->gameObject()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0.5f, 0});
    game->IncreaseUserSliceCount();
    auto seen = WatchCountdown(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "5", "4"}));
    EXPECT_EQ(game->gameResult, GameResult::PLAYING);
}

TEST_F(GameManagerTest, ReachingTheLastMilestoneClearsAtOnce) {
    WriteLevels(ONE_CARROT);
    auto* game = Start(Params(0, 1));
    game->IncreaseUserSliceCount();
    // Exactly 50 is enough, and the next frame ends the stage with no countdown.
    game->IncreaseScore(50, {});
    engine.Frame(DT);
    EXPECT_EQ(game->gameResult, GameResult::CLEARED);
    EXPECT_TRUE(engine::Log::Contains("Game cleared because user get 3 stars"));
}

TEST_F(GameManagerTest, RetryReloadsTheSameStageAsARetry) {
    WriteLevels(ONE_CARROT);
    // An empty scene gives the load a target. No frame follows, so the checks read the parameters
    // as Retry() left them.
    engine.RegisterScene("GamePlayScene", [](engine::Scene&) {});
    auto* game = Start(Params(0, 1));
    game->Retry();
    auto p = SceneManagerWithParameters::GetSceneParameters();
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_level"), "0");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_stage"), "1");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("user_did_retry"), "1");
}
