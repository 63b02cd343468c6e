#pragma once
// The gameplay scene on a test level file: a scratch persistent folder and settings store, the
// silent audio back end, no drawing, and two stages:
//   1  a tomato (20 kcal) on a cheese block above a pot; milestones 10, 15, 20
//   2  a sausage (80 kcal) on a cheese block above a tilted hot plate that leads to a pot;
//      milestones 80, 100, 120
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/slicing/SwipeController.h"
#include "services/SceneManagerWithParameters.h"
#include "play/GameManager.h"
#include "scenes/Scenes.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "support/Scratch.h"

namespace cheesepot::test {

inline constexpr const char* TEST_LEVELS =
    R"({"levelNumber":1,"listCheeseSourceData":[{"id":"Cheese","position":{"x":0,"y":2.2},"scale":{"x":1,"y":1}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[],"listIngredientData":[{"id":"Tomato","position":{"x":-0.25,"y":2.92},"rotation":{"x":0,"y":0,"z":0.0,"w":1.0},"scale":{"x":1,"y":1}}],"listHandTutorialData":[{"id":"HandTutorial","position":{"x":0.5,"y":2.2},"rotation":{"x":0,"y":0,"z":0.656059,"w":0.75471},"scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"scoreString":"10,15,20","backgroundColor":"40A4EE","openningText":"チーズを切って\n鍋に落とそう","tutorialText":"スワイプでチーズを切ろう"};)"
    "\n"
    R"({"levelNumber":2,"listCheeseSourceData":[{"id":"Cheese","position":{"x":-1.2,"y":2.6},"scale":{"x":1,"y":1}}],"listPotTargetData":[{"id":"Pot","position":{"x":1.2,"y":-3.5},"scale":{"x":1,"y":1}}],"listObstacleData":[{"id":"HotPlate","position":{"x":-0.7,"y":-0.4},"rotation":{"x":0,"y":0,"z":-0.190809,"w":0.981627},"scale":{"x":1.3,"y":1},"rotateDirection":0,"rotatingSpeed":0}],"listIngredientData":[{"id":"Sausage","position":{"x":-1.4,"y":3.15},"rotation":{"x":0,"y":0,"z":0.0,"w":1.0},"scale":{"x":1,"y":1}}],"listHandTutorialData":[],"scoreString":"80,100,120","backgroundColor":"40A4EE","openningText":"熱い鉄板で\nカロリー1.5倍","tutorialText":""})";

// Swipes that cut the block of stage 1 near its right end (the tomato falls) or its left end
// (the tomato stays); and the block of stage 2 near its right end.
inline constexpr engine::Vec2 STAGE1_DROP_FROM{0.4f, 1.5f}, STAGE1_DROP_TO{0.6f, 2.85f};
inline constexpr engine::Vec2 STAGE1_KEEP_FROM{-0.72f, 1.5f}, STAGE1_KEEP_TO{-0.6f, 2.6f};
inline constexpr engine::Vec2 STAGE2_DROP_FROM{-0.8f, 1.9f}, STAGE2_DROP_TO{-0.62f, 3.0f};

inline constexpr float FRAME = 1.0f / 60;

// The level file, no font and quiet output, shared by every gameplay test.
class GamePlayEnvironment {
public:
    GamePlayEnvironment() {
        engine::Log::SetEcho(false);
        // These tests read texts, not glyphs.
        engine::Font::SetFontFile((m_scratch / "no-font.ttf").string());
        m_levels = m_scratch.Write("Levels.json", TEST_LEVELS);
        engine::Resources::Override(LevelManager::LevelResourcePath, m_levels);
    }
    const std::filesystem::path& LevelsFile() const { return m_levels; }
    const engine::test::ScratchFolder& Scratch() const { return m_scratch; }

private:
    engine::test::ScratchFolder m_scratch;
    std::filesystem::path m_levels;
};

class GamePlayTest : public ::testing::Test {
protected:
    GamePlayTest() {
        engine::Audio::UseSilent();
        engine::Graphics::SetDrawingEnabled(false);
        RegisterGameScenes(engine);
    }

    // Loads the gameplay scene for a stage of level 0 and runs its first two frames: the scene's
    // set-ups build the stage in the first, the stage objects' own set-ups run in the second.
    void Load(int stage, bool retry = true) {
        auto parameters = std::make_shared<SceneParameters>(SceneParameters{
            {std::string(Consts::KEY_SELECTED_LEVEL), "0"},
            {std::string(Consts::KEY_SELECTED_STAGE), std::to_string(stage)},
            {std::string(Consts::KEY_USER_DID_RETRY), retry ? "1" : "0"},
        });
        SceneManagerWithParameters::Load(GAMEPLAY_SCENE, parameters);
        engine.Frame(FRAME);
        engine.Frame(FRAME);
    }
    GameManager* Game() const { return engine.FindObjectOfType<GameManager>(); }
    void Swipe(engine::Vec2 from, engine::Vec2 to) {
        auto* swiper = engine.FindObjectOfType<engine::SwipeController>();
        ASSERT_NE(swiper, nullptr);
        EXPECT_TRUE(swiper->Swipe(from, to));
    }
    // Runs frames until the stage has a result or the time is up; calls each after every frame.
    // A stopped clock (time scale 0) still ends by the frames those seconds would take.
    void RunUntilResult(double seconds, const std::function<void()>& each = {}) {
        const double end = engine.Time().time + seconds;
        for (double frames = std::ceil(seconds / FRAME); engine.Time().time < end && frames > 0; --frames) {
            engine.Frame(FRAME);
            if (each) each();
            GameManager* game = Game();
            if (game && game->gameResult != GameResult::PLAYING) return;
        }
    }
    engine::GameObject* Find(const std::string& path) const {
        for (auto* root : engine::Engine::Current().ActiveScene().RootObjects()) {
            if (root->Name() == path) return root;
            const auto slash = path.find('/');
            if (slash != std::string::npos && root->Name() == path.substr(0, slash))
                if (auto* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    GamePlayEnvironment env;
    engine::Engine engine;
};

}  // namespace cheesepot::test
