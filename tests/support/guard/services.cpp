// The services' process-wide state: scene parameters, the singletons' instances and the
// listeners of their static events.
#include "services/AdManager.h"
#include "services/AppController.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    using namespace cheesepot;
    SceneManagerWithParameters::ResetForTests();
    SoundManager::Instance = nullptr;
    SoundManager::MusicStatusChanged.Clear();
    SoundManager::SoundStatusChanged.Clear();
    AdManager::Instance = nullptr;
    AdManager::InterstitialAdClosed.Clear();
    AdManager::RewardAdClosed.Clear();
    AppController::Instance = nullptr;
});
}  // namespace
