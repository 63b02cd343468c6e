#include "engine/render/DrawWorkers.h"

#include <algorithm>

#include "engine/core/AppIdentity.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
thread_local bool t_inPart = false;

int SharedThreadCount() {
    if (const auto env = App::Environment("DRAW_THREADS"); env && !env->empty())
        if (auto n = ParseInt(*env); n && *n >= 1) return std::min(*n, DrawWorkers::MAX_THREADS);
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, DrawWorkers::MAX_THREADS);
}
}  // namespace

DrawWorkers& DrawWorkers::Shared() {
    static DrawWorkers workers(SharedThreadCount());
    return workers;
}

DrawWorkers::DrawWorkers(int threads) {
    for (int i = 1; i < threads; ++i) m_threads.emplace_back([this](std::stop_token stop) { Work(stop); });
}

DrawWorkers::~DrawWorkers() {
    for (auto& t : m_threads) t.request_stop();
    m_wake.notify_all();
    m_threads.clear();  // joins
}

// Takes parts until none are left; the lock is held on entry and on return.
void DrawWorkers::RunParts() {
    while (m_next < m_count) {
        const int index = m_next++;
        const auto* part = m_part;
        m_mutex.unlock();
        t_inPart = true;
        (*part)(index);
        t_inPart = false;
        m_mutex.lock();
        if (--m_unfinished == 0) m_done.notify_all();
    }
}

void DrawWorkers::Work(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    uint64_t seen = m_generation;
    while (true) {
        if (!m_wake.wait(lock, stop, [&] { return m_generation != seen; })) return;
        seen = m_generation;
        RunParts();
    }
}

void DrawWorkers::ForEach(int count, const std::function<void(int)>& part) {
    if (count <= 0) return;
    if (m_threads.empty() || count == 1 || t_inPart) {
        for (int i = 0; i < count; ++i) part(i);
        return;
    }
    std::lock_guard caller(m_callers);
    std::unique_lock lock(m_mutex);
    m_part = &part;
    m_count = count;
    m_next = 0;
    m_unfinished = count;
    ++m_generation;
    m_wake.notify_all();
    RunParts();
    m_done.wait(lock, [&] { return m_unfinished == 0; });
    m_part = nullptr;
    m_count = 0;
}

}  // namespace engine
