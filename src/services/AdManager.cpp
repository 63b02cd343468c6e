/*
 * Wraps the installed ad service so that the game deals only with requests, show and hide calls
 * and two static closing events. Start requests all four ads; a request looks up the service,
 * makes a fresh ad object, attaches its handlers and only then loads it. The show and hide calls
 * act on whichever object the matching member holds, so they depend on an earlier request having
 * found a service. Closing an interstitial or rewarded ad raises its event and then requests a
 * successor, which keeps the cycle going without the caller. Awake claims the shared instance, and
 * only its holder lets the ads go in OnDestroy.
 */
#include "services/AdManager.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Text.h"
#include "engine/device/AdService.h"
#include "engine/device/DeviceOverlay.h"

namespace cheesepot {
namespace {

void Write(const char* line) { engine::Log::Info(line); }

void WriteFailure(const std::string& message) {
    engine::Log::Warning("HandleFailedToReceiveAd event received with message: " + message);
}

// A stream drops trailing zeros, so a reward of 10.0 is logged as "10" and 2.5 as "2.5", where
// std::to_string would print "10.000000".
std::string Amount(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

}  // namespace

// The flag remembers whether the last lookup failed, so the four requests made by Start log a
// single warning between them. A lookup that succeeds clears it, and a later loss of the service
// is reported again.
engine::AdService* AdManager::Service() {
    engine::AdService* service = engine::AdService::Installed();
    if (!service && !m_warnedNoService) engine::Log::Warning("No ad service is installed: no ads");
    m_warnedNoService = !service;
    return service;
}

// ----- unit ids and requests

std::string AdManager::BannerUnitId() const { return useTestAd ? androidBannerTestAdUnitId : androidBannerAdUnitId; }
std::string AdManager::RectangleUnitId() const {
    return useTestAd ? androidBannerTestAdUnitId : androidRectangleAdUnitId;
}
std::string AdManager::InterstitialUnitId() const {
    return useTestAd ? androidInterstitialTestAdUnitId : androidInterstitialAdUnitId;
}
std::string AdManager::RewardedUnitId() const { return useTestAd ? androidRewardTestAdUnitId : androidRewardedAdUnitId; }

engine::AdRequest AdManager::BannerRequest() const { return {{engine::AdRequest::SIMULATOR, testDeviceId}}; }
engine::AdRequest AdManager::FullScreenRequest() const { return {{testDeviceId}}; }

// ----- requests

std::shared_ptr<engine::BannerView> AdManager::CreateBannerView(const std::string& unitId, bool mediumRectangle) {
    engine::AdService* service = Service();
    if (!service) return nullptr;
    const engine::AdSize size =
        mediumRectangle ? engine::AdSize::MediumRectangle() : engine::AdSize::FullWidthAdaptiveBanner();
    auto view = service->CreateBannerView(unitId, size, engine::AdPosition::Bottom);
    // The handler below is kept by the view's own event. Capturing the shared pointer there would
    // make the view own itself and never be freed, so the handler holds a weak one and locks it
    // for each load.
    std::weak_ptr<engine::BannerView> weak = view;
    view->OnAdLoaded.Add(*this, [weak] {
        Write("HandleAdLoaded event received");
        if (auto v = weak.lock())
            engine::Log::Info(engine::Format("Ad Height: {0}, width: {1}", v->GetHeightInPixels(), v->GetWidthInPixels()));
    });
    view->OnAdFailedToLoad.Add(*this, WriteFailure);
    view->OnAdOpening.Add(*this, [] { Write("HandleAdOpened event received"); });
    view->OnAdClosed.Add(*this, [] { Write("HandleAdClosed event received"); });
    view->OnAdLeavingApplication.Add(*this, [] { Write("HandleAdLeftApplication event received"); });
    // The view goes back with its handlers attached but nothing loading; the caller starts the
    // load, so no outcome can arrive before there is a handler for it.
    return view;
}

void AdManager::RequestBanner() {
    if (m_BannerAdView) m_BannerAdView->Destroy();
    // Gives null when there is no service, which also clears the member, so ShowBanner then warns
    // instead of touching the destroyed view.
    m_BannerAdView = CreateBannerView(BannerUnitId(), false);
    if (m_BannerAdView) m_BannerAdView->LoadAd(BannerRequest());
}

void AdManager::RequestRectangleAd() {
    if (m_RectangleAdView) m_RectangleAdView->Destroy();
    m_RectangleAdView = CreateBannerView(RectangleUnitId(), true);
    if (!m_RectangleAdView) return;
    m_RectangleAdView->LoadAd(BannerRequest());
    m_RectangleAdView->Hide();  // shown only when asked for
}

void AdManager::RequestInterstitial() {
    if (m_InterstitialAd) m_InterstitialAd->Destroy();
    // Cleared before the service is looked up: if there is none, ShowInterstitial finds null
    // rather than the ad destroyed above.
    m_InterstitialAd.reset();
    engine::AdService* service = Service();
    if (!service) return;
    m_InterstitialAd = service->CreateInterstitialAd(InterstitialUnitId());
    m_InterstitialAd->OnAdLoaded.Add(*this, [] { Write("HandleAdLoaded event received"); });
    m_InterstitialAd->OnAdFailedToLoad.Add(*this, WriteFailure);
    m_InterstitialAd->OnAdOpening.Add(*this, [] { Write("HandleAdOpened event received"); });
    m_InterstitialAd->OnAdClosed.Add(*this, [this] {
        Write("HandleAdClosed event received");
        // Listeners run before the next request, so during the event the member still holds the ad
        // that was just closed.
        if (InterstitialAdClosed.Count() > 0) InterstitialAdClosed.Raise();
        RequestInterstitial();
    });
    m_InterstitialAd->OnAdLeavingApplication.Add(*this, [] { Write("HandleAdLeavingApplication event received"); });
    m_InterstitialAd->LoadAd(FullScreenRequest());
}

// Without a service this returns before touching the member, so an ad already held stays.
// Otherwise the assignment alone lets go of the earlier one.
void AdManager::CreateAndLoadRewardedAd() {
    engine::AdService* service = Service();
    if (!service) return;
    m_RewardedAd = service->CreateRewardedAd(RewardedUnitId());
    m_RewardedAd->OnAdLoaded.Add(*this, [] { Write("HandleRewardedAdLoaded event received"); });
    m_RewardedAd->OnAdClosed.Add(*this, [this] {
        Write("HandleRewardedAdClosed event received");
        if (RewardAdClosed.Count() > 0) RewardAdClosed.Raise();
        CreateAndLoadRewardedAd();
    });
    // The reward goes no further than the log. RewardAdClosed carries no arguments and is raised
    // on closing whether or not this handler ran.
    m_RewardedAd->OnUserEarnedReward.Add(*this, [](const engine::AdReward& reward) {
        engine::Log::Info("HandleRewardedAdRewarded event received for " + Amount(reward.amount) + " " + reward.type);
    });
    m_RewardedAd->LoadAd(FullScreenRequest());
}

// ----- showing

void AdManager::ShowBanner() {
    if (!m_BannerAdView) return engine::Log::Warning("Banner Ad is null???");
    m_BannerAdView->Show();
}

// Worked out from the adaptive size rather than from the view, so it can be asked before a banner
// exists. A height of 60 dp at 2.5 pixels per dp gives 150 pixels.
float AdManager::BannerHeightPixels() {
    return static_cast<float>(engine::AdSize::FullWidthAdaptiveBanner().height) * engine::device::PixelsPerDp();
}

void AdManager::HideBanner() {
    if (!m_BannerAdView) return engine::Log::Warning("Banner Ad is null???");
    m_BannerAdView->Hide();
}

void AdManager::ShowRectangleAd() {
    if (!m_RectangleAdView) return engine::Log::Warning("Rectangle Ad is null???");
    m_RectangleAdView->Show();
}

void AdManager::HideRectangleAd() {
    if (!m_RectangleAdView) return engine::Log::Warning("Rectangle Ad is null???");
    m_RectangleAdView->Hide();
}

bool AdManager::ShowInterstitial() {
    // The null test comes first because no ad is held when the request found no service.
    if (!m_InterstitialAd || !m_InterstitialAd->IsLoaded()) {
        engine::Log::Warning("Interstitial ad not loaded");
        return false;
    }
    m_InterstitialAd->Show();
    return true;
}

bool AdManager::ShowRewardAd() {
    if (!m_RewardedAd || !m_RewardedAd->IsLoaded()) {
        engine::Log::Warning("Reward ad not loaded");
        return false;
    }
    m_RewardedAd->Show();
    return true;
}

// ----- life

void AdManager::Awake() { engine::ClaimSingleton(Instance, this); }

void AdManager::Start() {
    RequestBanner();
    RequestRectangleAd();
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void AdManager::OnDestroy() {
    if (Instance != this) return;  // a duplicate owns no ads
    // The closing handlers capture this manager, so the ads are let go here, while it still
    // exists.
    if (m_BannerAdView) m_BannerAdView->Destroy();
    if (m_RectangleAdView) m_RectangleAdView->Destroy();
    if (m_InterstitialAd) m_InterstitialAd->Destroy();
    m_BannerAdView.reset();
    m_RectangleAdView.reset();
    m_InterstitialAd.reset();
    m_RewardedAd.reset();
    engine::ReleaseSingleton(Instance, this);
}

}  // namespace cheesepot
