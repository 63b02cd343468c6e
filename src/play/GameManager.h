#pragma once
// The stage controller: learns which stage to play, has it built, keeps the score and the
// player's slice count, shows the hand tutorials, and from the first slice on decides every
// frame whether the stage is cleared or lost. Once a second it checks whether anything that can
// still change the outcome moves (an ingredient still to score, a drop that can reach one) and
// runs the inactivity countdown: calm seconds first, none once every cheese block has melted.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "objects/StageScoring.h"
#include "screens/StagePlayState.h"
#include "stagedata/StageCatalogues.h"
#include "stagedata/StageSolutions.h"

namespace engine {
class Camera;
}

namespace cheesepot {

class GamePlayUIManager;
class IngredientController;
class PlayRecorder;
class HintGhost;
class ResultUIManager;

enum class EditorMode { GamePlay = 0, Editor = 1 };
enum class GameResult { PLAYING = 0, CLEARED = 1, OVERED = 2 };

struct GameManagerSettings {
    EditorMode editorMode = EditorMode::GamePlay;
    engine::Camera* mainCamera = nullptr;
    Template potTargetTemplate;
    Template cheeseSourceTemplate;
    Template handTutorialTemplate;
    ObstacleManager* obstacleManager = nullptr;
    IngredientManager* ingredientManager = nullptr;
    GamePlayUIManager* gamePlayUIManager = nullptr;
    ResultUIManager* resultUIManager = nullptr;
    int COUNT_DOWN_TO_GAME_OVER = 5;
    int AFK_TIME_BEFORE_COUNTDOWN = 3;
    int TIME_TO_COUNT = StageScoring::DEFAULT_TIME_TO_COUNT;
    // Editor mode: the score text as typed in the editor, saved or not; without one the
    // authoring copy's record gives the milestones.
    std::optional<std::string> editorScoreString;
};

class GameManager : public engine::BehaviourOf<GameManager, GameManagerSettings>,
                    public StageTemplateSource,
                    public StageScoring,
                    public StagePlayState {
public:
    bool IsStagePlaying() const override { return gameResult == GameResult::PLAYING; }
    static constexpr int DEFAULT_LEVEL = 4;
    static constexpr int DEFAULT_STAGE = 2;

    // ----- called by the stage's objects -----
    void IncreaseUserSliceCount() override;
    void IncreaseScore(int addScore, engine::Vec3 potPosition) override;
    void UpdateIngredients() override;
    int TimeToCount() const override { return TIME_TO_COUNT; }

    // ----- controls -----
    void PausePhysics();
    void ResumePhysics();
    // Plays the same stage again (a retry); every third retry of the run asks for an interstitial.
    // In Editor mode the stage has no record to load: its scene (the authoring one) loads again.
    void Retry();
    // Skips the stage with a rewarded ad: the next stage follows when the ad is closed.
    void RequestViewRewaredAd();
    // The stage after this one, or the title when there is none or its level is locked; in Editor
    // mode the authoring scene again.
    void NextStage();
    // Asks for an interstitial after a clear when the pace says one is due.
    void ShowInterstitialAd();

    // ----- the end of a cleared stage -----
    // Stores the stars, then (after the review prompt on review stages) captures the screenshot
    // and opens the result screen.
    engine::Routine GameCleared();
    void AfterCompleteReviewCallback();
    engine::Routine CaptureScreenShotAndShowGameResult();
    // Writes the drawn frame, at the end of the current frame, to the data folder.
    engine::Routine CaptureScreenshot(std::string fileName);
    engine::Routine PerformGameClearedResult(int starAchieved);

    // ----- rules -----
    int GetStarAchieved(int score) const;
    GameResult CheckGameResult();
    void CheckMovingObjectSchedule();
    void ShowDesiredHandTutorial();
    bool DisableOffScreenObject(engine::GameObject& object) const;
    // The bottom of the lowest ingredient still to score (infinity when none is left).
    float LowestWaitingIngredient() const;
    // The stage had cheese and every block of it has melted: no cut is left to make.
    bool CheeseUsedUp() const;
    static bool IsMovingObject(engine::GameObject& object);

    // Milestones of a score text: decimal integers separated by ",", blanks around each allowed.
    // None when a piece does not parse or the text gives no milestone.
    static std::optional<std::vector<int>> ParseMilestones(const std::string& scoreString);

    // How the stage is played (the scene parameter Consts::KEY_PLAY_MODE).
    enum class PlayMode { Own, Replay, Hint };
    PlayMode playMode = PlayMode::Own;
    // Records the play, or plays the recorded one; found in the scene when not set.
    PlayRecorder* recorder = nullptr;
    // A hash of where every body of the stage is: the same play gives the same hash.
    static std::string StageStateHash();
    // ----- hints -----
    // The ghost that draws the stage's recorded solution in a hint play.
    HintGhost* hintGhost = nullptr;
    static constexpr int FREE_HINT_AFTER_FAILED_TRIES = 3;
    // Whether the stage has a recorded solution that reads (without one, one warning line).
    bool HintAvailable() const { return m_hintSwipes.has_value(); }
    // Asks for a hint: shown after a rewarded ad as the skip is; when no ad can be shown, given
    // at once from the third lost try of the stage on. Given: the stage starts again with the ghost.
    enum class HintOffer { AfterAd, Given, NeedsAd, None };
    HintOffer RequestHint();
    // Lost tries still to go before a hint comes without an ad.
    int HintTriesLeft() const;
    void StartHint();

    // Whether this clear beat the stage's best score (known from GameCleared on).
    bool newBestScore = false;
    // Whether a clear writes the screenshot the stage selection shows (not in a data folder
    // that is thrown away after the run).
    bool writeClearedScreenshot = true;

    // ----- state (read by the HUD, the end flow and tests) -----
    std::vector<int> scoreMilestones;
    int m_LastSecondRemaning = 0;
    float m_AFKTime = 0;
    int currentScore = 0;
    GameResult gameResult = GameResult::PLAYING;
    std::vector<std::weak_ptr<engine::GameObject>> m_HandTutorials;
    std::vector<std::weak_ptr<IngredientController>> allIngredients;
    int m_UserSliceCount = 0;
    int m_SelectedLevel = 0;
    int m_SelectedStage = 0;
    int m_EditorStage = 0;  // editor mode: the global number the edited stage has or will have
    bool cheeseMoving = false;
    bool ingredientMoving = false;

    int GlobalStageIndex() const;

    // StageTemplateSource
    engine::GameObject* CheeseSourceTemplate() const override { return cheeseSourceTemplate.get(); }
    engine::GameObject* PotTargetTemplate() const override { return potTargetTemplate.get(); }
    engine::GameObject* HandTutorialTemplate() const override { return handTutorialTemplate.get(); }
    ObstacleManager* Obstacles() const override { return obstacleManager; }
    IngredientManager* Ingredients() const override { return ingredientManager; }

protected:
    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetUpGamePlay();
    void SetUpEditor();
    void ReadSceneParameters(bool& isRetry);
    void UseMilestones(const std::string& scoreString);
    void CountDownToGameEnd(int remaining);
    int Remaining() const;
    std::string ScreenshotFileName() const;
    void LoadGamePlay(int level, int stage, bool retry);
    bool FingerDown() const;
    void ReachResult();
    // The editor again: its layout view, or playing the layout at once.
    void ReloadAuthoringScene(bool playAgain = false);

    std::optional<engine::ListenerId> m_nextStageListener;
    std::optional<engine::ListenerId> m_hintListener;
    std::optional<std::vector<ScriptedSwipe>> m_hintSwipes;
    void LoadHint();
};

}  // namespace cheesepot
