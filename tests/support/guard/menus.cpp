// The menus' process-wide state: screenshot reads of dropped requests, which must end before
// the data folder they read is emptied.
#include "menus/ScreenshotRequest.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED =
    test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] { cheesepot::ScreenshotRequest::WaitForDroppedReads(); });
}  // namespace
