// The web views' process-wide state: where new views get their native side.
#include "engine/web/WebViewObject.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::WebViewObject::SetBackendFactory({});
});
}  // namespace
