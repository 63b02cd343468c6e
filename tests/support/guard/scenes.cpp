// The scenes' process-wide state: the stage editor's session (stage, record and its undo, tool
// choices, message) and the installed par search.
#include "scenes/ParSearch.h"
#include "scenes/StageEditor.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    cheesepot::StageEditorSession::Current() = cheesepot::StageEditorSession{};
    cheesepot::ParSearch::Install(nullptr);
});
}  // namespace
