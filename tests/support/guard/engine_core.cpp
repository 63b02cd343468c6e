// The core's process-wide state: the log (kept lines, echo), work posted for the game thread,
// the random stream and the assert handler.
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::Log::Clear();
    engine::Log::SetEcho(true, true);
    engine::MainThreadQueue::Clear();
    engine::Random::InitState(engine::Random::DEFAULT_SEED);
    engine::SetAssertHandler(nullptr);
});
}  // namespace
