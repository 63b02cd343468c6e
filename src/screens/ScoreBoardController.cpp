/*
 * Keeps the running score and shows it in two steps: the bar moves at once, the text follows when
 * the animator's clip has finished. ScoreChanged fires the trigger, and OnClipFinished answers the
 * end of its clip by rewriting the text from the stored score. SetUpScoreBoard has to come before
 * the first gain, because while the maximum is 0 a positive score is cut back to 0. Start resets
 * the score, so it must have run before points are counted.
 */
#include "screens/ScoreBoardController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/animation/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"

namespace cheesepot {
namespace {

void Missing(const char* name) { engine::Log::Warning(engine::Format("ScoreBoardController: {0} is not set", name)); }

}  // namespace

void ScoreBoardController::Start() {
    m_CurrentScore = 0;
    if (fillArea) fillArea->SetActive(false);
    m_Started = true;
    ListenToAnimator();  // the scene wires the animator after adding the board
}

// An enable before Start registers nothing, since the animator may not be wired yet. Later ones
// restore the listener that OnDisable took off.
void ScoreBoardController::OnEnable() {
    if (m_Started) ListenToAnimator();
}

void ScoreBoardController::OnDisable() { StopListening(); }

void ScoreBoardController::ListenToAnimator() {
    // Removing first keeps it to one registration, also when the animator has been exchanged.
    StopListening();
    if (!scoreTextAnimator) return;
    m_ListenedAnimator = scoreTextAnimator;
    m_ListenerId = scoreTextAnimator->onClipFinished.Add(*this, [this](const std::string& clip) { OnClipFinished(clip); });
}

void ScoreBoardController::StopListening() {
    // Goes to the animator that was registered with, which need not be the one scoreTextAnimator
    // points to by now.
    if (auto* animator = m_ListenedAnimator.Get()) animator->onClipFinished.Remove(m_ListenerId);
    m_ListenedAnimator.Reset();
}

void ScoreBoardController::OnClipFinished(const std::string& clipName) {
    if (!scoreTextAnimator) return;
    // The event reports the end of other clips too; only the one bound to the trigger stands for a
    // score change.
    auto it = scoreTextAnimator->triggers.find(SCORE_CHANGED_TRIGGER);
    if (it != scoreTextAnimator->triggers.end() && it->second == clipName) UpdateTxtScore();
}

void ScoreBoardController::SetUpScoreBoard(int maxScore, const std::vector<int>& milestones) {
    m_MaxScore = static_cast<float>(maxScore);
    if (m_MaxScore <= 0) engine::Log::Warning("ScoreBoardController: a maximum score of 0 or less puts every marker at the start");
    if (!scoreMilestonesContainer && !milestones.empty()) Missing("scoreMilestonesContainer");
    for (size_t i = 0; i < milestones.size() && scoreMilestonesContainer; ++i) {
        // Marker names count from 1 while i counts from 0. A marker that is not found is skipped
        // and the others are still placed.
        const std::string name = MILESTONE_PREFIX + std::to_string(i + 1);
        engine::Transform* marker = scoreMilestonesContainer->transform().Find(name);
        auto* rect = marker ? marker->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            engine::Log::Warning("ScoreBoardController: no milestone marker " + name);
            continue;
        }
        // With a maximum of 2000, milestones of 500, 1000 and 2000 give x = 0.25, 0.5 and 1. Both
        // anchors share that x, so the marker keeps its place when the container's width changes.
        const float x = m_MaxScore > 0 ? static_cast<float>(milestones[i]) / m_MaxScore : 0.0f;
        rect->SetAnchors({x, 0}, {x, 1});
    }
    UpdateTxtScore();
}

void ScoreBoardController::ScoreChanged(int amountOfChange) {
    // Added in 64 bits, because the sum of two ints can overflow; it is then clamped back into int
    // range.
    const int64_t sum = static_cast<int64_t>(m_CurrentScore) + amountOfChange;
    m_CurrentScore = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    if (fillArea) {
        fillArea->SetActive(m_CurrentScore > 0);
    } else {
        Missing("fillArea");
    }
    // At 900 of 1000, a gain of 250 makes 1150 and is cut to 1000. The extra 150 is not
    // remembered, so a later loss of 100 gives 900.
    if (m_MaxScore < static_cast<float>(m_CurrentScore)) m_CurrentScore = static_cast<int>(m_MaxScore);
    if (scoreProgress) {
        scoreProgress->SetValue(m_MaxScore > 0 ? static_cast<float>(m_CurrentScore) / m_MaxScore : 0.0f);
    } else {
        Missing("scoreProgress");
    }
    if (!scoreTextAnimator) {
        Missing("scoreTextAnimator");
        UpdateTxtScore();
        return;
    }
    scoreTextAnimator->SetTrigger(SCORE_CHANGED_TRIGGER);
    const engine::AnimationClip* playing = scoreTextAnimator->CurrentClip();
    auto it = scoreTextAnimator->triggers.find(SCORE_CHANGED_TRIGGER);
    // Waiting for the clip is right only if OnClipFinished will come for it: the trigger's own
    // clip must be playing, on the very animator this board listens to. Otherwise the text would
    // stay at the old score.
    const bool animates = scoreTextAnimator->IsPlaying() && playing && it != scoreTextAnimator->triggers.end() &&
                          playing->name == it->second && m_ListenedAnimator.Get() == scoreTextAnimator;
    if (!animates) UpdateTxtScore();  // no clip will tell when the change has been shown
}

void ScoreBoardController::UpdateTxtScore() {
    if (!txtScore) return Missing("txtScore");
    // Whole numbers in decimal: a float maximum would print 1000000 as "1e+06".
    txtScore->SetText(engine::Format(SCORE_FORMAT, m_CurrentScore, std::llround(m_MaxScore)));
}

}  // namespace cheesepot
