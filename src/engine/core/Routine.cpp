/*
 * Drives coroutines through a shared RoutineState: Start runs a routine to its first wait, the
 * wait records its terms there with ArmWait, and the two passes resume those whose terms are met.
 * The scheduler owns a started coroutine's frame and destroys it in Finish, while the state lives
 * on for handles and waiters. During a pass the main list keeps its order and size; newcomers and
 * finished entries are dealt with in Compact. Each owner carries a count of its unfinished
 * routines, so an owner must outlive its routines or stop them first.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Rethrows to learn the type. Since nothing escapes, the coroutine goes on to its final suspend
// and counts as done, so a routine waiting for it continues.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // A frame still held here was never released to a scheduler, so nobody else would free it.
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();  // never started
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> outer) {
    auto& outerState = *outer.promise().state;
    // The sub-routine runs to its first wait inside this call, under the outer routine's owner.
    RoutineHandle started = Engine::Current().Routines().Start(std::move(*routine), outerState.owner);
    if (started.Done()) return false;  // finished without waiting: go on at once
    detail::ArmWait(outerState, WaitKind::Routine, 0);
    // Set after ArmWait, which clears awaited.
    outerState.awaited = started.State();
    return true;
}

namespace detail {
void ArmWait(RoutineState& state, WaitKind kind, double until) {
    state.wait = kind;
    state.until = until;
    // Outside a frame the wait belongs to the frame before the next one.
    Engine& engine = Engine::Current();
    // With frameCount 10, a wait begun inside a frame stores 10 and a NextFrame wait is ready at
    // 11; begun between frames it stores 9 and is ready at 10.
    state.frame = engine.Time().frameCount - (engine.InFrame() ? 0 : 1);
    state.condition = nullptr;
    state.awaited = nullptr;
}
double GameTimeNow() { return Engine::Current().Time().time; }
double RealTimeNow() { return Engine::Current().RealtimeSinceStartup(); }
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto state = handle.promise().state;
    state->handle = handle;
    state->owner = owner;
    // Counted before Resume, because a routine that ends without waiting is already uncounted in
    // there.
    if (owner) ++owner->m_routineCount;
    Resume(*state);
    if (!state->done) (m_inPass ? m_started : m_routines).push_back(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
    // While running is set, Stop only marks the routine: destroying a coroutine that is executing
    // is undefined behaviour. The mark is acted on once control returns here.
    state.running = true;
    state.wait = WaitKind::None;
    state.handle.resume();
    state.running = false;
    if (state.stopped || state.handle.done()) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.handle) {
        state.handle.destroy();
        // The cleared handle makes a second Finish skip this block, so the frame is destroyed and
        // the owner's count lowered only once.
        state.handle = {};
        if (state.owner) {
            ENGINE_ASSERT(state.owner->m_routineCount > 0);  // each routine of an owner counted once
            --state.owner->m_routineCount;
        }
        state.owner = nullptr;
    }
    state.done = true;
    state.condition = nullptr;
    state.awaited = nullptr;
}

void RoutineScheduler::ResumeAfterTicks(long long frame, double gameTime, double realTime) {
    m_frame = frame;
    m_inPass = true;
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineState& st = *m_routines[i];
        if (st.done || st.stopped) continue;
        bool ready = false;
        switch (st.wait) {
            case WaitKind::NextFrame: ready = st.frame < frame; break;
            // The frame test makes even a wait of 0 seconds last until a later frame.
            case WaitKind::GameSeconds: ready = st.frame < frame && gameTime >= st.until; break;
            case WaitKind::RealSeconds: ready = st.frame < frame && realTime >= st.until; break;
            case WaitKind::Condition: ready = st.frame < frame && (!st.condition || st.condition()); break;
            // No frame test here, so list order matters: a waiter at index 5 resumes in the same
            // pass in which index 3 finishes, but a waiter at index 1 has to wait for the next
            // pass.
            case WaitKind::Routine: ready = !st.awaited || st.awaited->done; break;
            case WaitKind::EndOfFrame: ready = false; break;
            case WaitKind::None: ready = st.frame < frame; break;
        }
        if (ready) Resume(st);
    }
    m_inPass = false;
    Compact();
}

void RoutineScheduler::ResumeAtEndOfFrame(long long frame) {
    m_frame = frame;
    m_inPass = true;
    for (size_t i = 0; i < m_routines.size(); ++i) {
        RoutineState& st = *m_routines[i];
        if (st.done || st.stopped || st.wait != WaitKind::EndOfFrame) continue;
        // A wait begun during this pass belongs to the next frame's end.
        if (st.frame > frame) continue;
        Resume(st);
    }
    m_inPass = false;
    Compact();
}

void RoutineScheduler::Compact() {
    for (auto& s : m_started) m_routines.push_back(std::move(s));
    m_started.clear();
    // Erasing is left until no pass is walking the list by index.
    std::erase_if(m_routines, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto& state = handle.State();
    if (!state || state->done) return;
    state->stopped = true;
    if (!state->running) Finish(*state);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (!owner || owner->m_routineCount == 0) return;
    for (auto* list : {&m_routines, &m_started})
        for (auto& s : *list)
            if (s->owner == owner && !s->done) Stop(RoutineHandle(s));
    // A routine stopped while running finishes once it returns; forget its owner now.
    for (auto* list : {&m_routines, &m_started})
        for (auto& s : *list)
            if (s->owner == owner) {
                // Without an owner, the later Finish neither touches the behaviour, which may be
                // gone by then, nor lowers the count again.
                s->owner = nullptr;
                ENGINE_ASSERT(owner->m_routineCount > 0);
                --owner->m_routineCount;
            }
}

void RoutineScheduler::StopEverything() {
    for (auto* list : {&m_routines, &m_started})
        for (auto& s : *list)
            if (!s->done) {
                s->stopped = true;
                if (!s->running) Finish(*s);
            }
    m_routines.clear();
    m_started.clear();
}

}  // namespace engine
