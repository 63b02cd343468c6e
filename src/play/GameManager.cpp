/*
 * Runs one play of a stage from set-up to its result. Start sets up the stage for the game or the
 * editor, collects the ingredients and shows the first hand. The first slice starts a check,
 * repeated every second, that counts idle seconds in m_AFKTime; Update clears that count on a
 * touch and asks CheckGameResult for the outcome. Stage objects feed in slices, scores and changed
 * ingredients between those steps. Once gameResult has left PLAYING, Update stops looking, so
 * ReachResult runs once, and the repeated check cancels itself.
 */
#include "play/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScreenShape.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "services/AdManager.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "objects/CheeseController.h"
#include "objects/HintGhost.h"
#include "objects/IngredientController.h"
#include "play/PlayRecorder.h"
#include "screens/GamePlayUIManager.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

using engine::Log;

namespace {
// A body counts as moving only above this speed, so one creeping at 0.005 does not hold back the
// countdown.
constexpr float MOVING_SPEED = 0.01f;
// Multiplied by half the view height: with a half height of 5, objects below y = -6 are switched
// off.
constexpr float OFF_SCREEN_FACTOR = -1.2f;

// A scene parameter as an int; absent gives the fallback silently, unreadable gives it loudly.
int IntParameter(const SceneParameters* parameters, const std::string& key, int fallback) {
    if (!parameters) return fallback;
    auto it = parameters->find(key);
    if (it == parameters->end()) return fallback;
    if (auto value = engine::ParseInt(it->second)) return *value;
    Log::Error("Scene parameter \"" + key + "\" is not an integer: \"" + it->second + "\"; using " +
               std::to_string(fallback));
    return fallback;
}
}  // namespace

// All or nothing: "10, 20,30" gives 10, 20 and 30, but one unreadable piece, as in "10,x,30",
// rejects the whole text, so the caller never gets a partial list. The numbers are neither sorted
// nor checked for order.
std::optional<std::vector<int>> GameManager::ParseMilestones(const std::string& scoreString) {
    std::vector<int> milestones;
    std::string_view trimmed = engine::Trim(scoreString);
    if (trimmed.empty()) return std::nullopt;
    for (auto& piece : engine::Split(trimmed, ',')) {
        auto value = engine::ParseInt(engine::Trim(piece));
        if (!value) return std::nullopt;
        milestones.push_back(*value);
    }
    return milestones;
}

// Appends to scoreMilestones instead of replacing it. The list should end up ascending, because
// the result check reads front() as the first star and back() as the last.
void GameManager::UseMilestones(const std::string& scoreString) {
    if (auto parsed = ParseMilestones(scoreString)) {
        scoreMilestones.insert(scoreMilestones.end(), parsed->begin(), parsed->end());
        return;
    }
    const std::string defaultScoreString(Consts::DEFAULT_EDITOR_SELECTED_STAGE_SCORE_STRING);
    Log::Error("Score text \"" + scoreString + "\" gives no milestones; using \"" + defaultScoreString + "\"");
    // Used without a test, so the default text must itself be a readable list.
    auto fallback = ParseMilestones(defaultScoreString);
    scoreMilestones.insert(scoreMilestones.end(), fallback->begin(), fallback->end());
}

int GameManager::GlobalStageIndex() const {
    return LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(m_SelectedLevel, m_SelectedStage);
}

void GameManager::Start() {
    // PausePhysics may have left the time scale at 0, which would hold the new play still.
    engine::Time::SetTimeScale(1);
    if (auto* sound = SoundManager::Instance) {
        sound->PlayMusic(sound->background, true);
        sound->PlayPotBoilingSFX();
    }
    m_UserSliceCount = 0;
    m_LastSecondRemaning = 0;
    if (auto* ads = AdManager::Instance) {
        ads->HideRectangleAd();
        // A layout tried in the editor plays without ads.
        if (editorMode == EditorMode::Editor) {
            ads->HideBanner();
        } else {
            ads->ShowBanner();
        }
    }

    // Set-up comes before the rest of Start: it builds the stage whose ingredients are collected
    // below, fills the milestones for the score board and settles the play mode that decides
    // whether hands are shown.
    if (editorMode == EditorMode::Editor) {
        SetUpEditor();
    } else {
        SetUpGamePlay();
    }

    if (editorMode != EditorMode::Editor) LoadHint();
    UpdateIngredients();
    m_HandTutorials.clear();
    for (auto* hand : engine::Engine::Current().FindGameObjectsWithTag(Consts::HAND_TUTORIAL_TAG))
        m_HandTutorials.push_back(hand->Handle());
    if (gamePlayUIManager) {
        gamePlayUIManager->SetUpGamePlayBg();
        gamePlayUIManager->SetUpScoreBoard(scoreMilestones, scoreMilestones.empty() ? 0 : scoreMilestones.back());
    }
    ShowDesiredHandTutorial();
}

