#pragma once
// A small pool of drawing threads. ForEach hands out the parts of one job (bands of a frame) to
// the pool and to the calling thread, and returns when every part is done. Parts must write
// disjoint memory; which thread runs a part never changes its result.
//
// Parts are claimed one at a time without a lock, so a thread the system has not woken yet takes
// no part that the others could have done: the caller starts on the parts at once. After a job a
// thread stays awake a little for the next one of the same frame (spinning on the CPU, without
// calls into the system), then sleeps on a condition; a job wakes as many sleeping threads as it
// has parts for. The caller waits for the last parts the same way.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DrawWorkers {
public:
    // The shared pool: one thread per core the process may run on, up to MAX_THREADS, or as many
    // as the program's DRAW_THREADS environment setting says.
    static DrawWorkers& Shared();
    // Replaces the shared pool with one of the given threads; 0 goes back to the default pool,
    // which is made on first use. Only between frames, from the thread that draws.
    static void UseSharedThreads(int threads);
    static constexpr int MAX_THREADS = 8;

    // threads counts the caller: 1 runs everything on the calling thread.
    explicit DrawWorkers(int threads);
    ~DrawWorkers();
    DrawWorkers(const DrawWorkers&) = delete;
    DrawWorkers& operator=(const DrawWorkers&) = delete;

    int Threads() const { return static_cast<int>(m_threads.size()) + 1; }
    // Calls part(i) for every i in [0, count). A call from inside a part runs serially.
    void ForEach(int count, const std::function<void(int)>& part);

private:
    struct Job {
        const std::function<void(int)>* part = nullptr;
        int count = 0;
        std::atomic<int> next{0};
        std::atomic<int> unfinished{0};
    };
    void Work(const std::stop_token& stop);
    // Runs parts of the job until none are left to claim.
    void RunParts(Job& job);

    std::mutex m_callers;  // one job at a time
    std::mutex m_mutex;    // guards m_job, m_sleepers and the changes of m_generation
    std::condition_variable_any m_wake;
    std::shared_ptr<Job> m_job;
    std::atomic<uint64_t> m_generation{0};
    int m_sleepers = 0;
    std::mutex m_doneMutex;
    std::condition_variable m_done;  // the last part of a job is done
    std::vector<std::jthread> m_threads;
};

}  // namespace engine
