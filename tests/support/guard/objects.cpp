// The stage objects' process-wide state: the registered drop spawner.
#include "objects/Liquon_Spawner.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED =
    test_support::AddRestoreStep(8, [] { cheesepot::Liquon_Spawner::instance = nullptr; });
}  // namespace
