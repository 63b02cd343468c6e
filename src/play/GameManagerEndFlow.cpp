// The stage controller after a result: the chain of a cleared stage (stars stored, review
// prompt, screenshot, result screen) and the ways out of the gameplay scene.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "play/GameManager.h"
#include <algorithm>
#include "objects/HintGhost.h"
#include "play/PlayRecorder.h"
#include "screens/ClosingAnimationController.h"
#include "screens/GamePlayUIManager.h"
#include "screens/ResultUIManager.h"
#include "services/AdManager.h"
#include "services/AppController.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

using engine::Log;

namespace {
// WaitForSeconds takes this in PerformGameClearedResult, so every path that opens the result
// screen waits this long first, a tryout in the editor included.
constexpr float RESULT_DELAY = 2.0f;  // game seconds between the screenshot and the result screen
}  // namespace

// The name depends on the global stage number alone, so a later clear of the same stage uses the
// same file name again.
std::string GameManager::ScreenshotFileName() const {
    return engine::Format(Consts::GLOBAL_STAGE_CLEARED_SCREENSHOT_NAME_FORMAT, GlobalStageIndex());
}

// Three endings share this start: an editor tryout stores nothing, an ordinary clear runs through
// to the result screen here, and a clear on a review stage stops at the popup and leaves the rest
// to AfterCompleteReviewCallback. The records are stored before the first wait, so leaving the
// scene during the screenshot or the delay does not lose them.
engine::Routine GameManager::GameCleared() {
    if (gamePlayUIManager) gamePlayUIManager->HideInactiveCountdown();
    const int stars = GetStarAchieved(currentScore);
    if (editorMode == EditorMode::Editor) {
        // A layout tried in the editor is no stage of the player's: nothing is stored or counted.
        Log::Info(engine::Format("Stage {0} cleared with {1}kcal and {2} stars", m_EditorStage, currentScore, stars));
        co_await PerformGameClearedResult(stars);
        co_return;
    }
    const int global = GlobalStageIndex();
    {
        // The braces end the batch before the first co_await; without them it would stay open
        // across the frames that the screenshot and the delay take.
        const engine::Settings::Batch batch;  // the clear's records written together
        if (auto* app = AppController::Instance) app->CountClear();
        LevelManager::MarkStageAsSolved(m_SelectedLevel, m_SelectedStage, stars);
        // Kept in a member because PerformGameClearedResult reads it later, possibly from another
        // coroutine.
        newBestScore = LevelManager::StoreBestScore(global, currentScore);
        // HintTriesLeft subtracts this count, so after a clear the wait for a hint without an ad
        // starts over.
        LevelManager::ResetFailedTries(global);
        if (playMode == PlayMode::Hint) LevelManager::MarkClearedWithHint(global);
    }
    Log::Info(engine::Format("Stage {0} cleared with {1}kcal and {2} stars", global, currentScore, stars));

    const bool reviewed = engine::Settings::GetInt(Consts::KEY_ALREADY_REVIEW, 0) != 0;
    // No prompt is shown when the player has already reviewed, when the stage is no review stage,
    // or when there is no UI to show the popup; the chain then goes on directly.
    if (reviewed || !Consts::IsReviewStage(global) || !gamePlayUIManager) {
        co_await CaptureScreenshot(ScreenshotFileName());
        co_await PerformGameClearedResult(stars);
        co_return;
    }
    // Stays registered for the rest of the run: a later prompt finds this controller gone.
    std::weak_ptr<engine::Component> self = weak_from_this();
    // The weak pointer is tested before the captured this is touched, because the delegate can
    // outlive the controller. Holding alive also keeps the object in memory while the callback
    // runs.
    GamePlayUIManager::ReviewProcessCompleteDelegate.Add([self, this] {
        auto alive = self.lock();
        if (!alive || alive->IsDestroyed()) {
            Log::Info("Why null here?");
            return;
        }
        AfterCompleteReviewCallback();
    });
    gamePlayUIManager->ShowEnjoyGamePopup();
}

// GameCleared has already finished by the time the prompt is answered, so the rest of the chain
// needs a coroutine of its own.
void GameManager::AfterCompleteReviewCallback() {
    if (IsDestroyed() || !gameObject()) {
        Log::Info("Why null here?");
        return;
    }
    StartCoroutine(CaptureScreenShotAndShowGameResult());
}

