/*
 * Sets up a headless engine and wires a level screen and a stage screen together in code, so that
 * the selection behaviours can run without a scene file. A test stores progress and screenshots
 * first, then calls Build, which creates the objects, links the managers, popups and transition,
 * and runs one frame. After that, OpenLevel chooses a level and runs frames until the pictures are
 * read, and Cells and Item give access to what is shown. The helpers share the engine and the
 * pointers that Build fills in, so Build has to come before them.
 */
#pragma once
// A bare level and stage selection on one canvas, as the behaviours need it: five level buttons
// (picture and star counter), a transition between the two screens, a scroll view with a
// grid content, a stage cell template (stage picture, screenshot, three star slots, number) and
// the two popups. The scroll view is 900 high. Progress and screenshots go to the test's scratch data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/LevelSelectionUIManager.h"
#include "menus/SelectionLayouts.h"
#include "menus/StageSelectionUIManager.h"
#include "screens/ScreenTransitionController.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/Utils.h"

namespace cheesepot::test {

// Takes the global stage number, counted across levels, not a stage within a level. The picture is
// one flat colour, so averaging it down leaves that colour and a test can recognise a stage by any
// pixel. A failed write ends only this function, because a gtest ASSERT returns from the function
// it stands in; the test is marked as failed but runs on.
inline void StoreScreenshot(int globalStage, engine::Pixel colour = {10, 20, 30, 255}) {
    ASSERT_TRUE(engine::Image(1080, 1920, colour).WritePng(Utils::ClearedStageScreenshotPath(globalStage)).Ok());
}

class SelectionScreenTest : public ::testing::Test {
protected:
    // The 1080 × 1920 size is what the expected numbers in the tests are worked out from, such as
    // the -1080 of the hidden stage screen and the cell width of 1080 / 3.
    SelectionScreenTest() {
        engine::Log::SetEcho(false);
        engine::Graphics::UseHeadless(1080, 1920);
        engine::Graphics::SetDrawingEnabled(false);
    }

    // Builds the screens; their set-ups run in the first frame.
    void Build(bool withScrollView = true) {
        engine::Scene& scene = engine.ActiveScene();
        engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "Canvas");
        engine::Canvas* topMost = engine::UI::CreateCanvas(scene, "TopMost", 100);
        levelScreen = Stretched("LevelScreen", &canvas->transform());
        stageScreen = Stretched("StageScreen", &canvas->transform());

        lockedLevelPopup = scene.CreateGameObject("LockedLevelPopup", &levelScreen->transform());
        lockedLevelPopup->SetActive(false);
        lockStagePopup = scene.CreateGameObject("LockStagePopup", &stageScreen->transform());
        lockStagePopup->SetActive(false);

        transition = scene.CreateGameObject("Transition")->AddComponent<ScreenTransitionController>();
        transition->mainCanvas = canvas;
        transition->topMostCanvas = topMost;
        transition->inScreenUiContainer = levelScreen;
        transition->outScreenUiContainer = stageScreen;

        // Fields are filled in after AddComponent. That works because the set-ups wait for the
        // Frame at the end of Build; running a frame before then would start them half wired.
        stages = stageScreen->gameObject()->AddComponent<StageSelectionUIManager>();
        stages->lockStagePopup = lockStagePopup;
        stages->background = stageScreen->gameObject()->AddComponent<engine::UIImage>();
        stages->frame = Stretched("Frame", &stageScreen->transform())->gameObject()->AddComponent<engine::UIImage>();
        stages->stageItemUITemplate = CellTemplate();
        if (withScrollView) {
            engine::RectTransform* view = Stretched("ScrollView", &stageScreen->transform());
            view->SetOffsetMin({0, 1020});  // 900 high: the cells do not fit
            scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
            engine::RectTransform* viewport = Stretched("Viewport", &view->transform());
            auto* content = engine::UI::CreateElement(scene, "Content", &viewport->transform())->GetComponent<engine::RectTransform>();
            // Anchored along the top edge and stretched sideways, so a size delta of 0 means the
            // full viewport width. The height starts at 0 and is set by the ScrollExpander from
            // the cells.
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot({0.5f, 1});
            content->SetSizeDelta({0, 0});
            auto* grid = content->gameObject()->AddComponent<StageSelectionGridLayoutGroup>();
            grid->constraintCount = 3;
            content->gameObject()->AddComponent<ScrollExpander>();
            stages->stageSelectionScrollview = view->gameObject();
        }