void GameManager::SetUpEditor() {
    const int stage = engine::Settings::GetInt(Consts::KEY_EDITOR_SELECTED_STAGE, 0);
    m_EditorStage = stage;
    if (gamePlayUIManager) gamePlayUIManager->UpdateStageNumber(stage);
    // A score text handed over directly wins over the one in the authoring copy, which is then not
    // read at all.
    if (editorScoreString) {
        UseMilestones(*editorScoreString);
        return;
    }
    auto text = engine::ReadTextFile(LevelManager::JsonPath());
    if (!text) {
        Log::Error("Editor mode: the authoring copy cannot be read: " + text.ErrorText());
        return;
    }
    for (auto& record : LevelFile::ParseAll(*text))
        if (record.levelNumber == stage && record.scoreString) UseMilestones(*record.scoreString);
    if (scoreMilestones.empty())
        Log::Warning("Editor mode: the authoring copy has no score text for stage " + std::to_string(stage) +
                     "; the stage has no milestones");
}

// Reads the selected stage from the scene parameters, has LevelManager build it, then chooses the
// milestones, the play mode and the opening screens. Missing parameters are no error: the default
// level and stage are played as the player's own.
void GameManager::SetUpGamePlay() {
    auto parameters = SceneManagerWithParameters::GetSceneParameters();
    m_SelectedLevel = IntParameter(parameters.get(), std::string(Consts::KEY_SELECTED_LEVEL), DEFAULT_LEVEL);
    m_SelectedStage = IntParameter(parameters.get(), std::string(Consts::KEY_SELECTED_STAGE), DEFAULT_STAGE);
    Log::Info("Selected stage: " + std::to_string(m_SelectedStage));

    if (auto* levelManager = engine::Engine::Current().FindObjectOfType<LevelManager>()) {
        levelManager->LoadStage(m_SelectedLevel, m_SelectedStage);
    } else {
        Log::Error("The gameplay scene has no LevelManager; the stage is not built");
    }
    if (gamePlayUIManager) gamePlayUIManager->UpdateStageNumber(GlobalStageIndex());

    UseMilestones(engine::Settings::GetString(Consts::KEY_EDITOR_SELECTED_STAGE_SCORE_STRING,
                                              Consts::DEFAULT_EDITOR_SELECTED_STAGE_SCORE_STRING));
    if (gamePlayUIManager)
        gamePlayUIManager->SetUpOpenningText(engine::Settings::GetString(Consts::KEY_EDITOR_SELECTED_STAGE_OPENNING_TEXT, ""));

    if (parameters) {
        auto mode = parameters->find(std::string(Consts::KEY_PLAY_MODE));
        if (mode != parameters->end() && mode->second == Consts::PLAY_MODE_REPLAY) playMode = PlayMode::Replay;
        if (mode != parameters->end() && mode->second == Consts::PLAY_MODE_HINT) playMode = PlayMode::Hint;
    }
    if (!recorder) recorder = engine::Engine::Current().FindObjectOfType<PlayRecorder>();
    // A replay needs a recorder that is already replaying; otherwise the play becomes an ordinary
    // one. The recorder has to be looked up before this test.
    if (playMode == PlayMode::Replay && !(recorder && recorder->Replaying())) playMode = PlayMode::Own;

    bool isRetry = false;
    if (parameters) {
        auto it = parameters->find(std::string(Consts::KEY_USER_DID_RETRY));
        // An unreadable value gives an empty optional, which never equals 1, so it counts as no
        // retry.
        isRetry = it != parameters->end() && engine::ParseInt(it->second) == 1;
    }
    // Only screen work follows, so without a UI manager the set-up is complete here.
    if (!gamePlayUIManager) return;
    if (isRetry) {
        gamePlayUIManager->DisableOpenningUI();
        gamePlayUIManager->DisableTutorialPopup();
        return;
    }
    gamePlayUIManager->EnableOpenningUI();
    auto record = LevelManager::GetStageData(m_SelectedLevel, m_SelectedStage);
    if (record && record->tutorialText && !record->tutorialText->empty()) {
        gamePlayUIManager->SetUpStageTutorial(*record->tutorialText);
        gamePlayUIManager->ShowFirstStageTutorialPopUp();
    }
}

