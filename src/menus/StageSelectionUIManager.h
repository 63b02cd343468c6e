#pragma once
// The stage selection screen: the stages of the chosen level as cells made from a template, each
// with its global stage number, its stars and a lock, an open lock or the screenshot of the
// cleared stage; the background takes the level's colour and the frame the level's picture.
// Choosing an unlocked stage loads the gameplay scene for it; a locked one shows a popup.
#include <functional>
#include <optional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/platform/Translation.h"
#include "menus/LevelSelectionUIManager.h"

namespace engine {
class GameObject;
class UIImage;
class UIText;
}  // namespace engine

namespace cheesepot {

struct SelectStageSprites {
    static constexpr std::string_view LOCK = "Sprites/3_selectstage/img_s_lock";
    static constexpr std::string_view UNLOCK = "Sprites/3_selectstage/img_s_unlock";
    static constexpr std::string_view STAR = "Sprites/3_selectstage/img_s_star";
    // {0}: level index + 1.
    static constexpr std::string_view FRAME_FORMAT = "Sprites/3_selectstage/img_stage_frame_{0}";
    // A picture loaded once per run and shared afterwards.
    static engine::SpritePtr Get(std::string_view resourcePath);
};

// The parts of a cell are found by these names among the cell's descendants when they are not
// given or lie outside the cell (a cell made from a template finds its own copies).
struct StageItemUIControllerSettings {
    static constexpr const char* STAGE_IMAGE = "StageImage";
    static constexpr const char* SCREENSHOT_IMAGE = "Screenshot";
    static constexpr const char* STARS = "Stars";  // its children are the star slots, in order
    static constexpr const char* STAGE_NUMBER = "StageNumber";
    static constexpr const char* HINT_BULB = "HintBulb";  // shown once the stage was cleared with a hint
    // One of the player's own stages that the solver proved: "証明済み" and the par.
    static constexpr const char* PROOF = "Proof";
    static constexpr const char* PROOF_FORMAT = engine::TextId("証明済み パー{0}");
    static constexpr const char* PLAYER_STAGE_FORMAT = engine::TextId("マイ {0}");

    int levelIndex = 0;
    int m_StageIndex = 1;
    LevelItemUIController::LockStatus mLockStatus = LevelItemUIController::LockStatus::Locked;
    engine::UIImage* stageImage = nullptr;
    engine::UIImage* screenshotImage = nullptr;
    std::vector<engine::GameObject*> stars;
    engine::UIText* txtStageNumber = nullptr;
    int mStarAchieved = 0;
};

class StageItemUIController : public engine::BehaviourOf<StageItemUIController, StageItemUIControllerSettings> {
public:
    using LockStatus = LevelItemUIController::LockStatus;

    int StageIndex() const { return m_StageIndex; }
    void StageIndex(int value) { m_StageIndex = value; }
    LockStatus lockStatus() const { return mLockStatus; }
    void lockStatus(LockStatus value);
    int StarAchieved() const { return mStarAchieved; }
    void StarAchieved(int value);

    // Fills the first mStarAchieved star slots; the others keep their look.
    void SyncStarsAchieved();
    // "STAGE {global stage index}"; "マイ {n}" for the player's stage n, with its proof.
    void SetStageNumberText();
    // Locked: the lock and no screenshot. Unlocked: the picture routine.
    void SyncLockStatus();
    // Picture routine: at the end of the frame the screenshot is read off the game thread; once
    // read, the cell shows it (and no stage picture), or the open lock when there is none.
    void SetStageScreenshotIfHave();
    // Whether the picture routine is still running.
    bool LoadingScreenshot() const { return m_loading; }

    ~StageItemUIController() override;

protected:
    void Awake() override;

private:
    friend engine::Routine ShowStageScreenshot(StageItemUIController* cell);
    std::unique_ptr<ScreenshotRequest> m_request;
    bool m_loading = false;
};

struct StageSelectionUIManagerSettings {
    engine::GameObject* lockStagePopup = nullptr;
    // One cell: a button with a StageItemUIController.
    std::shared_ptr<engine::GameObject> stageItemUITemplate;
    // The scroll view whose content receives the cells.
    engine::GameObject* stageSelectionScrollview = nullptr;
    engine::UIImage* background = nullptr;  // coloured per level
    engine::UIImage* frame = nullptr;       // picture per level
    // Shown with the player's own stages only: their buttons below the list (which then ends
    // above them), and a text while there are none.
    engine::GameObject* playerStagesBar = nullptr;
    engine::GameObject* noPlayerStagesText = nullptr;
    float playerStagesBarHeight = 0;
    // Choosing one of the player's stages (its global number) opens what is done with it.
    std::function<void(int globalStage)> choosePlayerStage;
};

class StageSelectionUIManager
    : public engine::BehaviourOf<StageSelectionUIManager, StageSelectionUIManagerSettings> {
public:
    // Shows the level stored under "selected_level" (0 when absent).
    void Load();
    // A locked stage shows the locked-stage popup; an unlocked one loads the gameplay scene.
    void SelectStage(int stageIndex);
    void HideLockedStagePopup();
    void BackBtnPressed() {}

    int m_SelectedLevel = 0;
    // The stage numbers the cells show: 1 to the level's count, or the player's own stages.
    std::vector<int> StageNumbers() const;

private:
    void FillCells();
    void ShowPlayerStagesBar(bool shown);
    std::optional<engine::Vec2> m_scrollSize, m_scrollAt;
};

}  // namespace cheesepot
