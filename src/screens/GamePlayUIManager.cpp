/*
 * Turns calls from the stage flow and button presses into changed texts, shown or hidden popups
 * and short-lived labels on the gameplay screen. Most operations end in SetText or SetShown, which
 * log a warning and change nothing when their reference is unset. Score and bonus labels go
 * through SpawnPopup, which converts the world point with PopupPointFor, copies a template under
 * the canvas and fits the copy among the labels already there. The back key is polled in Update
 * and becomes a click on the pause or resume button, so it runs the same handlers as a touch. The
 * review buttons raise ReviewProcessCompleteDelegate once the prompt has ended.
 */
#include "screens/GamePlayUIManager.h"

#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/platform/Translation.h"
#include "services/SceneManagerWithParameters.h"
#include "screens/ScoreBoardController.h"
#include "screens/ScoreTextController.h"
#include "screens/StagePlayState.h"
#include "stagedata/Consts.h"
#include "stagedata/HtmlColor.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"

namespace cheesepot {
namespace {

// Returns void so that a void operation can warn and leave in one statement, `return
// Missing(...)`; functions with a result call it and then return their own failure value.
void Missing(const char* name) { engine::Log::Warning(engine::Format("GamePlayUIManager: {0} is not set", name)); }

}  // namespace

engine::Event<> GamePlayUIManager::ReviewProcessCompleteDelegate;

// ----- helpers

void GamePlayUIManager::SetText(engine::UIText* target, const char* name, const std::string& text) {
    if (!target) return Missing(name);
    target->SetText(text);
}

void GamePlayUIManager::SetShown(engine::GameObject* popup, const char* name, bool shown) {
    if (!popup) return Missing(name);
    popup->SetActive(shown);
}

void GamePlayUIManager::RaiseReviewProcessComplete() {
    if (ReviewProcessCompleteDelegate.Count() > 0) ReviewProcessCompleteDelegate.Raise();
}

// canvasPoint is written only on the paths that return true; after false the caller's value is
// untouched and must not be used.
bool GamePlayUIManager::PopupPointFor(engine::Vec3 worldPosition, engine::Vec2& canvasPoint) const {
    if (!mainCamera) {
        Missing("mainCamera");
        return false;
    }
    if (!mainCanvas) {
        Missing("mainCanvas");
        return false;
    }
    const engine::Vec3 screen = mainCamera->WorldToScreenPoint(worldPosition);
    const engine::Vec2 screenPoint{screen.x, screen.y};
    if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(mainCanvas->Rect(), screenPoint, mainCamera,
                                                                   canvasPoint)) {
        // Fallback when the screen point cannot be mapped onto the canvas rectangle: y is counted
        // from the top edge of the screen, so on a screen 1920 high a y of 1500 becomes -420
        // before scaling. The function still returns true, so the label appears rather than being
        // dropped.
        const float height = static_cast<float>(engine::Screen::Height());
        canvasPoint = engine::Vec2{screenPoint.x, screenPoint.y - height} * mainCanvas->ScaleFactor();
    }
    return true;
}

