#pragma once
// The selection screens as the title scene holds them, in a scene of their own: a canvas with a
// stand-in title screen (one "levels" button) and the selection screens built beside it. Progress
// and screenshots go to the test's scratch data folder through the progress store's own functions.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/LevelSelectionUIManager.h"
#include "menus/StageSelectionUIManager.h"
#include "scenes/Scenes.h"
#include "scenes/SelectionScreens.h"
#include "scenes/UiKit.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/Utils.h"

namespace cheesepot::test {

inline constexpr const char* SELECTION_TEST_SCENE = "SelectionTestScene";
inline constexpr float SELECTION_FRAME = 1.0f / 60;

// A 1080 × 1920 screenshot of flat colour, as the end flow stores one.
inline engine::Image FlatScreenshot(engine::Pixel colour) { return engine::Image(1080, 1920, colour); }

// Clears (level, stage) with stars and stores its screenshot in colour.
inline void ClearStage(int level, int stage, int stars, engine::Pixel colour) {
    LevelManager::MarkStageAsSolved(level, stage, stars);
    const auto written =
        FlatScreenshot(colour).WritePng(Utils::ClearedStageScreenshotPath(
            LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(level, stage)));
    ASSERT_TRUE(written.Ok());
}

class SelectionSceneTest : public ::testing::Test {
protected:
    SelectionSceneTest() {
        engine::Log::SetEcho(false);
        engine::Audio::UseSilent();
        engine::Graphics::UseHeadless(1080, 1920);
        engine::Graphics::SetDrawingEnabled(false);
        engine = std::make_unique<engine::Engine>();
        RegisterGameScenes(*engine);
        engine->RegisterScene(SELECTION_TEST_SCENE, [this](engine::Scene& scene) {
            engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "TopCanvas");
            engine::RectTransform* title = ui::Stretched(scene, "TitleScreen", &canvas->transform());
            ui::AddImage(*title, nullptr, engine::Color{1, 1, 1, 1});
            levelsButton = ui::TextButton(scene, "BtnLevels", &title->transform(), ui::anchor::CENTER, {0, 0},
                                          {500, 140}, "レベル", ui::ButtonKind::Primary);
            screens = BuildSelectionScreens(scene, &canvas->transform(), title, levelsButton);
        });
    }

    // Loads the scene and runs its first frame (set-ups).
    void Open() {
        engine->LoadScene(SELECTION_TEST_SCENE);
        Frame();
    }
    void Frame() { engine->Frame(SELECTION_FRAME); }
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += SELECTION_FRAME) Frame();
    }
    // Runs frames until every screenshot asked for has been read (at most ten seconds).
    void WaitForPictures() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Loading() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(Loading());
    }
    bool Loading() const {
        for (auto* item : engine->FindObjectsOfType<LevelItemUIController>())
            if (item->LoadingScreenshot()) return true;
        for (auto* cell : engine->FindObjectsOfType<StageItemUIController>())
            if (cell->LoadingScreenshot()) return true;
        return false;
    }
    // The stage cells in order.
    std::vector<StageItemUIController*> Cells() const {
        std::vector<StageItemUIController*> cells;
        auto* scroll = screens.stageScreen->transform().Find(SelectionScreenNames::SCROLL_VIEW);
        if (!scroll) return cells;
        for (auto* cell : scroll->gameObject().GetComponentsInChildren<StageItemUIController>()) cells.push_back(cell);
        return cells;
    }
    LevelItemUIController* LevelItem(int level) const {
        return screens.levelSelection->btnLevels[static_cast<size_t>(level)]->GetComponent<LevelItemUIController>();
    }
    void ClickLevel(int level) { screens.levelSelection->btnLevels[static_cast<size_t>(level)]->GetComponent<engine::Button>()->Click(); }
    // Title -> level selection, and the slide settled.
    void ShowLevels() {
        levelsButton->Click();
        Frames(1.1f);
    }

    std::unique_ptr<engine::Engine> engine;
    SelectionScreens screens;
    engine::Button* levelsButton = nullptr;
};

}  // namespace cheesepot::test
