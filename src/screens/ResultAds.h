#pragma once
// The ad calls of the result screen: the rectangle in place of the banner while the result is
// shown, the banner back when play goes on, and the interstitial after a clear. The game's ads
// answer through AdManager (ResultAds::Game()); tests put a stand-in of their own in its place.
namespace cheesepot {

class ResultAds {
public:
    virtual ~ResultAds() = default;
    // Hides the banner and shows the medium rectangle.
    virtual void ShowResultAd() = 0;
    // Hides the medium rectangle and shows the banner.
    virtual void ShowPlayAd() = 0;
    // True when an interstitial is now being shown; AdManager::InterstitialAdClosed follows.
    virtual bool ShowInterstitial() = 0;

    // The calls through AdManager::Instance; without a live ad manager nothing shows.
    static ResultAds& Game();
};

}  // namespace cheesepot
