#pragma once
// The game's one door to the ad service: one banner, one medium rectangle, one interstitial and
// one rewarded ad, requested when the manager starts, shown and hidden on request; the
// interstitial and the rewarded ad are requested anew after each closing, which the two static
// events announce on the game thread. A failed load is logged and not tried again. Lives for the
// whole run (survives scene loads); a later duplicate removes itself. Without an installed ad
// service nothing loads, so nothing is shown.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class BannerView;
class InterstitialAd;
class RewardedAd;
class AdService;
struct AdRequest;
}  // namespace engine

namespace cheesepot {

struct AdManagerSettings {
    // The production unit ids come from the scene set-up; these are the game's own placeholders.
    std::string androidBannerAdUnitId = "cheesepot/android/banner";
    std::string androidRectangleAdUnitId = "cheesepot/android/rectangle";
    std::string androidInterstitialAdUnitId = "cheesepot/android/interstitial";
    std::string androidRewardedAdUnitId = "cheesepot/android/rewarded";
    bool useTestAd = false;
    // No separate test id for the rectangle: in test mode it uses the banner's.
    std::string androidBannerTestAdUnitId = "cheesepot/test/banner";
    std::string androidInterstitialTestAdUnitId = "cheesepot/test/interstitial";
    std::string androidRewardTestAdUnitId = "cheesepot/test/rewarded";
    // Kept for the iOS build, which reads these instead; this build reads the Android ones.
    std::string iOSBannerAdUnitId = "cheesepot/ios/banner";
    std::string iOSRectangleAdUnitId = "cheesepot/ios/rectangle";
    std::string iOSInterstitialAdUnitId = "cheesepot/ios/interstitial";
    std::string iOSRewardedAdUnitId = "cheesepot/ios/rewarded";
    std::string iOSBannerTestAdUnitId = "cheesepot/test/ios/banner";
    std::string iOSInterstitialTestAdUnitId = "cheesepot/test/ios/interstitial";
    std::string iOSRewardTestAdUnitId = "cheesepot/test/ios/rewarded";
    // Listed in every request (the banner views also list the emulator marker).
    std::string testDeviceId = "cheesepot-test-device";
};

class AdManager : public engine::BehaviourOf<AdManager, AdManagerSettings> {
public:
    using OnInterstitialClosed = engine::Event<>::Fn;
    using OnRewardAdClosed = engine::Event<>::Fn;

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
    // The screen pixels the bottom banner covers on this screen.
    static float BannerHeightPixels();
    void ShowRectangleAd();
    void HideRectangleAd();
    // True when an ad is now being shown; false (with a warning) when none has loaded.
    bool ShowInterstitial();
    bool ShowRewardAd();

    // The unit ids the requests use: the test ids when useTestAd is set.
    std::string BannerUnitId() const;
    std::string RectangleUnitId() const;
    std::string InterstitialUnitId() const;
    std::string RewardedUnitId() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::AdService* Service();
    engine::AdRequest BannerRequest() const;
    engine::AdRequest FullScreenRequest() const;
    std::shared_ptr<engine::BannerView> CreateBannerView(const std::string& unitId, bool mediumRectangle);

    std::shared_ptr<engine::BannerView> m_BannerAdView;
    std::shared_ptr<engine::BannerView> m_RectangleAdView;
    std::shared_ptr<engine::InterstitialAd> m_InterstitialAd;
    std::shared_ptr<engine::RewardedAd> m_RewardedAd;
    bool m_warnedNoService = false;
};

}  // namespace cheesepot