engine::GameObject* GamePlayUIManager::SpawnPopup(const std::shared_ptr<engine::GameObject>& popupTemplate,
                                                  const char* templateName, engine::Vec3 worldPosition,
                                                  const std::string& text) {
    if (!popupTemplate) {
        Missing(templateName);
        return nullptr;
    }
    engine::Vec2 point;
    // Both checks come before Instantiate, so a failed call leaves no half-prepared copy under the
    // canvas.
    if (!PopupPointFor(worldPosition, point)) return nullptr;
    engine::Transform& canvas = mainCanvas->transform();
    engine::GameObject* popup = engine::Instantiate(*popupTemplate, &canvas);
    engine::Transform& placed = popup->transform();
    placed.SetLocalPosition({point.x, point.y, 0});
    placed.SetLocalEulerZ(0);
    if (auto* rect = popup->GetComponent<engine::RectTransform>()) {
        // The layout rectangle takes the new local position as its anchored position, except when
        // that position happens to equal the template's: then it would keep the template's
        // offset, measured from the new anchors. Shift it so the point stays the local position.
        rect->Sync();
        // Reads back where Sync left the copy. If the point is (50, 60) and the local position
        // reads (30, 40), the anchored position is shifted by (20, 20).
        const engine::Vec2 local = placed.LocalPosition().xy();
        if (!(local == point)) rect->SetAnchoredPosition(rect->AnchoredPosition() + (point - local));
    }
    auto* label = popup->GetComponentInChildren<engine::UIText>(true);
    if (label) {
        label->SetText(text);
    } else {
        // A template without a text is reported, but its copy is still placed and returned.
        engine::Log::Warning(engine::Format("GamePlayUIManager: {0} has no text", templateName));
    }
    auto* controller = popup->GetComponent<ScoreTextController>();
    auto* rect = popup->GetComponent<engine::RectTransform>();
    if (controller && rect) {
        // As wide as its text, inside the screen for its whole rise and clear of the others.
        if (label && !label->wrap) {
            // A preferred width of 100 with an outline of 3 gives 100 + 6 + 20 = 126: the outline
            // counts on both sides and 20 is spare room. A wider template keeps its own width.
            // This has to precede PlaceScorePopup, which is given the resulting size.
            const float width = label->PreferredSize().x + 2 * label->outlineWidth + 20;
            rect->SetSizeDelta({std::max(rect->SizeDelta().x, width), rect->SizeDelta().y});
        }
        // Paths of the labels the new one has to avoid. The copy is already under the canvas, so
        // it must be left out or it would dodge itself; labels already destroyed but still found
        // there no longer take up room.
        std::vector<ScorePopupPath> others;
        for (auto* other : canvas.gameObject().GetComponentsInChildren<ScoreTextController>())
            if (other != controller && !other->gameObject()->IsDestroyed()) others.push_back(other->Path());
        // The canvas in the pop-up's anchored positions: measured from its anchor point.
        engine::Rect area = mainCanvas->Rect().GetRect();
        // With a canvas rectangle from x = -540 and 1080 wide, a minimum anchor of 0.5 gives
        // anchor.x = 0 and leaves area.x at -540; a minimum anchor of 0 gives -540 and moves
        // area.x to 0.
        const engine::Vec2 anchor{area.x + rect->AnchorMin().x * area.width, area.y + rect->AnchorMin().y * area.height};
        area.x -= anchor.x;
        // Raises the lower edge by the margin, and the next line shortens the height by the same
        // amount so the top edge stays put. With the anchor at 0, y = -960, height 1920 and margin
        // 100 become y = -860 and height 1820. A margin taller than the canvas gives height 0, not
        // a negative one.
        area.y -= anchor.y - popupBottomMargin;
        area.height = std::max(0.0f, area.height - popupBottomMargin);
        rect->SetAnchoredPosition(
            PlaceScorePopup(rect->AnchoredPosition(), rect->SizeDelta(), controller->settings(), area, others));
    }
    return popup;
}

// ----- set-up

void GamePlayUIManager::UpdateStageNumber(int _stageIndex) {
    // Player stages are handled first and return early, because they show their number among the
    // player's own stages and not the global index, which would otherwise be compared with the
    // level file's total.
    if (PlayerStages::IsPlayerStage(_stageIndex)) {
        const int number = PlayerStages::NumberOf(_stageIndex);
        SetText(txtStageNumber, "txtStageNumber", std::to_string(number));
        SetText(txtStageIndex, "txtStageIndex", engine::Format(engine::Tr(PLAYER_STAGE_INDEX_FORMAT), number));
        return;
    }
    SetText(txtStageNumber, "txtStageNumber", std::to_string(_stageIndex));
    // With a total of 50, index 50 reads "STAGE 50/50" and index 51 reads "STAGE 51".
    const int total = LevelManager::GetTotalStageCount();
    SetText(txtStageIndex, "txtStageIndex",
            _stageIndex > total ? engine::Format(NEW_STAGE_INDEX_FORMAT, _stageIndex)
                                : engine::Format(STAGE_INDEX_FORMAT, _stageIndex, total));
}

