/*
 * Builds a whole HUD scene in memory before each test, so that a test can drive the real manager
 * and score board and read back what they show. SetUp points the engine at scratch paths and a
 * headless screen; Build then creates the objects, hands them to the manager and the board as
 * references, and runs one frame. That order matters: elements need the canvas as their parent,
 * and the references have to be in place before the behaviours start.
 */
#pragma once
// A gameplay HUD as the gameplay scene wires it: camera, canvas, background, texts, popups, the
// score board and the two pop-up templates, over a scratch settings store and asset folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "screens/GamePlayUIManager.h"
#include "screens/ScoreBoardController.h"
#include "screens/ScoreTextController.h"
#include "support/Scratch.h"

namespace cheesepot::test {

class HudTest : public ::testing::Test {
protected:
    static constexpr int SCREEN_WIDTH = 540;
    static constexpr int SCREEN_HEIGHT = 960;

    // GoogleTest makes a new fixture object for each test, so no test inherits another's engine,
    // scene or HUD. The process-wide choices come first because Build already runs a frame.
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Paths::SetAssetPath(m_scratch / "assets");
        engine::Graphics::UseHeadless(SCREEN_WIDTH, SCREEN_HEIGHT);
        // These tests read texts, not glyphs: frames draw text as boxes, without loading a font.
        engine::Font::SetFontFile((m_scratch / "no-font.ttf").string());
        Build();
    }

    engine::Scene& Scene() { return eng.ActiveScene(); }

    // With no parent given the element goes straight under the canvas, so Build has to create the
    // canvas before its first call here.
    engine::GameObject* Element(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::UI::CreateElement(Scene(), name, parent ? parent : &canvas->transform());
    }
    engine::UIText* Text(const std::string& name, engine::Transform* parent = nullptr) {
        return Element(name, parent)->AddComponent<engine::UIText>();
    }
    // Starts hidden, so a test that later finds it active knows that the code under test opened
    // it.
    engine::GameObject* Popup(const std::string& name) {
        auto* popup = Element(name);
        popup->SetActive(false);
        return popup;
    }
    // CreateTemplate takes no scene: the returned shared pointer holds the template, and it is not
    // an element of the HUD's canvas.
    std::shared_ptr<engine::GameObject> PopupTemplate(const std::string& name) {
        auto t = engine::GameObject::CreateTemplate(name);
        t->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 60});
        t->AddComponent<engine::UIText>();
        t->AddComponent<ScoreTextController>();
        return t;
    }

    void Build() {
        auto* cameraObject = Scene().CreateGameObject("Main Camera");
        cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        canvas = engine::UI::CreateCanvas(Scene(), "HUD");

        board = Element("ScoreBoard")->AddComponent<ScoreBoardController>();
        auto* bar = Element("ScoreProgress", &board->transform());
        slider = bar->AddComponent<engine::Slider>();
        fillArea = Element("Fill Area", &bar->transform());
        Element("Fill", &fillArea->transform());
        milestones = Element("Milestones", &bar->transform());
        // The names count from 1: Milestone_1, Milestone_2, Milestone_3.
        for (int i = 1; i <= 3; ++i) Element("Milestone_" + std::to_string(i), &milestones->transform());
        board->txtScore = Text("TxtScore", &board->transform());
        board->scoreProgress = slider;
        board->scoreMilestonesContainer = milestones;
        board->fillArea = fillArea;

        auto* bgObject = Element("Bg");
        bg = bgObject->AddComponent<engine::UIImage>();
        bg->color = BG_BEFORE;

        hud = Scene().CreateGameObject("GamePlayUIManager")->AddComponent<GamePlayUIManager>();
        hud->mainCamera = camera;
        hud->mainCanvas = canvas;
        hud->bg = bg;
        hud->scoreBoardController = board;
        countdown = Popup("InactiveCountDown");
        countdown->AddComponent<engine::UIText>();
        hud->inactiveCountDown = countdown;
        hud->txtStageNumber = Text("TxtStageNumber");
        hud->txtStageIndex = Text("TxtStageIndex");
        hud->txtGamePlayOpenning = Text("TxtGamePlayOpenning");
        hud->txtStageTutorial = Text("TxtStageTutorial");
        hud->scorePopupTemplate = PopupTemplate("ScorePopup");
        hud->bonusPopupTemplate = PopupTemplate("BonusPopup");
        hud->openningUI = Popup("OpenningUI");
        hud->rewardedPopup = Popup("RewardedPopup");
        hud->tutorialPopup = Popup("TutorialPopup");
        hud->pausedPopup = Popup("PausedPopup");
        hud->gameOverPopup = Popup("GameOverPopup");
        hud->specificStageTutorialPopup = Popup("SpecificStageTutorialPopup");
        hud->enjoyGamePopup = Popup("EnjoyGamePopup");
        hud->requestReviewPopup = Popup("RequestReviewPopup");
        // A reference assigned after this frame would come too late for code that reads it while
        // starting.
        eng.Frame(1.0f / 60);  // every behaviour starts
    }

    // Three different channels, so a test can tell an untouched background from a recoloured one.
    static constexpr engine::Color BG_BEFORE{0.1f, 0.2f, 0.3f, 1};

    // Declared before the engine and therefore destroyed after it, so the folder outlives
    // everything the engine holds.
    engine::test::ScratchFolder m_scratch;
    engine::Engine eng;
    // Build fills these pointers. They are only for looking things up: the fixture never deletes
    // what they point to.
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::UIImage* bg = nullptr;
    ScoreBoardController* board = nullptr;
    engine::Slider* slider = nullptr;
    engine::GameObject* fillArea = nullptr;
    engine::GameObject* milestones = nullptr;
    engine::GameObject* countdown = nullptr;
    GamePlayUIManager* hud = nullptr;
};

}  // namespace cheesepot::test
