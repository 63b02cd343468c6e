/*
 * Turns the run's clear and retry counts into yes-or-no answers, without changing them.
 */
#include "services/AppController.h"

#include "engine/core/Singleton.h"

namespace cheesepot {

bool AppController::ShouldShowInterstitialAfterClear(int globalClearStage) const {
    if (globalClearStage > 20) return true;
    // 0 % 3 is 0, so the first test keeps a run without clears from counting as due; 3, 6 and 9
    // pass.
    return m_ClearCount >= 1 && m_ClearCount % 3 == 0;
}

bool AppController::ShouldShowInterstitialAfterRetry() const { return m_RetryCount % 3 == 0; }

void AppController::Awake() { engine::ClaimSingleton(Instance, this); }
void AppController::OnDestroy() { engine::ReleaseSingleton(Instance, this); }

}  // namespace cheesepot