engine::Routine GameManager::CaptureScreenShotAndShowGameResult() {
    // The stars computed in GameCleared went with that coroutine; the score gives them again.
    const int stars = GetStarAchieved(currentScore);
    co_await CaptureScreenshot(ScreenshotFileName());
    co_await PerformGameClearedResult(stars);
}

// The name is taken by value so that it lives in the coroutine across the wait. A failed write
// only logs a warning, and the result screen still follows.
engine::Routine GameManager::CaptureScreenshot(std::string fileName) {
    if (!writeClearedScreenshot) co_return;
    // Before the end of the frame the picture could miss what is still to be drawn.
    co_await engine::WaitForEndOfFrame();
    // Headless runs that skip drawing draw this one frame for the picture.
    if (!engine::Graphics::DrawingEnabled()) engine::Graphics::DrawFrame();
    const auto file = engine::Paths::PersistentDataPath() / fileName;
    // Only the selection screen reads it back: written fast rather than small.
    if (auto written = engine::ScreenCapture::WriteFramePng(file, engine::Image::PngWrite::FAST); !written)
        Log::Warning("The cleared-stage screenshot was not saved: " + written.ErrorText());
}

// Fills in everything the result screen shows and only then starts its closing animation, so new
// fields belong before the last two calls.
engine::Routine GameManager::PerformGameClearedResult(int starAchieved) {
    co_await engine::WaitForSeconds(RESULT_DELAY);
    if (auto* ads = AdManager::Instance) ads->HideBanner();
    if (!resultUIManager) {
        Log::Warning("GameManager: resultUIManager is not set; no result screen");
        co_return;
    }
    resultUIManager->m_Tryout = editorMode == EditorMode::Editor;
    resultUIManager->m_LevelIndex = m_SelectedLevel;
    resultUIManager->m_StageIndex = m_SelectedStage;
    const bool replay = playMode == PlayMode::Replay && recorder;
    // A replay shows the score of the recorded play, even if this run reached another one; the
    // stars still come from the caller.
    resultUIManager->m_Score = replay ? recorder->Play().score : currentScore;
    // Must follow the line above, since a stage without a stored best score falls back to m_Score.
    resultUIManager->m_BestScore = LevelManager::BestScore(GlobalStageIndex()).value_or(resultUIManager->m_Score);
    resultUIManager->m_NewBestScore = !replay && newBestScore;
    resultUIManager->SetUpStageTitle();
    resultUIManager->BeginClosingAnimation(starAchieved);
}

// Loads the active scene again by its own name. Only with the KEY_EDITOR_PLAY parameter does the
// layout start playing at once.
void GameManager::ReloadAuthoringScene(bool playAgain) {
    const std::string scene = engine::Engine::Current().ActiveScene().Name();
    if (!playAgain) return SceneManagerWithParameters::Load(scene);
    SceneManagerWithParameters::Load(scene, std::string(Consts::KEY_EDITOR_PLAY), "1");
}

// The editor leaves before anything is counted, so its retries do not bring an interstitial
// closer. For the player the retry is counted first, so that the question about the ad includes
// this one. The stage loads again whether or not an ad was shown.
void GameManager::Retry() {
    if (editorMode == EditorMode::Editor) return ReloadAuthoringScene(true);
    if (auto* app = AppController::Instance) {
        app->CountRetry();
        if (app->ShouldShowInterstitialAfterRetry())
            if (auto* ads = AdManager::Instance) ads->ShowInterstitial();
    }
    SceneManagerWithParameters::LoadStage(m_SelectedLevel, m_SelectedStage, true);
}

// Both failures, unreadable solutions and a stage without recorded swipes, leave m_hintSwipes
// empty, and HintAvailable reports exactly that. The HUD is told in each case, so it also learns
// when there is no hint.
void GameManager::LoadHint() {
    const int global = GlobalStageIndex();
    auto solutions = LoadRecordedSolutions();
    if (!solutions) {
        Log::Warning("Stage " + std::to_string(global) + " has no hint: " + solutions.ErrorText());
    } else if (auto found = solutions->find(global); found == solutions->end() || found->second.swipes.empty()) {
        Log::Warning("Stage " + std::to_string(global) + " has no hint: no recorded solution");
    } else {
        m_hintSwipes = found->second.swipes;
    }
    // A replay runs on recorded input, so no hint is offered there even if a solution exists.
    if (gamePlayUIManager) gamePlayUIManager->SetHintAvailable(HintAvailable() && playMode != PlayMode::Replay);
    // The ghost plays only in a stage loaded in hint mode, which is how StartHint loads it; an
    // ordinary play just keeps the swipes ready for the offer.
    if (playMode == PlayMode::Hint && hintGhost && m_hintSwipes) {
        Log::Info("Stage " + std::to_string(global) + " is played with a hint");
        hintGhost->Play(*m_hintSwipes);
    }
}

