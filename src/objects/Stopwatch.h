#pragma once
// A stopwatch on the real-time clock: started (or restarted) at some moment, it tells the real
// time passed since then in milliseconds. A paused game time does not stop it.
#include "engine/core/Time.h"

namespace cheesepot {

class Stopwatch {
public:
    void Restart() {
        m_start = engine::Time::RealtimeSinceStartup();
        m_running = true;
    }
    bool IsRunning() const { return m_running; }
    // 0 until started.
    double ElapsedMilliseconds() const {
        return m_running ? (engine::Time::RealtimeSinceStartup() - m_start) * 1000.0 : 0.0;
    }

private:
    double m_start = 0;
    bool m_running = false;
};

}  // namespace cheesepot
