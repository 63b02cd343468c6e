#pragma once
// The score board: a progress bar with one marker per score milestone and a "{0}/{1}" text of
// the score shown and the maximum (the last milestone). Gains beyond the maximum are dropped.
// ScoreChanged moves the bar and fires the animator's "ScoreChanged" trigger; the text is
// rewritten by UpdateTxtScore() when the clip that trigger plays has finished, or at once when
// no clip plays for it (no animator, no clip bound to the trigger, animator inactive).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class Animator;
class Slider;
class UIText;
}  // namespace engine

namespace cheesepot {

struct ScoreBoardControllerSettings {
    engine::Animator* scoreTextAnimator = nullptr;  // plays "ScoreChanged"
    engine::UIText* txtScore = nullptr;
    engine::Slider* scoreProgress = nullptr;         // value 0 to 1
    // Holds the markers as direct children "Milestone_1", "Milestone_2", ...
    engine::GameObject* scoreMilestonesContainer = nullptr;
    engine::GameObject* fillArea = nullptr;          // the bar's filled part, hidden at score 0
};

class ScoreBoardController : public engine::BehaviourOf<ScoreBoardController, ScoreBoardControllerSettings> {
public:
    static constexpr const char* SCORE_FORMAT = "{0}/{1}";
    static constexpr const char* MILESTONE_PREFIX = "Milestone_";
    static constexpr const char* SCORE_CHANGED_TRIGGER = "ScoreChanged";

    // Sets the maximum, stands marker i at milestone i / maximum of the bar's width, writes the text.
    void SetUpScoreBoard(int maxScore, const std::vector<int>& milestones);
    void ScoreChanged(int amountOfChange);
    void UpdateTxtScore();

    int CurrentScore() const { return m_CurrentScore; }
    float MaxScore() const { return m_MaxScore; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenToAnimator();
    void StopListening();
    void OnClipFinished(const std::string& clipName);

    engine::ComponentRef<engine::Animator> m_ListenedAnimator;
    uint64_t m_ListenerId = 0;
    bool m_Started = false;
    int m_CurrentScore = 0;
    float m_MaxScore = 0;
};

}  // namespace cheesepot
