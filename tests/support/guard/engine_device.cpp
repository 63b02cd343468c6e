// The device's process-wide state: the installed ad service and app-services check.
#include "engine/device/AdService.h"
#include "engine/device/AppServices.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::AdService::Install(nullptr);
    engine::AppServices::Install(nullptr);
});
}  // namespace