// The count is raised before the hands are updated because it is also the index of the hand to
// show. Testing for exactly 1 starts the repeated check a single time, however many slices follow.
void GameManager::IncreaseUserSliceCount() {
    ++m_UserSliceCount;
    ShowDesiredHandTutorial();
    if (m_UserSliceCount == 1) {
        // First run at once, then every second of game time.
        CheckMovingObjectSchedule();
        InvokeRepeating([this] { CheckMovingObjectSchedule(); }, 1, 1);
    }
}

// Only adds and displays; whether the new total ends the play is decided by the next
// CheckGameResult.
void GameManager::IncreaseScore(int addScore, engine::Vec3 potPosition) {
    currentScore += addScore;
    if (gamePlayUIManager) gamePlayUIManager->UpdateScore(addScore, currentScore, potPosition);
}

// Rebuilds the list from the scene. Entries are locked before each use, since an ingredient may be
// destroyed between two rebuilds.
void GameManager::UpdateIngredients() {
    allIngredients.clear();
    for (auto* ingredient : engine::Engine::Current().FindObjectsOfType<IngredientController>())
        allIngredients.push_back(
            std::static_pointer_cast<IngredientController>(ingredient->shared_from_this()));
}

// Stopping game time also stops the once-a-second check, so the idle countdown does not advance
// during a pause.
void GameManager::PausePhysics() { engine::Time::SetTimeScale(0); }
void GameManager::ResumePhysics() { engine::Time::SetTimeScale(1); }


// Shows the hand whose index equals the number of slices made. With two hands, the first shows
// before any slice, the second after one slice, and none from the second slice on.
void GameManager::ShowDesiredHandTutorial() {
    // A hint's ghost shows the way (also the editor's found play): the stage's own hands stay
    // hidden beside it.
    const bool hint = playMode == PlayMode::Hint || (hintGhost && hintGhost->Playing());
    for (size_t i = 0; i < m_HandTutorials.size(); ++i)
        if (auto hand = m_HandTutorials[i].lock(); hand && !hand->IsDestroyed())
            hand->SetActive(!hint && static_cast<int>(i) == m_UserSliceCount);
}

void GameManager::Update(float) {
    if (m_UserSliceCount <= 0 || gameResult != GameResult::PLAYING) return;
    // Handled before the result check, so a finger down in the frame after the countdown ran out
    // still keeps the play going.
    if (FingerDown()) {
        m_AFKTime = 0;
        if (gamePlayUIManager) gamePlayUIManager->HideInactiveCountdown();
    }
    gameResult = CheckGameResult();
    if (gameResult == GameResult::PLAYING) return;
    ReachResult();
}

// A replay answers with the recorded touch and ignores live fingers, so that idle time is cleared
// where it was in the recorded play.
bool GameManager::FingerDown() const {
    if (playMode == PlayMode::Replay && recorder) return recorder->RecordedTouch();
    return engine::Input::TouchCount() > 0;
}

// Expects gameResult to hold the final result already. The recorder is told first, in replays too,
// but not in the editor, where failed tries are not counted either.
void GameManager::ReachResult() {
    if (gamePlayUIManager) gamePlayUIManager->HideInactiveCountdown();
    const char* name = gameResult == GameResult::CLEARED ? "CLEARED" : "OVERED";
    const bool editing = editorMode == EditorMode::Editor;
    if (recorder && !editing) recorder->Finish(name, currentScore, GetStarAchieved(currentScore), StageStateHash());
    if (playMode == PlayMode::Replay) {
        // A replay goes back to the result screen of the play it shows, at the normal pace.
        engine::Engine::Current().SetPlaybackSpeed(1);
        // The stars come from the recorded play when there is a recorder, not from the score this
        // replay reached.
        const int stars = recorder ? recorder->Play().stars : GetStarAchieved(currentScore);
        StartCoroutine(PerformGameClearedResult(stars));
        return;
    }
    if (gameResult == GameResult::OVERED) {
        if (!editing) LevelManager::CountFailedTry(GlobalStageIndex());
        if (gamePlayUIManager) gamePlayUIManager->ShowGameOver();
    } else {
        StartCoroutine(GameCleared());
    }
}

