// The stage data's process-wide state: the authoring copy's path, the numbering of placed
// copies and the lookup warnings already given.
#include "stagedata/LevelManager.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    cheesepot::LevelManager::ResetForTests();
});
}  // namespace
