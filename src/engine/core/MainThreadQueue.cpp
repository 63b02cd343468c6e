/*
 * Holds posted functions in one mutex-guarded list until Drain swaps them out.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_work;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_work);
    }
    // Runs outside the lock, so work may itself call Post; such additions wait for the next Drain.
    for (auto& work : batch) work();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(g_mutex);
    g_work.clear();
}

size_t MainThreadQueue::Pending() {
    std::lock_guard lock(g_mutex);
    return g_work.size();
}

}  // namespace engine