void GamePlayUIManager::SetUpOpenningText(const std::string& openningText) {
    // Translation happens here, so callers pass the source string.
    SetText(txtGamePlayOpenning, "txtGamePlayOpenning", engine::Tr(openningText));
}

void GamePlayUIManager::SetUpStageTutorial(const std::string& tutorialContent) {
    SetText(txtStageTutorial, "txtStageTutorial", engine::Tr(tutorialContent));
}

std::optional<engine::Color> GamePlayUIManager::BackgroundImageColor() const {
    if (!bg) return std::nullopt;
    return bg->color;
}

void GamePlayUIManager::SetUpGamePlayBg() {
    const std::string stored =
        engine::Settings::GetString(Consts::KEY_GAMEPLAY_BG_COLOR, Consts::DEFAULT_GAMEPLAY_BG_COLOR);
    // A stored string that does not parse leaves bg with the colour it already has. The return
    // comes before the check of bg, so a missing bg goes unreported in that case.
    const auto color = ParseHtmlColor(stored);
    if (!color) return;  // the default "FFFFFF" has no "#" and lands here too
    if (!bg) return Missing("bg");
    bg->color = *color;
}

void GamePlayUIManager::SetUpScoreBoard(const std::vector<int>& milestones, int maxScore) {
    if (!scoreBoardController) return Missing("scoreBoardController");
    scoreBoardController->SetUpScoreBoard(maxScore, milestones);
}

void GamePlayUIManager::EnableOpenningUI() { SetShown(openningUI, "openningUI", true); }
void GamePlayUIManager::DisableOpenningUI() { SetShown(openningUI, "openningUI", false); }
void GamePlayUIManager::ShowFirstStageTutorialPopUp() { EnableTutorialPopup(); }
void GamePlayUIManager::EnableTutorialPopup() { SetShown(specificStageTutorialPopup, "specificStageTutorialPopup", true); }
// Clears the messages whether hints become available or not, so a line left by ShowHintNeedsAd
// does not outlive the change. Null entries in either list are skipped without a warning.
void GamePlayUIManager::SetHintAvailable(bool available) {
    for (auto* button : hintButtons)
        if (button) button->SetActive(available);
    for (auto* message : hintMessages)
        if (message) message->SetText("");
}

void GamePlayUIManager::ShowHintNeedsAd(int triesLeft) {
    for (auto* message : hintMessages)
        if (message) message->SetText(engine::Format(engine::Tr(HINT_NEEDS_AD_FORMAT), triesLeft));
}

void GamePlayUIManager::DisableTutorialPopup() { SetShown(specificStageTutorialPopup, "specificStageTutorialPopup", false); }

// ----- during play

void GamePlayUIManager::UpdateScore(int increaseScore, int /*totalScore*/, engine::Vec3 spawnTextPosition) {
    // The board receives the increase and not the total, so each gain must be reported exactly
    // once. A missing board does not stop the pop-up.
    if (scoreBoardController) {
        scoreBoardController->ScoreChanged(increaseScore);
    } else {
        Missing("scoreBoardController");
    }
    SpawnPopup(scorePopupTemplate, "scorePopupTemplate", spawnTextPosition,
               engine::Format(SCORE_POPUP_FORMAT, increaseScore));
}

void GamePlayUIManager::ShowIngredientScoreUp(engine::Vec3 spawnPosition) {
    SpawnPopup(bonusPopupTemplate, "bonusPopupTemplate", spawnPosition, engine::Tr(BONUS_POPUP_TEXT));
}

void GamePlayUIManager::ShowInactiveCountDown(int secs) {
    if (!inactiveCountDown) return Missing("inactiveCountDown");
    // Shown before the text and trigger are set, so the animator's object is already active when
    // the trigger arrives. The animator is optional and its absence is not logged.
    inactiveCountDown->SetActive(true);
    if (auto* text = inactiveCountDown->GetComponentInChildren<engine::UIText>(true)) {
        text->SetText(std::to_string(secs));
    } else {
        engine::Log::Warning("GamePlayUIManager: inactiveCountDown has no text");
    }
    if (auto* animator = inactiveCountDown->GetComponentInChildren<engine::Animator>(true))
        animator->SetTrigger(COUNTDOWN_TICK_TRIGGER);
}

