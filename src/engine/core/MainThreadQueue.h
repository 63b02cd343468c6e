#pragma once
// Work posted from any thread, run on the game thread at the start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order (the engine calls this once a frame).
    static void Drain();
    static size_t Pending();
    // Drops everything posted and not yet run.
    static void Clear();
};

}  // namespace engine
