#pragma once
// The level selection screen: one button per level with its lock state, the stars collected in
// it and, once unlocked, the screenshot of its highest-numbered stage that has one. Choosing an
// unlocked level slides the stage selection screen in and fills it; a locked one shows a popup.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "menus/ScreenshotRequest.h"

namespace engine {
class GameObject;
class UIImage;
class UIText;
}  // namespace engine

namespace cheesepot {

struct LevelItemUIControllerSettings {
    engine::UIImage* levelStatus = nullptr;  // the level's picture; hidden while locked
    engine::UIText* starCounter = nullptr;
    engine::GameObject* lockedShade = nullptr;  // shown over the card while locked
    int levelIndex = 0;
};

// One level button. Its click finds the level selection in the scene and selects its level.
class LevelItemUIController : public engine::BehaviourOf<LevelItemUIController, LevelItemUIControllerSettings> {
public:
    // Shared by level buttons and stage cells.
    enum class LockStatus : int32_t { Locked = 0, Unlocked = 1 };
    static constexpr int MAX_STARS_OF_LEVEL = 30;

    LockStatus lockStatus() const { return mLockStatus; }
    void lockStatus(LockStatus value);
    // "{stars}/30".
    void SetStarsAchieved(int stars);
    // "{stars}/{most}".
    void SetStars(int stars, int most);
    // Locked: the picture is hidden. Unlocked: it is shown and, once read, replaced by the
    // screenshot of the level's highest-numbered stage that has one.
    void SyncLockStatus();
    // Whether a screenshot is still being read.
    bool LoadingScreenshot() const { return m_request != nullptr; }

    LockStatus mLockStatus = LockStatus::Locked;

    ~LevelItemUIController() override;

protected:
    void Start() override;

private:
    friend engine::Routine ShowLevelScreenshot(LevelItemUIController* item);
    std::unique_ptr<ScreenshotRequest> m_request;
};

struct LevelSelectionUIManagerSettings {
    engine::GameObject* lockedLevelPopup = nullptr;
    engine::GameObject* unlockedLevelPopup = nullptr;        // hidden by HideUnlockedLevelPopup
    engine::GameObject* txtUnlockedLevelPopupMsg = nullptr;  // its message
    std::vector<engine::GameObject*> btnLevels;
    // Carries the transition from the level screen to the stage screen.
    engine::GameObject* toStageScreenTransitionController = nullptr;
    // Carries the StageSelectionUIManager.
    engine::GameObject* stageSelectionScreenController = nullptr;
    // Carries the transition from the title to the level screen, if the title is beside it.
    engine::GameObject* toLevelScreenTransitionController = nullptr;
};

class LevelSelectionUIManager
    : public engine::BehaviourOf<LevelSelectionUIManager, LevelSelectionUIManagerSettings> {
public:
    // A locked level shows the locked-level popup. An unlocked one starts the transition to the
    // stage screen, stores its index under "selected_level" and fills the stage screen. The
    // player's own stages are always open.
    void SelectLevel(int levelIndex);
    // The list of the player's own stages on display at once, without a transition (the way back
    // from the stage editor).
    void ShowPlayerStagesAtOnce();
    void ShowLockedLevelPopup();
    void HideLockedLevelPopup();
    void HideUnlockedLevelPopup();
    // The way back is the screen transition bound to the same button.
    void BackBtnPressed() {}

protected:
    // Sets every level button's lock state and star counter.
    void Start() override;
};

}  // namespace cheesepot
