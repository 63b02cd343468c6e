/*
 * Fills the level buttons and carries a click on one through to the stage screen. At start the
 * manager gives each usable button its lock state and star count; setting an unlocked state also
 * starts a screenshot read, which a coroutine finishes later. A click goes from the button to the
 * manager, which either shows the locked popup or starts the transition, stores the level index in
 * the settings and loads the stage screen. A scene parameter can ask for the player's own stages
 * to open directly.
 */
#include "menus/LevelSelectionUIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/ScreenshotRequest.h"
#include "menus/StageSelectionUIManager.h"
#include "screens/ScreenTransitionController.h"
#include "stagedata/Consts.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"

namespace cheesepot {

// ----- LevelItemUIController -----

LevelItemUIController::~LevelItemUIController() = default;

void LevelItemUIController::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->onClick.Add(*this, [this] {
            // Looked up at click time, so the button keeps no pointer to the manager; without one
            // the click does nothing.
            if (auto* levels = engine::Engine::Current().FindObjectOfType<LevelSelectionUIManager>())
                levels->SelectLevel(levelIndex);
        });
}

// Syncs even when the value is unchanged: setting Unlocked again after a finished read starts
// another.
void LevelItemUIController::lockStatus(LockStatus value) {
    mLockStatus = value;
    SyncLockStatus();
}

void LevelItemUIController::SetStarsAchieved(int stars) { SetStars(stars, MAX_STARS_OF_LEVEL); }

void LevelItemUIController::SetStars(int stars, int most) {
    if (starCounter) starCounter->SetText(engine::Format("{0}/{1}", stars, most));
}

engine::Routine ShowLevelScreenshot(LevelItemUIController* item) {
    co_await engine::WaitUntil([item] { return item->m_request->Ready(); });
    std::shared_ptr<const engine::Image> square = item->m_request->Take();
    // Ends LoadingScreenshot and lets a later SyncLockStatus start a new read.
    item->m_request.reset();
    // The item may have been locked again during the wait. Without an image the card keeps its
    // picture.
    if (square && item->levelStatus && item->mLockStatus == LevelItemUIController::LockStatus::Unlocked)
        item->levelStatus->sprite = engine::Sprite::FromImage(square);
}

void LevelItemUIController::SyncLockStatus() {
    if (lockedShade) lockedShade->SetActive(mLockStatus == LockStatus::Locked);
    if (mLockStatus == LockStatus::Locked) {
        if (levelStatus) levelStatus->SetEnabled(false);
        return;
    }
    if (levelStatus) levelStatus->SetEnabled(true);
    // The player's own stages keep their card's picture.
    if (levelIndex == PlayerStages::LEVEL_INDEX) return;
    // A second coroutine would share m_request and find it null once the first had reset it.
    if (m_request) return;  // already reading
    // Set before the coroutine starts, because its wait reads m_request.
    m_request = ScreenshotRequest::HighestStage(levelIndex, LevelManager::GetNumOfStagesOfLevel(levelIndex));
    StartCoroutine(ShowLevelScreenshot(this));
}

// ----- LevelSelectionUIManager -----

void LevelSelectionUIManager::Start() {
    for (engine::GameObject* button : btnLevels) {
        if (!button || !button->GetComponent<engine::Button>()) continue;
        auto* item = button->GetComponent<LevelItemUIController>();
        if (!item) continue;
        if (item->levelIndex == PlayerStages::LEVEL_INDEX) {
            item->lockStatus(LevelItemUIController::LockStatus::Unlocked);
            // The maximum grows with the number of stages, unlike the fixed 30 of the other
            // levels: four stages give 4 * MAX_STARS.
            item->SetStars(PlayerStages::StarsCollected(),
                           LevelManager::MAX_STARS * static_cast<int>(PlayerStages::Globals().size()));
            continue;
        }
        item->lockStatus(LevelManager::IsLevelUnlocked(item->levelIndex) ? LevelItemUIController::LockStatus::Unlocked
                                                                         : LevelItemUIController::LockStatus::Locked);
        item->SetStarsAchieved(LevelManager::StarAchievedOnLevel(item->levelIndex));
    }
    const std::string open(Consts::KEY_OPEN_SCREEN);
    if (SceneManagerWithParameters::GetParam(open) == Consts::OPEN_PLAYER_STAGES) {
        SceneManagerWithParameters::SetParam(open, "");
        // After the transitions' own set-ups, which put the screens in their places.
        StartCoroutine([](LevelSelectionUIManager* self) -> engine::Routine {
            // self is a parameter, not a capture: parameters are copied into the coroutine's
            // frame, while the lambda object is gone after this statement.
            co_await engine::WaitForEndOfFrame();
            self->ShowPlayerStagesAtOnce();
        }(this));
    }
}

void LevelSelectionUIManager::ShowPlayerStagesAtOnce() {
    for (engine::GameObject* carrier : {toLevelScreenTransitionController, toStageScreenTransitionController})
        if (auto* transition = carrier ? carrier->GetComponent<ScreenTransitionController>() : nullptr)
            transition->ShowEnteredAtOnce();
    engine::Settings::SetInt(Consts::KEY_SELECTED_LEVEL, PlayerStages::LEVEL_INDEX);
    if (stageSelectionScreenController)
        if (auto* stages = stageSelectionScreenController->GetComponent<StageSelectionUIManager>()) stages->Load();
}

void LevelSelectionUIManager::SelectLevel(int levelIndex) {
    // The player's own stages skip the lock check. A locked level returns before the stored
    // selection changes.
    if (levelIndex != PlayerStages::LEVEL_INDEX && !LevelManager::IsLevelUnlocked(levelIndex)) {
        ShowLockedLevelPopup();
        return;
    }
    if (toStageScreenTransitionController)
        if (auto* transition = toStageScreenTransitionController->GetComponent<ScreenTransitionController>())
            transition->MakingEnterScreenTransition();
    // Stored before Load, which is not passed the index.
    engine::Settings::SetInt(Consts::KEY_SELECTED_LEVEL, levelIndex);
    if (stageSelectionScreenController)
        if (auto* stages = stageSelectionScreenController->GetComponent<StageSelectionUIManager>()) stages->Load();
}

void LevelSelectionUIManager::ShowLockedLevelPopup() {
    // With no popup set, choosing a locked level shows nothing.
    if (lockedLevelPopup) lockedLevelPopup->SetActive(true);
}

void LevelSelectionUIManager::HideLockedLevelPopup() {
    if (lockedLevelPopup) lockedLevelPopup->SetActive(false);
}

void LevelSelectionUIManager::HideUnlockedLevelPopup() {
    if (unlockedLevelPopup) unlockedLevelPopup->SetActive(false);
}

}  // namespace cheesepot
