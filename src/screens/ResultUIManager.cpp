/*
 * Drives the result screen from the closing animation to the scene that follows it. Start picks a
 * video and subscribes to the closing animation; BeginClosingAnimation fills the texts, settles
 * which controls show and starts the animation, while Update counts the score up once the stars
 * begin to fill. The next-stage and replay buttons share the flag m_LeavingForNextStage, so
 * whichever is pressed first wins, and both pass through LeaveResultScreen before a scene is
 * loaded. Each event subscription is held as a listener id, where 0 means none.
 */
#include "screens/ResultUIManager.h"

#include <algorithm>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/ShareSheet.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/platform/Translation.h"
#include "screens/ClosingAnimationController.h"
#include "screens/NextStageAnimationController.h"
#include "screens/ResultAds.h"
#include "services/AdManager.h"
#include "services/AppController.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageReplay.h"

namespace cheesepot {
namespace {

// Returns void so that a void method can warn and leave in one statement, as in return
// Missing("stageTitle").
void Missing(const char* name) { engine::Log::Warning(engine::Format("ResultUIManager: {0} is not set", name)); }

// Zeroes the id after removal, so a repeated call does nothing. Calling it before each Add keeps a
// listener from being subscribed twice.
template <class... Args>
void RemoveListener(engine::Event<Args...>& event, engine::ListenerId& id) {
    if (id != 0) event.Remove(id);
    id = 0;
}

}  // namespace

ResultAds& ResultUIManager::Ads() const { return ads ? *ads : ResultAds::Game(); }

std::filesystem::path ResultUIManager::SharePicturePath(int n) {
    return engine::Paths::PersistentDataPath() / (engine::Format(SHARE_IMAGE_NAME_FORMAT, n) + ".png");
}

// ----- life

void ResultUIManager::Start() {
    if (resultVideoClips.empty()) {
        engine::Log::Warning("ResultUIManager: resultVideoClips is empty; the result shows no video");
    } else if (!videoPlayer) {
        Missing("videoPlayer");
    } else {
        // The pick is used directly as an index, so this relies on Range leaving out its upper
        // bound: with 3 clips it gives 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(resultVideoClips.size()));
        videoPlayer->clip = resultVideoClips[static_cast<size_t>(pick)];
        videoPlayer->Prepare();
    }
    RemoveListener(ClosingAnimationController::AnimationCompleteDelegate, m_ClosingListener);
    m_ClosingListener = ClosingAnimationController::AnimationCompleteDelegate.Add(*this, [this] { ClosingAnimationComplete(); });
}

// Runs on disable and again on destroy; the second run finds the ids at 0 and changes nothing.
void ResultUIManager::StopListening() {
    RemoveListener(NextStageAnimationController::AnimationCompleteDelegate, m_NextStageListener);
    RemoveListener(ClosingAnimationController::AnimationCompleteDelegate, m_ClosingListener);
    // An interstitial closed after this screen is gone must not lead anywhere.
    RemoveListener(AdManager::InterstitialAdClosed, m_InterstitialListener);
}

void ResultUIManager::OnDisable() { StopListening(); }
void ResultUIManager::OnDestroy() { StopListening(); }

// ----- set by the stage end flow

void ResultUIManager::SetUpStageTitle() {
    if (m_Tryout) return;
    if (!stageTitle) return Missing("stageTitle");
    auto stage = LevelManager::GetStageData(m_LevelIndex, m_StageIndex);
    if (!stage) {
        engine::Log::Warning(
            engine::Format("ResultUIManager: no stage record for level {0} stage {1}", m_LevelIndex, m_StageIndex));
        return;
    }
    stageTitle->SetText(engine::Tr(stage->openningText));
}

int ResultUIManager::CountedScore(float t) const {
    if (scoreCountSeconds <= 0 || t >= scoreCountSeconds) return m_Score;
    return static_cast<int>(static_cast<float>(m_Score) * std::max(0.0f, t) / scoreCountSeconds);
}

void ResultUIManager::Update(float dt) {
    if (!m_Counting || !closingAnimationController) return;
    // Relies on the order of the AnimationState values: in phases before STAR_FILL the clock
    // stands still, in STAR_FILL and those after it the clock runs.
    if (closingAnimationController->phase < ClosingAnimationController::AnimationState::STAR_FILL) return;
    m_CountTime += dt;
    // Written before the check that ends the count, so the frame that passes scoreCountSeconds
    // still puts the full score on the screen.
    if (scoreText) scoreText->SetText(engine::Format(SCORE_FORMAT, CountedScore(m_CountTime)));
    if (m_CountTime >= scoreCountSeconds) m_Counting = false;
}

// The score fields, the stage indices and m_Tryout must be set before this call, since the texts
// and the controls are decided here from their values.
void ResultUIManager::BeginClosingAnimation(int starsAchieved) {
    // Shows 0 when there is a count to come, but the full score at once when scoreCountSeconds is
    // 0 or less.
    if (scoreText) scoreText->SetText(engine::Format(SCORE_FORMAT, CountedScore(0)));
    if (bestScoreText)
        bestScoreText->SetText(m_NewBestScore ? std::string(engine::Tr(NEW_BEST_SCORE_TEXT))
                                              : engine::Format(engine::Tr(BEST_SCORE_FORMAT), m_BestScore));
    m_Counting = true;
    m_CountTime = 0;
    // A tryout never looks for a replay, so the replay button is hidden here only if it is listed
    // in stageOnlyControls.
    if (m_Tryout) {
        for (engine::GameObject* control : stageOnlyControls)
            if (control) control->SetActive(false);
        if (bestScoreText) bestScoreText->gameObject()->SetActive(false);
    } else if (replayButton) {
        const int global = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(m_LevelIndex, m_StageIndex);
        auto replay = LoadStageReplay(global);
        // Loading has three outcomes: an error is logged and hides the button, a successful load
        // that holds no replay hides it without a warning, and a replay that was read shows it.
        if (!replay) engine::Log::Warning("The replay of stage " + std::to_string(global) + " cannot be played: " + replay.ErrorText());
        const bool playable = replay && *replay;
        // Kept for BtnReplayPressed, which hands it to LoadStage so that the replay runs with the
        // retry setting it was recorded with.
        if (playable) m_ReplayRetry = (*replay)->retry;
        replayButton->SetActive(playable);
    }
    if (!closingAnimationController) return Missing("closingAnimationController");
    closingAnimationController->starsAchieved = starsAchieved;
    closingAnimationController->BeginAnimation();
}

void ResultUIManager::ClosingAnimationComplete() {
    if (!m_Tryout) Ads().ShowResultAd();
}

// Uses the same flag as the next-stage button, so a replay cannot start while an interstitial or
// the uncover animation is leading to the next stage.
void ResultUIManager::BtnReplayPressed() {
    if (m_LeavingForNextStage) return;
    m_LeavingForNextStage = true;
    LeaveResultScreen();
    SceneManagerWithParameters::LoadStage(m_LevelIndex, m_StageIndex, m_ReplayRetry, Consts::PLAY_MODE_REPLAY);
}

// ----- next stage

void ResultUIManager::LeaveResultScreen() {
    if (!m_Tryout) Ads().ShowPlayAd();
    if (auto* sound = SoundManager::Instance) sound->StopSound(true);
}

void ResultUIManager::BtnNextStagePressed() {
    // A second press while the first is under way (ad or uncover) would start it all again.
    if (m_LeavingForNextStage) return;
    m_LeavingForNextStage = true;
    LeaveResultScreen();
    const int global = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(m_LevelIndex, m_StageIndex);
    AppController* app = AppController::Instance;
    // The order of the tests matters: ShowInterstitial is called only when an ad is due after this
    // stage. If it returns false, the method carries on below as if none were due.
    if (app && app->ShouldShowInterstitialAfterClear(global) && Ads().ShowInterstitial()) {
        RemoveListener(AdManager::InterstitialAdClosed, m_InterstitialListener);
        m_InterstitialListener = AdManager::InterstitialAdClosed.Add(*this, [this] { InterstitalAdClosedCallback(); });
        return;
    }
    // With no ad to wait for, the listener is called directly, so both ways continue through the
    // same code.
    InterstitalAdClosedCallback();
}

void ResultUIManager::InterstitalAdClosedCallback() {
    // Removed first, so that the closing of a later interstitial does not run this step again.
    RemoveListener(AdManager::InterstitialAdClosed, m_InterstitialListener);
    const bool lastOfGame = LevelManager::IsMaxGlobalStage(m_LevelIndex, m_StageIndex);
    // The lock of the next level matters only on a level's last stage. After the last stage of
    // level 0, a locked level 1 leads to the title scene and an unlocked one to the next stage.
    const bool lastOfLockedLevel =
        LevelManager::IsMaxStageOfLevel(m_LevelIndex, m_StageIndex) && !LevelManager::IsLevelUnlocked(m_LevelIndex + 1);
    if (lastOfGame || lastOfLockedLevel) {
        SceneManagerWithParameters::Load(TOP_SCENE);
        return;
    }
    if (!nextStageAnimationController) {
        Missing("nextStageAnimationController");
        PerformNextStageAction();
        return;
    }
    // Subscribed before the animation is enabled, so its completion is heard however soon it
    // comes.
    RemoveListener(NextStageAnimationController::AnimationCompleteDelegate, m_NextStageListener);
    m_NextStageListener =
        NextStageAnimationController::AnimationCompleteDelegate.Add(*this, [this] { PerformNextStageAction(); });
    nextStageAnimationController->EnableNextStageAnimation();
    if (videoPlayer) videoPlayer->Stop();
    if (videoHolder) videoHolder->SetActive(false);
}

void ResultUIManager::PerformNextStageAction() {
    // The result packs two indices into a vector: x is the level and y the stage.
    const engine::Vec2 next = LevelManager::NextStage(m_LevelIndex, m_StageIndex);
    auto parameters = std::make_shared<SceneParameters>(SceneParameters{
        {std::string(Consts::KEY_SELECTED_LEVEL), LevelManager::ParameterText(next.x)},
        {std::string(Consts::KEY_SELECTED_STAGE), LevelManager::ParameterText(next.y)},
        {std::string(Consts::KEY_USER_DID_RETRY), "0"},
    });
    SceneManagerWithParameters::Load(GAMEPLAY_SCENE, parameters);
}

// ----- share

void ResultUIManager::BtnTwitterSharePressed() {
    // The bound is one past the count, because Range leaves it out: with 4 pictures n runs from 1
    // to 4.
    const int n = engine::Random::Range(1, SHARE_IMAGE_COUNT + 1);
    const std::string name = engine::Format(SHARE_IMAGE_NAME_FORMAT, n);
    const std::string resource = engine::Format(SHARE_IMAGE_RESOURCE_FORMAT, name);
    const std::filesystem::path path = SharePicturePath(n);

    std::error_code ec;
    // With the error code overload a failed check does not throw; it counts as no file, and the
    // picture is written again.
    bool pictureReady = std::filesystem::is_regular_file(path, ec);
    if (!pictureReady) {
        // Written once; a file already there is shared as it is.
        auto picture = engine::Resources::LoadImage(resource);
        if (!picture) {
            engine::Log::Warning(engine::Format("Share picture {0} is missing: {1}", resource, picture.ErrorText()));
        } else if (auto written = picture->WritePng(path); !written) {
            engine::Log::Warning(engine::Format("Share picture not written: {0}", written.ErrorText()));
        } else {
            pictureReady = true;
        }
    }

    // The title's lines, each without the blanks around it.
    std::string title;
    if (stageTitle) {
        for (const std::string& line : engine::Split(stageTitle->Text(), '\n')) {
            const std::string trimmed(engine::Trim(line));
            if (trimmed.empty()) continue;
            // The line break goes in only between lines that are kept: "  Hello ", an empty line
            // and "World" become Hello and World on two adjacent lines.
            title += (title.empty() ? "" : "\n") + trimmed;
        }
    } else {
        Missing("stageTitle");
    }
    engine::ShareContent content;
    content.text = engine::Format(Consts::TWITTER_SHARE_CONTENT(), title);
    // Without a picture file the text goes alone.
    if (pictureReady) content.imagePath = path;
    engine::ShareSheet::Share(content);
}

}  // namespace cheesepot
