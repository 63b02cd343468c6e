/*
 * Keeps the one installed sheet and hands each share request to it, or answers Unavailable through
 * the main-thread queue when there is none.
 */
#include "engine/platform/ShareSheet.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {
ShareSheet* g_sheet = nullptr;
}  // namespace

void ShareSheet::Install(ShareSheet* sheet) { g_sheet = sheet; }
ShareSheet* ShareSheet::Installed() { return g_sheet; }

void ShareSheet::Share(const ShareContent& content, Done done) {
    if (g_sheet) {
        g_sheet->Open(content, std::move(done));
        return;
    }
    Log::Warning("No share sheet: nothing shared");
    // Posted, not called here, so done never runs inside Share on this path.
    if (done) MainThreadQueue::Post([done = std::move(done)] { done(ShareOutcome::Unavailable); });
}

}  // namespace engine
