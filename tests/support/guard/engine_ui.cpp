// The UI's process-wide state: presses the event system follows.
#include "engine/ui/EventSystem.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::EventSystem::Reset();
});
}  // namespace