int GameManager::HintTriesLeft() const {
    // One lost try leaves 3 - 1 = 2; five would give -2, which is held at 0.
    return std::max(0, FREE_HINT_AFTER_FAILED_TRIES - LevelManager::FailedTries(GlobalStageIndex()));
}

// The ad is tried first, even when enough tries are lost for a free hint. Without a solution it
// returns before that, so nobody watches an ad for nothing.
GameManager::HintOffer GameManager::RequestHint() {
    if (!HintAvailable()) return HintOffer::None;
    if (auto* ads = AdManager::Instance; ads && ads->ShowRewardAd()) {
        // The guard keeps a second request from registering again, which would run StartHint twice
        // for one closed ad.
        if (!m_hintListener) m_hintListener = AdManager::RewardAdClosed.Add(*this, [this] { StartHint(); });
        return HintOffer::AfterAd;
    }
    // With two lost tries one is still to go and the answer is NeedsAd; with three none is left
    // and the hint starts at once.
    if (HintTriesLeft() > 0) return HintOffer::NeedsAd;
    StartHint();
    return HintOffer::Given;
}

// Reached from the closed ad or straight from RequestHint. The listener goes first, so a later
// rewarded ad cannot start the hint again; on the direct path there may be none to remove.
void GameManager::StartHint() {
    if (m_hintListener) {
        AdManager::RewardAdClosed.Remove(*m_hintListener);
        m_hintListener.reset();
    }
    ResumePhysics();
    SceneManagerWithParameters::LoadStage(m_SelectedLevel, m_SelectedStage, true, Consts::PLAY_MODE_HINT);
}

// When no ad can be shown nothing happens and the stage is not skipped.
void GameManager::RequestViewRewaredAd() {
    auto* ads = AdManager::Instance;
    if (!ads || !ads->ShowRewardAd()) return;
    if (!m_nextStageListener) m_nextStageListener = AdManager::RewardAdClosed.Add(*this, [this] { NextStage(); });
}

// Also works without an ad before it; the listener is then empty and the removal is passed over.
void GameManager::NextStage() {
    if (m_nextStageListener) {
        AdManager::RewardAdClosed.Remove(*m_nextStageListener);
        m_nextStageListener.reset();
    }
    if (editorMode == EditorMode::Editor) return ReloadAuthoringScene();
    const bool lastOfGame = LevelManager::IsMaxGlobalStage(m_SelectedLevel, m_SelectedStage);
    // Whether the next level is unlocked matters only on the last stage of a level; within a level
    // the next stage follows without that question.
    const bool nextLevelLocked = LevelManager::IsMaxStageOfLevel(m_SelectedLevel, m_SelectedStage) &&
                                 !LevelManager::IsLevelUnlocked(m_SelectedLevel + 1);
    if (lastOfGame || nextLevelLocked) {
        SceneManagerWithParameters::Load(TOP_SCENE);
        return;
    }
    // The pair comes back as a vector with the level in x and the stage in y.
    auto next = LevelManager::NextStage(m_SelectedLevel, m_SelectedStage);
    SceneManagerWithParameters::LoadStage(static_cast<int>(next.x), static_cast<int>(next.y), false);
}

// A scene binding may call this from the closing animation's end; it removes itself there.
void GameManager::ShowInterstitialAd() {
    ClosingAnimationController::AnimationCompleteDelegate.RemoveAll(*this);
    auto* app = AppController::Instance;
    if (app && app->ShouldShowInterstitialAfterClear(GlobalStageIndex()))
        if (auto* ads = AdManager::Instance) ads->ShowInterstitial();
}

// The delegates are static and outlive this controller, so its listeners must go. The ids are
// cleared too, or the guards in RequestHint and RequestViewRewaredAd would take them for live
// registrations. The review delegate is not touched here; its weak pointer covers that case.
void GameManager::OnDisable() {
    ClosingAnimationController::AnimationCompleteDelegate.RemoveAll(*this);
    AdManager::RewardAdClosed.RemoveAll(*this);
    m_nextStageListener.reset();
    m_hintListener.reset();
}

}  // namespace cheesepot
