/*
 * Sends failed checks to one replaceable handler, held in an atomic so that it can be swapped
 * while other threads assert.
 */
#include "engine/core/Assert.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
void LogAndAbort(const char* condition, const char* file, int line) {
    Log::SetEcho(true, false);
    Log::Error(std::string("assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")");
    std::abort();
}
std::atomic<AssertHandler> g_handler{LogAndAbort};
}  // namespace

// The exchange is a single step, so of two concurrent callers each gets the handler it really
// replaced.
AssertHandler SetAssertHandler(AssertHandler handler) { return g_handler.exchange(handler ? handler : LogAndAbort); }

void AssertFailed(const char* condition, const char* file, int line) { g_handler.load()(condition, file, line); }

}  // namespace engine
