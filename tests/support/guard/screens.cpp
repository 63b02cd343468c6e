// The screens' process-wide state: the listeners of the finished review prompt and of the
// finished opening, closing and next-stage animations.
#include "screens/ClosingAnimationController.h"
#include "screens/GamePlayUIManager.h"
#include "screens/NextStageAnimationController.h"
#include "screens/OpenningAnimationController.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    cheesepot::GamePlayUIManager::ReviewProcessCompleteDelegate.Clear();
    cheesepot::OpenningAnimationController::AnimationCompleteDelegate.Clear();
    cheesepot::ClosingAnimationController::AnimationCompleteDelegate.Clear();
    cheesepot::NextStageAnimationController::AnimationCompleteDelegate.Clear();
});
}  // namespace
