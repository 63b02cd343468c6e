#pragma once
// The phone's ad service as the game sees it: banner views (a bottom banner, a medium
// rectangle), interstitials and rewarded ads, each loaded with a request that carries a list of
// test devices. Every event of an ad is raised on the game thread. The program installs the
// service; without one there are no ads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct AdRequest {
    // The marker that stands for every emulator in a test-device list.
    static constexpr const char* SIMULATOR = "SIMULATOR";
    std::vector<std::string> testDevices;
};

// A size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    static AdSize MediumRectangle() { return {300, 250}; }
    // The adaptive banner for the current orientation at the full width of the screen: as wide as
    // the screen, its height a sixth-and-a-bit of the width, 50 to 90 (at most 15 % of the screen's
    // height).
    static AdSize FullWidthAdaptiveBanner();
};

enum class AdPosition { Top, Bottom };

struct AdReward {
    std::string type;
    double amount = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;  // the service's message
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<AdReward> OnUserEarnedReward;
};

class AdService {
public:
    virtual ~AdService() = default;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;

    // The service the game's ads use (not owned; null: none).
    static void Install(AdService* service);
    static AdService* Installed();
};

}  // namespace engine
