#include "services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

namespace cheesepot {

// No ad service is connected yet: nothing loads, so nothing is shown.
void AdManager::RequestBanner() {}
void AdManager::RequestRectangleAd() {}
void AdManager::RequestInterstitial() {}
void AdManager::CreateAndLoadRewardedAd() {}

void AdManager::ShowBanner() { engine::Log::Warning("Banner Ad is null???"); }
void AdManager::HideBanner() { engine::Log::Warning("Banner Ad is null???"); }
void AdManager::ShowRectangleAd() { engine::Log::Warning("Rectangle Ad is null???"); }
void AdManager::HideRectangleAd() { engine::Log::Warning("Rectangle Ad is null???"); }

bool AdManager::ShowInterstitial() {
    engine::Log::Warning("Interstitial ad not loaded");
    return false;
}

bool AdManager::ShowRewardAd() {
    engine::Log::Warning("Reward ad not loaded");
    return false;
}

void AdManager::Awake() { engine::ClaimSingleton(Instance, this); }

void AdManager::Start() {
    RequestBanner();
    RequestRectangleAd();
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

void AdManager::OnDestroy() { engine::ReleaseSingleton(Instance, this); }

}  // namespace cheesepot
