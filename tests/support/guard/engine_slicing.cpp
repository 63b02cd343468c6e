// Slicing's process-wide state: the listeners of finished swipes.
#include "engine/slicing/SwipeController.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED =
    test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] { engine::SwipeController::Swiped.Clear(); });
}  // namespace