void GamePlayUIManager::HideInactiveCountdown() { SetShown(inactiveCountDown, "inactiveCountDown", false); }

void GamePlayUIManager::ShowGameOver() {
    // The countdown goes first so that it does not stay on screen together with the popup.
    HideInactiveCountdown();
    SetShown(gameOverPopup, "gameOverPopup", true);
}

void GamePlayUIManager::ShowGameCleared() { ShowGameOver(); }

void GamePlayUIManager::ShowEnjoyGamePopup() { SetShown(enjoyGamePopup, "enjoyGamePopup", true); }

// ----- buttons

void GamePlayUIManager::BtnHomePressed() { SceneManagerWithParameters::Load(TOP_SCENE); }
void GamePlayUIManager::Update(float) {
    if (engine::Input::GetBackKeyDown()) OnBackKey();
}

// True when one of the listed popups is really visible: an unset one, or one under a hidden
// parent, counts as closed. pausedPopup is left out because OnBackKey deals with it before asking.
bool GamePlayUIManager::AnyPopupShown() const {
    for (engine::GameObject* popup : {rewardedPopup, tutorialPopup, gameOverPopup, specificStageTutorialPopup,
                                      enjoyGamePopup, requestReviewPopup})
        if (popup && popup->ActiveInHierarchy()) return true;
    return false;
}

void GamePlayUIManager::OnBackKey() {
    // Checked before the stage state, so the key can resume whatever the stage reports. It returns
    // even without a resume button, so the pause button is never pressed while the pause popup is
    // open.
    if (pausedPopup && pausedPopup->ActiveInHierarchy()) {
        if (resumeButton) resumeButton->Click();
        return;
    }
    const StagePlayState* stage = engine::Engine::Current().FindObjectOfType<StagePlayState>();
    // Without a StagePlayState in the scene only an open popup blocks pausing.
    if (AnyPopupShown() || (stage && !stage->IsStagePlaying())) return;
    if (pauseButton) pauseButton->Click();
}

void GamePlayUIManager::BtnPausePressed() { SetShown(pausedPopup, "pausedPopup", true); }
void GamePlayUIManager::BtnSkipPressed() { SetShown(rewardedPopup, "rewardedPopup", true); }
void GamePlayUIManager::BtnConfirmSkipPressed() { SetShown(rewardedPopup, "rewardedPopup", false); }
void GamePlayUIManager::ShowTutorialPopUp() { SetShown(tutorialPopup, "tutorialPopup", true); }
void GamePlayUIManager::BtnDismissPressed(engine::GameObject* g) { SetShown(g, "the popup to dismiss", false); }

// Passes from the first review popup to the second without raising the event, since the prompt is
// still going on; the buttons of the second popup raise it.
void GamePlayUIManager::BtnGameFunPressed() {
    SetShown(enjoyGamePopup, "enjoyGamePopup", false);
    SetShown(requestReviewPopup, "requestReviewPopup", true);
}

void GamePlayUIManager::BtnNotFunPressed() {
    SetShown(enjoyGamePopup, "enjoyGamePopup", false);
    RaiseReviewProcessComplete();
}

void GamePlayUIManager::BtnReviewPressed() {
    SetShown(requestReviewPopup, "requestReviewPopup", false);
    engine::LinkOpener::Open(Consts::REVIEW_URL());
    RaiseReviewProcessComplete();
    // Of the review buttons, only this one stores the flag; declining or closing the prompt leaves
    // the setting as it was.
    engine::Settings::SetInt(Consts::KEY_ALREADY_REVIEW, 1);
}

void GamePlayUIManager::BtnCloseReviewPopupPressed() {
    SetShown(requestReviewPopup, "requestReviewPopup", false);
    RaiseReviewProcessComplete();
}

}  // namespace cheesepot
