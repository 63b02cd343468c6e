#pragma once
// The result screen of a cleared stage. The stage end flow sets m_LevelIndex and m_StageIndex,
// calls SetUpStageTitle() and then BeginClosingAnimation(stars); from there the screen leads on
// by itself: the closing animation, the rectangle ad in place of the banner, the share button,
// and the next-stage button (an interstitial when one is due, the uncover animation, the next
// stage; the title scene after the last stage or when the next level is still locked).
//
// When it starts it picks one of resultVideoClips at random for the video player and prepares
// it. It listens to the closing animation's event from its start, and to the uncover animation's
// and the interstitial's after the next-stage button; it stops listening when disabled or
// destroyed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/platform/Translation.h"

namespace engine {
class GameObject;
class UIText;
class VideoPlayer;
struct VideoClip;
}  // namespace engine

namespace cheesepot {

class ClosingAnimationController;
class NextStageAnimationController;
class ResultAds;

struct ResultUIManagerSettings {
    engine::GameObject* videoHolder = nullptr;
    engine::VideoPlayer* videoPlayer = nullptr;
    ClosingAnimationController* closingAnimationController = nullptr;
    NextStageAnimationController* nextStageAnimationController = nullptr;
    engine::UIText* stageTitle = nullptr;  // the stage's opening text; also what is shared
    // Candidates for the result video, each equally likely; at least one.
    std::vector<std::shared_ptr<const engine::VideoClip>> resultVideoClips;
    // The ads the screen switches; null: the game's (through AdManager).
    ResultAds* ads = nullptr;
    // Under the stars: the score, counted up from 0 while the stars fill, and the stage's best.
    engine::UIText* scoreText = nullptr;
    engine::UIText* bestScoreText = nullptr;
    float scoreCountSeconds = 0.9f;
    // Shown when the stage has a replay that reads.
    engine::GameObject* replayButton = nullptr;
    // The ways on that only a stage of the game has (next stage, home, share, replay): hidden
    // when a layout from the editor is tried.
    std::vector<engine::GameObject*> stageOnlyControls;
};

class ResultUIManager : public engine::BehaviourOf<ResultUIManager, ResultUIManagerSettings> {
public:
    static constexpr const char* TOP_SCENE = "TopScene";
    static constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";
    static constexpr const char* SHARE_IMAGE_NAME_FORMAT = "img_share_{0}";
    static constexpr const char* SHARE_IMAGE_RESOURCE_FORMAT = "ShareImages/{0}";
    static constexpr int SHARE_IMAGE_COUNT = 4;

    // The cleared stage: level index from 0, stage number within the level from 1.
    int m_LevelIndex = 0;
    int m_StageIndex = 0;
    // Its score, the stage's best score and whether this clear set it; set with the stage.
    int m_Score = 0;
    int m_BestScore = 0;
    bool m_NewBestScore = false;
    // A layout tried in the editor: no stage record, no ads, no best score, only the stage-free
    // ways on (play again, and the editor's back).
    bool m_Tryout = false;

    static constexpr const char* SCORE_FORMAT = "{0}kcal";
    static constexpr const char* BEST_SCORE_FORMAT = engine::TextId("ベスト {0}kcal");
    static constexpr const char* NEW_BEST_SCORE_TEXT = engine::TextId("ベスト更新！");
    // The score shown t seconds into the count.
    int CountedScore(float t) const;

    // stageTitle shows the opening text of the stage record of (m_LevelIndex, m_StageIndex).
    void SetUpStageTitle();
    void BeginClosingAnimation(int starsAchieved);

    // ----- buttons -----
    void BtnNextStagePressed();
    // Shares the stage title with one of the four share pictures, written once into the
    // persistent data folder.
    void BtnTwitterSharePressed();
    // Plays the stage's last replay, which comes back to this screen at its end.
    void BtnReplayPressed();
    // The banner back in place of the rectangle and the result jingle stopped: for every way
    // off the result screen (next stage, retry, home).
    void LeaveResultScreen();

    // ----- event listeners -----
    void InterstitalAdClosedCallback();
    void PerformNextStageAction();
    void ClosingAnimationComplete();

    // Where share picture n is written: "img_share_{n}.png" in the persistent data folder.
    static std::filesystem::path SharePicturePath(int n);

protected:
    void Start() override;
    void Update(float dt) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ResultAds& Ads() const;
    void StopListening();

    engine::ListenerId m_ClosingListener = 0;
    engine::ListenerId m_NextStageListener = 0;
    engine::ListenerId m_InterstitialListener = 0;
    bool m_LeavingForNextStage = false;
    bool m_Counting = false;
    float m_CountTime = 0;
    bool m_ReplayRetry = false;
};

}  // namespace cheesepot
