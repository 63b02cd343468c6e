#pragma once
// How the desktop stand-ins hand a finished request back to the game thread: after a number of
// frames (frame-exact, for tests and headless runs) or after a real delay, through a worker thread
// that posts the work to the main-thread queue once it is due.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <chrono>
#include <queue>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine::device {

// Runs work at the start of the frame that is frames frames after this one (the next frame for
// 1 or less).
void PostAfterFrames(int frames, std::function<void()> work);

// A worker thread that sleeps until the earliest due job and posts it to the main-thread queue.
class DelayedPoster {
public:
    DelayedPoster();
    ~DelayedPoster();
    DelayedPoster(const DelayedPoster&) = delete;
    DelayedPoster& operator=(const DelayedPoster&) = delete;
    // A delay of 0 or less posts at once.
    void PostAfter(double seconds, std::function<void()> work);

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        Clock::time_point due;
        unsigned long long order;
        std::function<void()> work;
        bool operator>(const Job& other) const { return due != other.due ? due > other.due : order > other.order; }
    };
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::priority_queue<Job, std::vector<Job>, std::greater<>> m_jobs;
    unsigned long long m_nextOrder = 0;
    bool m_stopping = false;
    std::thread m_thread;  // last: starts once the rest is ready
};

}  // namespace engine::device
