/*
 * Defers work and hands it to the main-thread queue, either by re-posting it once per frame or
 * from a worker thread that sleeps on a heap of due times.
 */
#include "engine/device/DelayedDelivery.h"

#include <chrono>

namespace engine::device {

void PostAfterFrames(int frames, std::function<void()> work) {
    if (frames <= 1) {
        MainThreadQueue::Post(std::move(work));
        return;
    }
    // With 3, this posts a wrapper, the wrapper posts another for 2, and that one posts the work
    // itself.
    MainThreadQueue::Post([frames, work = std::move(work)]() mutable { PostAfterFrames(frames - 1, std::move(work)); });
}

DelayedPoster::DelayedPoster() : m_thread([this] { Run(); }) {}

DelayedPoster::~DelayedPoster() {
    {
        // The flag changes under the lock, so the worker cannot miss it between its test and its
        // wait. Jobs not yet posted are dropped.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DelayedPoster::PostAfter(double seconds, std::function<void()> work) {
    if (seconds <= 0) {
        MainThreadQueue::Post(std::move(work));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        m_jobs.push(Job{due, m_nextOrder++, std::move(work)});
    }
    // The new job may be due before the one the worker is sleeping for, so it has to look again.
    m_wake.notify_all();
}

void DelayedPoster::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_jobs.empty()) {
            m_wake.wait(lock);
            continue;
        }
        // A copy: the queue may grow (and move its jobs) while the lock is given up.
        const Clock::time_point due = m_jobs.top().due;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        auto work = m_jobs.top().work;
        m_jobs.pop();
        MainThreadQueue::Post(std::move(work));
    }
}

}  // namespace engine::device
