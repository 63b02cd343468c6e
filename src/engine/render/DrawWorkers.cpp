/*
 * Runs the numbered parts of one job on the calling thread and a set of waiting workers. ForEach
 * publishes a Job and raises m_generation under m_mutex; workers notice the new number, first by
 * spinning and then by sleeping on m_wake, and claim indices from the job's atomic counter. The
 * caller claims parts too and returns once unfinished is zero.
 */
#include "engine/render/DrawWorkers.h"

#include <algorithm>
#include <chrono>

#include "engine/core/AppIdentity.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
thread_local bool t_inPart = false;

// How long a thread stays awake for the next job, and the caller for the last parts.
constexpr auto STAY_AWAKE = std::chrono::microseconds(200);

int SharedThreadCount() {
    if (const auto env = App::Environment("DRAW_THREADS"); env && !env->empty())
        if (auto n = ParseInt(*env); n && *n >= 1) return std::min(*n, DrawWorkers::MAX_THREADS);
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, DrawWorkers::MAX_THREADS);
}

// Calls until() until it holds or the time is up; whether it held.
template <class F>
bool SpinFor(F&& until) {
    const auto end = std::chrono::steady_clock::now() + STAY_AWAKE;
    for (int i = 0;; ++i) {
        if (until()) return true;
        // The clock is read on every 64th try only, to keep the polling cheap.
        if ((i & 63) == 63) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::yield();
        }
    }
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
    {
        // The new number ends the workers' spinning, and the lock keeps a worker from missing it
        // between its check and its sleep.
        std::lock_guard lock(m_mutex);
        m_generation.fetch_add(1);
    }
    m_wake.notify_all();
    m_threads.clear();  // joins
}

void DrawWorkers::RunParts(Job& job) {
    t_inPart = true;
    // next may run past count; such an index is simply not run.
    for (int index = job.next.fetch_add(1); index < job.count; index = job.next.fetch_add(1)) {
        (*job.part)(index);
        job.unfinished.fetch_sub(1, std::memory_order_acq_rel);
    }
    t_inPart = false;
}

std::shared_ptr<DrawWorkers::Job> DrawWorkers::Latest(uint64_t& seen) {
    std::lock_guard lock(m_mutex);
    // Number and job are read under one lock, so they belong together; a worker that missed
    // several jobs goes straight to the newest.
    seen = m_generation.load();
    return m_job;
}

void DrawWorkers::Work(const std::stop_token& stop) {
    uint64_t seen = m_generation.load();
    while (!stop.stop_requested()) {
        if (!SpinFor([&] { return m_generation.load(std::memory_order_acquire) != seen; })) {
            std::unique_lock lock(m_mutex);
            if (!m_wake.wait(lock, stop, [&] { return m_generation.load() != seen; })) return;
        }
        // A job that is over when it is seen has no part left to claim.
        if (std::shared_ptr<Job> job = Latest(seen)) RunParts(*job);
    }
}

void DrawWorkers::ForEach(int count, const std::function<void(int)>& part) {
    if (count <= 0) return;
    // A nested call must not reach m_callers, which the outer ForEach holds until its parts are
    // done.
    if (m_threads.empty() || count == 1 || t_inPart) {
        for (int i = 0; i < count; ++i) part(i);
        return;
    }
    std::lock_guard caller(m_callers);
    auto job = std::make_shared<Job>();
    // The function is only borrowed. A worker that arrives after ForEach has returned finds no
    // index left and never touches it.
    job->part = &part;
    job->count = count;
    job->unfinished.store(count);
    {
        std::lock_guard lock(m_mutex);
        m_job = job;
        m_generation.fetch_add(1, std::memory_order_release);
    }
    m_wake.notify_all();
    RunParts(*job);
    auto done = [&] { return job->unfinished.load(std::memory_order_acquire) == 0; };
    while (!SpinFor(done)) std::this_thread::yield();
    std::lock_guard lock(m_mutex);
    m_job.reset();
}

}  // namespace engine
