#pragma once
// A small pool of drawing threads. ForEach hands out the parts of one job (bands of a frame) to
// the pool and to the calling thread, and returns when every part is done. Parts must write
// disjoint memory; which thread runs a part never changes its result.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DrawWorkers {
public:
    // The shared pool: one thread per core up to MAX_THREADS, or as many as the program's DRAW_THREADS environment setting says.
    static DrawWorkers& Shared();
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
    void Work(const std::stop_token& stop);
    void RunParts();

    std::mutex m_callers;  // one job at a time
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::condition_variable m_done;
    const std::function<void(int)>* m_part = nullptr;
    int m_count = 0;
    int m_next = 0;
    int m_unfinished = 0;
    uint64_t m_generation = 0;
    std::vector<std::jthread> m_threads;
};

}  // namespace engine
