#pragma once
// Counts the stages cleared and the retries of this run of the game, and decides from them when
// an interstitial ad is due. Lives for the whole run (survives scene loads); a later duplicate
// removes itself. The counts are never stored.
#include "engine/core/Behaviour.h"

namespace cheesepot {

class AppController : public engine::BehaviourOf<AppController> {
public:
    static inline AppController* Instance = nullptr;

    int m_ClearCount = 0;
    int m_RetryCount = 0;

    void CountClear() { ++m_ClearCount; }
    int GetClearCount() const { return m_ClearCount; }
    // True past global stage 20; before it, on every third clear of the run.
    bool ShouldShowInterstitialAfterClear(int globalClearStage) const;
    void CountRetry() { ++m_RetryCount; }
    // True on every third retry of the run (and before the first).
    bool ShouldShowInterstitialAfterRetry() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cheesepot
