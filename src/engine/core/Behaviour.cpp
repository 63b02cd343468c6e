/*
 * Starts and stops routines on behalf of a behaviour, and builds delayed and repeated calls on top
 * of them. Invoke and InvokeRepeating wrap the function in a small coroutine, start it through
 * StartCoroutine and keep the handle in m_invokes, which CancelInvoke and IsInvoking go by.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// The function is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by then.
Routine CallAfter(std::function<void()> fn, float delay) {
    co_await WaitForSeconds(delay);
    fn();
}
// Runs until stopped (an empty function ends it). One loop per kind of wait: clang 14 crashes
// splitting a coroutine whose loop picks between the two.
Routine CallEvery(std::function<void()> fn, float delay, float rate) {
    co_await WaitForSeconds(delay);
    // A rate of zero or less means once per frame.
    if (rate > 0) {
        while (fn) {
            fn();
            co_await WaitForSeconds(rate);
        }
    } else {
        while (fn) {
            fn();
            co_await NextFrame{};
        }
    }
}
}  // namespace

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (IsDestroyed() || !gameObject() || !gameObject()->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on a behaviour whose object is inactive or gone");
        return {};
    }
    return Engine::Current().Routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    // The engine may already be gone when this is called, and then nothing is left to stop.
    if (auto* engine = Engine::CurrentOrNull()) engine->Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (auto* engine = Engine::CurrentOrNull()) engine->Routines().StopAll(this);
    m_invokes.clear();
}

RoutineHandle Behaviour::Invoke(std::function<void()> fn, float delay) {
    // Finished handles are dropped on each new call, which keeps the list from growing without
    // end.
    std::erase_if(m_invokes, [](const RoutineHandle& h) { return h.Done(); });
    auto handle = StartCoroutine(CallAfter(std::move(fn), delay));
    if (handle.Valid()) m_invokes.push_back(handle);
    return handle;
}

RoutineHandle Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    std::erase_if(m_invokes, [](const RoutineHandle& h) { return h.Done(); });
    auto handle = StartCoroutine(CallEvery(std::move(fn), delay, rate));
    if (handle.Valid()) m_invokes.push_back(handle);
    return handle;
}

void Behaviour::CancelInvoke() {
    // Only delayed calls end here; routines started directly with StartCoroutine go on.
    for (auto& h : m_invokes) StopCoroutine(h);
    m_invokes.clear();
}

bool Behaviour::IsInvoking() const {
    for (auto& h : m_invokes)
        if (!h.Done()) return true;
    return false;
}

}  // namespace engine
