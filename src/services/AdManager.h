#pragma once
// The game's one door to the ad service: one banner, one medium rectangle, one interstitial and
// one rewarded ad, requested when the manager starts, shown and hidden on request; the
// interstitial and the rewarded ad are requested anew after each closing, which the two static
// events announce on the game thread. Lives for the whole run (survives scene loads); a later
// duplicate removes itself.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace cheesepot {

struct AdManagerSettings {
    std::string androidBannerAdUnitId;
    std::string androidRectangleAdUnitId;
    std::string androidInterstitialAdUnitId;
    std::string androidRewardedAdUnitId;
    bool useTestAd = false;
    std::string androidBannerTestAdUnitId;
    std::string androidInterstitialTestAdUnitId;
    std::string androidRewardTestAdUnitId;
};

class AdManager : public engine::BehaviourOf<AdManager, AdManagerSettings> {
public:
    static inline AdManager* Instance = nullptr;
    // Raised on the game thread each time an interstitial / a rewarded ad is closed.
    static inline engine::Event<> InterstitialAdClosed;
    static inline engine::Event<> RewardAdClosed;

    void RequestBanner();
    void RequestRectangleAd();
    void RequestInterstitial();
    void CreateAndLoadRewardedAd();

    void ShowBanner();
    void HideBanner();
    void ShowRectangleAd();
    void HideRectangleAd();
    // True when an ad is now being shown; false (with a warning) when none has loaded.
    bool ShowInterstitial();
    bool ShowRewardAd();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace cheesepot