        levels = levelScreen->gameObject()->AddComponent<LevelSelectionUIManager>();
        levels->lockedLevelPopup = lockedLevelPopup;
        levels->toStageScreenTransitionController = transition->gameObject();
        levels->stageSelectionScreenController = stageScreen->gameObject();
        for (int level = 0; level < LevelManager::NumberOfLevels(); ++level) {
            engine::RectTransform* button = Stretched(engine::Format("Level{0}", level + 1), &levelScreen->transform());
            button->gameObject()->AddComponent<engine::Button>();
            auto* item = button->gameObject()->AddComponent<LevelItemUIController>();
            item->levelIndex = level;
            item->levelStatus = Stretched("Picture", &button->transform())->gameObject()->AddComponent<engine::UIImage>();
            // All level pictures start with this one sprite object, so a test can compare pointers
            // to see that a picture was left alone.
            item->levelStatus->sprite = scenePicture;
            item->lockedShade = Stretched("LockedShade", &button->transform())->gameObject();
            item->starCounter = Stretched("Stars", &button->transform())->gameObject()->AddComponent<engine::UIText>();
            // Pushed in level order, because Item uses the level as the index into this list.
            levels->btnLevels.push_back(button->gameObject());
        }
        // Runs the set-ups, now that every reference is in place.
        Frame();
    }

    engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
        auto* rect = engine::UI::CreateElement(engine.ActiveScene(), name, parent)->GetComponent<engine::RectTransform>();
        engine::UI::Stretch(*rect);
        return rect;
    }

    std::shared_ptr<engine::GameObject> CellTemplate() {
        auto cell = engine::GameObject::CreateTemplate("Cell");
        cell->AddComponent<engine::RectTransform>();
        cell->AddComponent<engine::UIImage>();
        cell->AddComponent<engine::Button>();
        // The local shared_ptr ends with the lambda, so the returned pointer stays usable only
        // because the parent keeps the child. It must not be used once the cell is gone.
        auto child = [](engine::GameObject& parent, const char* name) {
            auto object = engine::GameObject::CreateTemplate(name);
            object->transform().SetParent(&parent.transform(), false);
            object->AddComponent<engine::RectTransform>();
            return object.get();
        };
        engine::GameObject* picture = child(*cell, "Picture");
        // Nothing here hands these objects to the StageItemUIController, which has to find them by
        // name; a child called anything else would not be found.
        child(*picture, StageItemUIControllerSettings::STAGE_IMAGE)->AddComponent<engine::UIImage>();
        child(*picture, StageItemUIControllerSettings::SCREENSHOT_IMAGE)->AddComponent<engine::UIImage>();
        engine::GameObject* stars = child(*cell, StageItemUIControllerSettings::STARS);
        // The slots start with a sprite of their own, so a slot that was never filled can be told
        // from one showing the star.
        for (const char* name : {"Star1", "Star2", "Star3"}) child(*stars, name)->AddComponent<engine::UIImage>()->sprite = emptyStar;
        child(*cell, StageItemUIControllerSettings::STAGE_NUMBER)->AddComponent<engine::UIText>();
        cell->AddComponent<StageItemUIController>();
        return cell;
    }

    void Frame() { engine.Frame(1.0f / 60); }
    // Runs frames until no screenshot is being read (at most ten seconds).
    void WaitForPictures() {
        // A steady clock keeps the limit right even if the system time is changed during the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto loading = [&] {
            for (auto* item : engine.FindObjectsOfType<LevelItemUIController>())
                if (item->LoadingScreenshot()) return true;
            // The cells are fetched anew on every check, since a frame may have replaced them.
            for (auto* cell : Cells())
                if (cell->LoadingScreenshot()) return true;
            return false;
        };
        // At least one frame runs before the first check, so work that only starts or finishes in
        // a frame is not missed. The short sleep leaves time for the reads, which happen off this
        // thread.
        do {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (loading() && std::chrono::steady_clock::now() < end);
        // Reached by success or by the time limit; only this check tells them apart.
        ASSERT_FALSE(loading());
    }
    std::vector<StageItemUIController*> Cells() const {
        // Without a scroll view there is no content to search, so the list is empty. Otherwise it
        // reflects the hierarchy at this moment; do not keep the pointers across a change of
        // level.
        if (!scroll) return {};
        return scroll->Content()->gameObject()->GetComponentsInChildren<StageItemUIController>();
    }
    LevelItemUIController* Item(int level) const {
        return levels->btnLevels[static_cast<size_t>(level)]->GetComponent<LevelItemUIController>();
    }
    // The level must be unlocked: a locked one only brings up the popup and makes no cells, so
    // tests earn the stars for it first.
    void OpenLevel(int level) {
        levels->SelectLevel(level);
        WaitForPictures();
    }

    // Declared first, so it is constructed before the sprites below and destroyed after them. The
    // raw pointers further down own nothing; they point into its scene and stay null until Build.
    engine::Engine engine;
    engine::SpritePtr scenePicture = engine::Sprite::Box({1, 1});
    engine::SpritePtr emptyStar = engine::Sprite::Circle(1);
    engine::RectTransform* levelScreen = nullptr;
    engine::RectTransform* stageScreen = nullptr;
    engine::GameObject* lockedLevelPopup = nullptr;
    engine::GameObject* lockStagePopup = nullptr;
    ScreenTransitionController* transition = nullptr;
    LevelSelectionUIManager* levels = nullptr;
    StageSelectionUIManager* stages = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

}  // namespace cheesepot::test
