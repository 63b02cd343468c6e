// The screens' process-wide state: the listeners of the finished review prompt.
#include "screens/GamePlayUIManager.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED =
    test_support::AddRestoreStep(7, [] { cheesepot::GamePlayUIManager::ReviewProcessCompleteDelegate.Clear(); });
}  // namespace