// Hashes only objects with a rigid body, so scenery and other bodiless objects do not affect it.
// The text is 16 hexadecimal digits with leading zeros: a hash of 255 ends in "ff" after 14 zeros.
std::string GameManager::StageStateHash() {
    const uint64_t hash = engine::Engine::Current().ActiveScene().TransformHash(
        [](engine::GameObject& object) { return object.GetComponent<engine::Rigidbody2D>() != nullptr; });
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// At one idle second past AFK_TIME_BEFORE_COUNTDOWN this equals COUNT_DOWN_TO_GAME_OVER, then
// drops by one for each further idle second until it reaches 0.
int GameManager::Remaining() const {
    return AFK_TIME_BEFORE_COUNTDOWN + COUNT_DOWN_TO_GAME_OVER - static_cast<int>(std::trunc(m_AFKTime)) + 1;
}

GameResult GameManager::CheckGameResult() {
    int waiting = 0;
    for (auto& weak : allIngredients) {
        auto ingredient = weak.lock();
        if (!ingredient || ingredient->IsDestroyed() || !ingredient->gameObject()) continue;
        // An inactive ingredient, such as one switched off below the view, is no longer waited
        // for, just like a scored one. An empty list therefore clears the stage as well.
        if (!ingredient->ObjectScoreCounted() && ingredient->gameObject()->ActiveInHierarchy()) ++waiting;
    }
    if (waiting == 0) {
        Log::Info("Game cleared because all ingredients are in pot");
        return GameResult::CLEARED;
    }
    if (!scoreMilestones.empty() && currentScore >= scoreMilestones.back()) {
        Log::Info("Game cleared because user get 3 stars");
        return GameResult::CLEARED;
    }
    if (m_AFKTime > AFK_TIME_BEFORE_COUNTDOWN && Remaining() <= 0) {
        // When the countdown has run out, reaching the first milestone is enough to clear. A stage
        // without milestones cannot be lost this way.
        bool belowFirst = !scoreMilestones.empty() && currentScore < scoreMilestones.front();
        return belowFirst ? GameResult::OVERED : GameResult::CLEARED;
    }
    return GameResult::PLAYING;
}

void GameManager::CheckMovingObjectSchedule() {
    if (gameResult != GameResult::PLAYING) {
        // The result ends the repetition from inside the repeated call itself.
        CancelInvoke();
        if (gamePlayUIManager) gamePlayUIManager->HideInactiveCountdown();
        return;
    }
    // Drops fall and ride belts away from what is still in play: one below the bottom of every
    // ingredient still to score can push none of them, so it no longer holds the countdown back.
    const float lowest = LowestWaitingIngredient();
    cheeseMoving = false;
    bool dropInReach = false;
    for (auto* drop : engine::Engine::Current().FindGameObjectsWithTag(Consts::METABALL_TAG)) {
        // Tested before movement, so a drop that has fallen out of view is switched off instead of
        // counting as moving.
        if (DisableOffScreenObject(*drop)) continue;
        if (!IsMovingObject(*drop)) continue;
        // Set for a moving drop out of reach too: it keeps the melting sound playing although it
        // does not stop the idle count.
        cheeseMoving = true;
        if (drop->transform().Position().y >= lowest) {
            dropInReach = true;
            break;
        }
    }
    ingredientMoving = false;
    for (auto& weak : allIngredients) {
        auto ingredient = weak.lock();
        if (!ingredient || ingredient->IsDestroyed() || !ingredient->gameObject()) continue;
        engine::GameObject& object = *ingredient->gameObject();
        if (!object.ActiveInHierarchy()) continue;
        if (DisableOffScreenObject(object)) continue;
        // A scored ingredient may still be switched off below the view, but its movement no longer
        // matters to the countdown.
        if (!ingredient->ObjectScoreCounted() && IsMovingObject(object)) {
            ingredientMoving = true;
            break;
        }
    }
    if (dropInReach || ingredientMoving) {
        m_AFKTime = 0;
        if (gamePlayUIManager) gamePlayUIManager->HideInactiveCountdown();
    } else {
        // One run stands for one second, so the step of 1 must match the interval given to
        // InvokeRepeating.
        m_AFKTime += 1;
        // With every cheese block used up there is nothing left to plan: no calm seconds.
        if (m_AFKTime <= AFK_TIME_BEFORE_COUNTDOWN && CheeseUsedUp()) m_AFKTime = AFK_TIME_BEFORE_COUNTDOWN + 1;
    }
    if (m_AFKTime > AFK_TIME_BEFORE_COUNTDOWN) {
        int remaining = Remaining();
        // Nothing is decided here at 0 or below; the display is cleared and CheckGameResult ends
        // the play.
        if (remaining <= 0) {
            if (gamePlayUIManager) gamePlayUIManager->HideInactiveCountdown();
        } else if (remaining != m_LastSecondRemaning) {
            CountDownToGameEnd(remaining);
            m_LastSecondRemaning = remaining;
        }
    }
    if (auto* sound = SoundManager::Instance) {
        if (cheeseMoving) {
            sound->PlayCheeseMeltingSFX();
        } else {
            sound->StopCheeseMeltingSFX();
        }
    }
}

void GameManager::CountDownToGameEnd(int remaining) {
    if (!gamePlayUIManager) return;
    if (remaining <= 0) {
        gamePlayUIManager->HideInactiveCountdown();
    } else {
        gamePlayUIManager->ShowInactiveCountDown(remaining);
        if (auto* sound = SoundManager::Instance) sound->PlaySound(sound->countdownTick, false, true, 1.0f);
    }
}

// Takes the lower of an ingredient's position and its colliders' bottoms: one at y = 2 with a
// collider down to 1.6 gives 1.6. With nothing left to score the result is infinity, so no drop
// counts as in reach.
float GameManager::LowestWaitingIngredient() const {
    float lowest = std::numeric_limits<float>::infinity();
    for (auto& weak : allIngredients) {
        auto ingredient = weak.lock();
        if (!ingredient || ingredient->IsDestroyed() || !ingredient->gameObject()) continue;
        engine::GameObject& object = *ingredient->gameObject();
        if (!object.ActiveInHierarchy() || ingredient->ObjectScoreCounted()) continue;
        float bottom = object.transform().Position().y;
        for (auto* collider : object.GetComponentsInChildren<engine::Collider2D>())
            if (collider->InWorld()) bottom = std::min(bottom, collider->Bounds().min.y);
        lowest = std::min(lowest, bottom);
    }
    return lowest;
}

bool GameManager::CheeseUsedUp() const {
    auto blocks = engine::Engine::Current().FindObjectsOfType<CheeseController>();
    // all_of is true for an empty list, so a stage without cheese blocks has to be excluded first
    // to keep its calm seconds.
    return !blocks.empty() && std::all_of(blocks.begin(), blocks.end(), [](CheeseController* c) { return c->OutOfCheese(); });
}

// Returns true when it switched the object off, which tells the callers to skip it. The limit is a
// world height and does not follow the camera's position.
bool GameManager::DisableOffScreenObject(engine::GameObject& object) const {
    engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::Main();
    float size = camera ? camera->orthographicSize : engine::VIEW_HALF_HEIGHT;
    if (object.transform().Position().y < OFF_SCREEN_FACTOR * size) {
        object.SetActive(false);
        return true;
    }
    return false;
}

// An object without a rigid body counts as at rest.
bool GameManager::IsMovingObject(engine::GameObject& object) {
    auto* body = object.GetComponent<engine::Rigidbody2D>();
    return body && body->Velocity().Length() > MOVING_SPEED;
}

// Counts milestones from the start up to the first one not reached: with 100, 200 and 300, a score
// of 200 gives 2 stars. No milestones give 0.
int GameManager::GetStarAchieved(int score) const {
    int i = 0;
    while (i < static_cast<int>(scoreMilestones.size()) && score >= scoreMilestones[i]) ++i;
    return i;
}

void GameManager::OnDestroy() { Log::Info("GameManager is destroyed"); }

}  // namespace cheesepot
