// The screens' process-wide state: the listeners of the finished review prompt and of the
// finished stage opening.
#include "screens/GamePlayUIManager.h"
#include "screens/OpenningAnimationController.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(7, [] {
    cheesepot::GamePlayUIManager::ReviewProcessCompleteDelegate.Clear();
    cheesepot::OpenningAnimationController::AnimationCompleteDelegate.Clear();
});
}  // namespace
