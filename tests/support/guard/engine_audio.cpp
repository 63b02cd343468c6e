// Audio's process-wide state: the back end (none: the default one opens on first use) and the
// cache of clips loaded by path.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::Audio::Close();
    engine::ClearClipCache();
});
}  // namespace
