/*
 * Checks what the stage controller does when the player moves on, retries or asks to skip a stage.
 * A test sets the level and stage straight on the current GameManager, calls one of its methods,
 * then runs a frame so that a requested scene load takes place, and reads the active scene, the
 * passed parameters or the log. A scene load brings a new controller, so it is looked up again
 * before each use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/Scratch.h"
#include "engine/platform/Settings.h"
#include "play/GameManager.h"
#include "services/AdManager.h"
#include "services/AppController.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

using namespace cheesepot;

namespace {
constexpr float FRAME = 1.0f / 60;

// A stage controller alone in a scene, with the two service singletons; the scenes it may load
// are empty, so only the load and its parameters are seen.
class GameManagerEndFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Paths::SetPersistentDataPath(m_scratch / "data");
        engine::Settings::UseFile(m_scratch / "data" / "settings.json");
        for (const char* name : {TOP_SCENE, GAMEPLAY_SCENE, "Stage"})
            engine.RegisterScene(name, [this](engine::Scene& scene) { Populate(scene); });
        engine.LoadScene("Stage");
        engine.Frame(FRAME);
    }
    // Used for the title, gameplay and stage scenes alike, so a controller and the services are
    // there again after a load and retries can follow one another.
    void Populate(engine::Scene& scene) {
        auto* services = scene.CreateGameObject("Services");
        services->AddComponent<AppController>();
        services->AddComponent<AdManager>();
        scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    }
    GameManager* Game() { return engine.FindObjectOfType<GameManager>(); }
    GameManager* At(int level, int stage) {
        GameManager* game = Game();
        game->m_SelectedLevel = level;
        game->m_SelectedStage = stage;
        return game;
    }
    // Hands out at most 3 stars a stage, from stage 1 on: 19 becomes six stages with 3 and a
    // seventh with 1. Ten stages make 30 the most it can give.
    void EarnStarsOnLevel0(int stars) {
        for (int stage = 1; stage <= 10 && stars > 0; ++stage, stars -= 3)
            LevelManager::MarkStageAsSolved(0, stage, std::min(stars, 3));
    }
    int Warnings(const std::string& text) const {
        int n = 0;
        for (const auto& line : engine::Log::Lines())
            if (line.text == text) ++n;
        return n;
    }
    std::string Param(const char* key) { return SceneManagerWithParameters::GetParam(key); }

    engine::test::ScratchFolder m_scratch;
    engine::Engine engine;
};

TEST_F(GameManagerEndFlowTest, NextStageGoesOnOrBackToTheTitle) {
    struct Case {
        int level, stage, starsOnLevel0;
        const char* scene;
        const char* nextLevel;
        const char* nextStage;
    } cases[] = {
        {0, 10, 19, TOP_SCENE, nullptr, nullptr},     // level 1 still locked
        {0, 10, 20, GAMEPLAY_SCENE, "1", "1"},
        {4, 9, 30, GAMEPLAY_SCENE, "4", "10"},        // on to the last stage
        {4, 10, 30, TOP_SCENE, nullptr, nullptr},     // the last stage of the game
        {2, 5, 0, GAMEPLAY_SCENE, "2", "6"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Solved stages are stored in the settings, so a separate settings file keeps the stars of
        // one case from unlocking levels in the next.
        engine::Settings::UseFile(m_scratch / ("case" + std::to_string(++n)) / "settings.json");
        engine.LoadScene("Stage");
        engine.Frame(FRAME);
        EarnStarsOnLevel0(c.starsOnLevel0);
        At(c.level, c.stage)->NextStage();
        engine.Frame(FRAME);
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene) << c.level << "-" << c.stage;
        // Cases that end at the title leave the parameters unchecked.
        if (c.nextLevel) {
            EXPECT_EQ(Param(Consts::KEY_SELECTED_LEVEL.data()), c.nextLevel);
            EXPECT_EQ(Param(Consts::KEY_SELECTED_STAGE.data()), c.nextStage);
            EXPECT_EQ(Param(Consts::KEY_USER_DID_RETRY.data()), "0");
        }
    }
}

TEST_F(GameManagerEndFlowTest, EveryThirdRetryOfTheRunAsksForAnInterstitial) {
    std::string asked;
    for (int retry = 1; retry <= 9; ++retry) {
        // The log is emptied so that a warning found below belongs to this retry; with no ad
        // loaded, the warning is the sign that one was asked for.
        engine::Log::Clear();
        At(1, 4)->Retry();
        asked += Warnings("Interstitial ad not loaded") ? "x" : ".";
        engine.Frame(FRAME);
        ASSERT_EQ(engine.ActiveScene().Name(), GAMEPLAY_SCENE);
        EXPECT_EQ(Param(Consts::KEY_SELECTED_LEVEL.data()), "1");
        EXPECT_EQ(Param(Consts::KEY_SELECTED_STAGE.data()), "4");
        EXPECT_EQ(Param(Consts::KEY_USER_DID_RETRY.data()), "1");
    }
    // An x stands for a retry that asked: the 3rd, 6th and 9th.
    EXPECT_EQ(asked, "..x..x..x");
    EXPECT_EQ(AppController::Instance->m_RetryCount, 9) << "the count outlives the scene";
}

TEST_F(GameManagerEndFlowTest, ASkipWithoutARewardedAdChangesNothing) {
    At(1, 4)->RequestViewRewaredAd();
    engine.Frame(FRAME);
    EXPECT_EQ(engine.ActiveScene().Name(), "Stage");
    EXPECT_EQ(Warnings("Reward ad not loaded"), 1);
    EXPECT_EQ(AdManager::RewardAdClosed.Count(), 0u);
}

}  // namespace
