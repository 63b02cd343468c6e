// The stage objects' process-wide state: the registered drop spawner.
#include "objects/Liquon_Spawner.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED =
    test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] { cheesepot::Liquon_Spawner::instance = nullptr; });
}  // namespace
