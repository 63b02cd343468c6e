/*
 * Forwards the result screen's ad switches to whatever AdManager::Instance holds at the moment of
 * each call; without a manager the two switches do nothing and ShowInterstitial answers false, so
 * the caller goes on without waiting.
 */
#include "screens/ResultAds.h"

#include "services/AdManager.h"

namespace cheesepot {
namespace {

class AdManagerResultAds final : public ResultAds {
public:
    void ShowResultAd() override {
        if (auto* ads = AdManager::Instance) {
            ads->HideBanner();
            ads->ShowRectangleAd();
        }
    }
    void ShowPlayAd() override {
        if (auto* ads = AdManager::Instance) {
            ads->HideRectangleAd();
            ads->ShowBanner();
        }
    }
    bool ShowInterstitial() override {
        auto* ads = AdManager::Instance;
        return ads && ads->ShowInterstitial();
    }
};

}  // namespace

ResultAds& ResultAds::Game() {
    static AdManagerResultAds ads;
    return ads;
}

}  // namespace cheesepot
