#pragma once
// The gameplay HUD: stage number texts, background colour, opening panel, tutorial popups,
// inactivity countdown, score and bonus pop-ups, pause/skip/game-over popups, the two review
// popups and the home button. The stage controller and the end flow drive it; the HUD's buttons
// call the Btn... operations. It keeps no game state of its own (the score board keeps its copy
// of the score).
//
// Every reference is a setting that the gameplay scene wires after creating its objects; a
// reference left unset is logged as a warning when it is needed, and the operation goes on
// without it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/platform/Translation.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class UIImage;
class UIText;
}  // namespace engine

namespace cheesepot {

class ScoreBoardController;

struct GamePlayUIManagerSettings {
    engine::Camera* mainCamera = nullptr;    // turns world positions into screen points
    engine::Canvas* mainCanvas = nullptr;    // parent of the pop-up texts
    float popupBottomMargin = 0;             // canvas units at the bottom kept free of pop-ups (the banner)
    engine::UIImage* bg = nullptr;           // full-screen background, coloured per stage
    engine::GameObject* inactiveCountDown = nullptr;  // shown with the seconds left in its text
    engine::UIText* txtStageNumber = nullptr;
    engine::UIText* txtStageIndex = nullptr;  // "STAGE {0}/{1}"
    engine::UIText* txtGamePlayOpenning = nullptr;
    engine::UIText* txtStageTutorial = nullptr;
    ScoreBoardController* scoreBoardController = nullptr;
    // Text elements carrying a ScoreTextController, copied for each pop-up.
    std::shared_ptr<engine::GameObject> scorePopupTemplate;
    std::shared_ptr<engine::GameObject> bonusPopupTemplate;
    engine::GameObject* openningUI = nullptr;
    engine::GameObject* rewardedPopup = nullptr;
    engine::GameObject* tutorialPopup = nullptr;
    engine::GameObject* pausedPopup = nullptr;
    engine::GameObject* gameOverPopup = nullptr;
    engine::GameObject* specificStageTutorialPopup = nullptr;
    engine::GameObject* enjoyGamePopup = nullptr;
    engine::GameObject* requestReviewPopup = nullptr;
    // The back key presses these: pause while the stage is played and no popup is open, resume
    // while the pause popup is open.
    engine::Button* pauseButton = nullptr;
    engine::Button* resumeButton = nullptr;
};

class GamePlayUIManager : public engine::BehaviourOf<GamePlayUIManager, GamePlayUIManagerSettings>,
                          public StageBackdrop {
public:
    using OnReviewProcessComplete = engine::Event<>::Fn;
    // Raised when the review prompt closes, whichever way; shared by every HUD. The HUD never
    // removes listeners: whoever adds one removes it.
    static engine::Event<> ReviewProcessCompleteDelegate;

    static constexpr const char* SCORE_POPUP_FORMAT = "{0}kcal";
    static constexpr const char* BONUS_POPUP_TEXT = engine::TextId("カロリーUP!!");
    // Fired on an animator under the countdown, if it has one, at every new number.
    static constexpr const char* COUNTDOWN_TICK_TRIGGER = "CountdownTick";
    static constexpr const char* STAGE_INDEX_FORMAT = "STAGE {0}/{1}";
    // A stage beyond the game's last one (a new stage in the editor) shows its number alone.
    static constexpr const char* NEW_STAGE_INDEX_FORMAT = "STAGE {0}";
    // One of the player's own stages, by its number among them.
    static constexpr const char* PLAYER_STAGE_INDEX_FORMAT = engine::TextId("マイステージ {0}");

    // ----- set-up, by the stage controller -----
    // The global stage index, alone and as "STAGE {0}/{1}" over the level file's stage count.
    void UpdateStageNumber(int _stageIndex);
    // StageBackdrop: the colour of bg, none without it.
    std::optional<engine::Color> BackgroundImageColor() const override;
    void SetUpOpenningText(const std::string& openningText);
    void SetUpStageTutorial(const std::string& tutorialContent);
    // The colour stored under KEY_GAMEPLAY_BG_COLOR, when it parses as an HTML colour.
    void SetUpGamePlayBg();
    void SetUpScoreBoard(const std::vector<int>& milestones, int maxScore);
    void EnableOpenningUI();
    void DisableOpenningUI();
    void ShowFirstStageTutorialPopUp();
    void EnableTutorialPopup();
    // The hint buttons of the pause and game-over popups, and the line under each that says why
    // a hint needs an ad.
    std::vector<engine::GameObject*> hintButtons;
    std::vector<engine::UIText*> hintMessages;
    void SetHintAvailable(bool available);
    static constexpr const char* HINT_NEEDS_AD_FORMAT = engine::TextId("広告を読み込めません\nあと{0}回でヒントが出ます");
    void ShowHintNeedsAd(int triesLeft);
    void DisableTutorialPopup();

    // ----- during play -----
    // The board adds increaseScore; a "{0}kcal" pop-up rises from the world point. totalScore is
    // not used.
    void UpdateScore(int increaseScore, int totalScore, engine::Vec3 spawnTextPosition);
    void ShowIngredientScoreUp(engine::Vec3 spawnPosition);
    void ShowInactiveCountDown(int secs);
    void HideInactiveCountdown();
    void ShowGameOver();
    void ShowGameCleared();
    void ShowEnjoyGamePopup();

    // ----- buttons -----
    void BtnHomePressed();
    void BtnPausePressed();
    void BtnSkipPressed();
    void BtnConfirmSkipPressed();
    void ShowTutorialPopUp();
    void BtnDismissPressed(engine::GameObject* g);
    void BtnGameFunPressed();
    void BtnNotFunPressed();
    void BtnReviewPressed();
    void BtnCloseReviewPopupPressed();

    void Update(float dt) override;

    // The canvas-local point a pop-up for this world point is placed at; false without a camera
    // or a canvas.
    bool PopupPointFor(engine::Vec3 worldPosition, engine::Vec2& canvasPoint) const;

private:
    // The back key: the pause button, or the resume button while paused.
    void OnBackKey();
    bool AnyPopupShown() const;
    // Copies template under the canvas at the world point's place and gives it the text; the
    // copy, or null when a reference is missing.
    engine::GameObject* SpawnPopup(const std::shared_ptr<engine::GameObject>& popupTemplate, const char* templateName,
                                   engine::Vec3 worldPosition, const std::string& text);
    static void SetText(engine::UIText* target, const char* name, const std::string& text);
    static void SetShown(engine::GameObject* popup, const char* name, bool shown);
    static void RaiseReviewProcessComplete();
};

}  // namespace cheesepot
