#include "engine/render/DrawWorkers.h"

#include <algorithm>
#include <chrono>

#include "engine/core/AppIdentity.h"
#include "engine/core/Cores.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
thread_local bool t_inPart = false;

// How long a thread stays awake for the next job, and the caller for the last parts, before
// sleeping: the jobs of one frame follow each other within it.
constexpr auto STAY_AWAKE = std::chrono::microseconds(150);

int DefaultThreadCount() {
    if (const auto env = App::Environment("DRAW_THREADS"); env && !env->empty())
        if (auto n = ParseInt(*env); n && *n >= 1) return std::min(*n, DrawWorkers::MAX_THREADS);
    return std::clamp(UsableCores(), 1, DrawWorkers::MAX_THREADS);
}

std::unique_ptr<DrawWorkers>& SharedSlot() {
    static std::unique_ptr<DrawWorkers> pool;
    return pool;
}

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Tests until() until it holds or STAY_AWAKE is up, without calls into the system; whether it held.
template <class F>
bool SpinFor(F&& until) {
    const auto end = std::chrono::steady_clock::now() + STAY_AWAKE;
    for (int i = 0;; ++i) {
        if (until()) return true;
        CpuRelax();
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > end) return false;
    }
}
}  // namespace

DrawWorkers& DrawWorkers::Shared() {
    auto& pool = SharedSlot();
    if (!pool) pool = std::make_unique<DrawWorkers>(DefaultThreadCount());
    return *pool;
}

void DrawWorkers::UseSharedThreads(int threads) {
    auto& pool = SharedSlot();
    if (threads <= 0) {
        // Back to the default, made on first use: no thread is started here.
        if (pool && pool->Threads() != DefaultThreadCount()) pool.reset();
        return;
    }
    const int count = std::min(threads, MAX_THREADS);
    if (pool && pool->Threads() == count) return;
    pool.reset();
    pool = std::make_unique<DrawWorkers>(count);
}

DrawWorkers::DrawWorkers(int threads) {
    for (int i = 1; i < threads; ++i) m_threads.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

DrawWorkers::~DrawWorkers() {
    for (auto& t : m_threads) t.request_stop();
    m_threads.clear();  // wakes the sleeping threads (their wait watches the stop token) and joins
}

void DrawWorkers::RunParts(Job& job) {
    t_inPart = true;
    for (int index = job.next.fetch_add(1); index < job.count; index = job.next.fetch_add(1)) {
        (*job.part)(index);
        if (job.unfinished.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The last part: the caller may be asleep on it.
            { std::lock_guard lock(m_doneMutex); }
            m_done.notify_one();
        }
    }
    t_inPart = false;
}

void DrawWorkers::Work(const std::stop_token& stop) {
    uint64_t seen = 0;
    for (;;) {
        std::shared_ptr<Job> job;
        {
            const bool awake = SpinFor([&] {
                return m_generation.load(std::memory_order_acquire) != seen || stop.stop_requested();
            });
            std::unique_lock lock(m_mutex);
            if (!awake) {
                ++m_sleepers;
                const bool woken = m_wake.wait(lock, stop, [&] { return m_generation.load() != seen; });
                --m_sleepers;
                if (!woken) return;
            }
            if (stop.stop_requested()) return;
            seen = m_generation.load();
            job = m_job;
        }
        // A job that is over when it is seen has no part left to claim.
        if (job) RunParts(*job);
    }
}

void DrawWorkers::ForEach(int count, const std::function<void(int)>& part) {
    if (count <= 0) return;
    if (m_threads.empty() || count == 1 || t_inPart) {
        for (int i = 0; i < count; ++i) part(i);
        return;
    }
    std::lock_guard caller(m_callers);
    auto job = std::make_shared<Job>();
    job->part = &part;
    job->count = count;
    job->unfinished.store(count);
    int sleepers;
    {
        std::lock_guard lock(m_mutex);
        m_job = job;
        m_generation.fetch_add(1, std::memory_order_release);
        sleepers = m_sleepers;
    }
    // Sleeping threads for the parts besides the caller's first, less those awake.
    const int awake = static_cast<int>(m_threads.size()) - sleepers;
    const int wake = std::min(sleepers, std::max(0, count - 1 - awake));
    if (wake == sleepers && wake > 0)
        m_wake.notify_all();
    else
        for (int i = 0; i < wake; ++i) m_wake.notify_one();
    RunParts(*job);
    auto done = [&] { return job->unfinished.load(std::memory_order_acquire) == 0; };
    if (!SpinFor(done)) {
        std::unique_lock lock(m_doneMutex);
        m_done.wait(lock, done);
    }
    std::lock_guard lock(m_mutex);
    m_job.reset();
}

}  // namespace engine
