// Input's process-wide state: touches, keys, queued events and the UI's hit test.
#include "engine/input/Input.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::Input::Reset();
    engine::Input::SetUIHitTest(nullptr);
});
}  // namespace
