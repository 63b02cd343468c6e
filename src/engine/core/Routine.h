#pragma once
// Timed routines as C++20 coroutines.
//
//   engine::Routine Blink(Foo* self) { co_await engine::WaitForSeconds(0.5f); self->Toggle(); }
//   behaviour->StartCoroutine(Blink(this));
//
// A routine starts eagerly: the code up to its first wait runs inside StartCoroutine. It then
// resumes on the game thread after the frame ticks (next frame, game-time seconds, a condition,
// another routine) or at the end of the frame. Routines stop with their behaviour.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Routine };

struct RoutineState {
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;        // game or real seconds, by wait kind
    long long frame = -1;    // the frame in which the wait began
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

// A handle to a started routine: test whether it finished, or wait for it in another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool Done() const { return !m_state || m_state->done; }
    bool Valid() const { return m_state != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return m_state; }
    bool operator==(const RoutineHandle& o) const { return m_state == o.m_state; }

private:
    std::shared_ptr<RoutineState> m_state;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Hands the coroutine frame to a scheduler (used by StartCoroutine).
    std::coroutine_handle<promise_type> Release() {
        auto h = m_handle;
        m_handle = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(m_handle); }

    // co_await Sub(): runs the sub-routine on the same behaviour and waits until it ends.
    struct Awaiter {
        Routine* routine;
        std::shared_ptr<RoutineState> sub;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<promise_type> outer);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{this, nullptr}; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    std::coroutine_handle<promise_type> m_handle;
};

namespace detail {
// Shared by the wait awaitables: records what the routine waits for.
template <class Self>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        static_cast<Self*>(this)->Arm(*h.promise().state);
    }
    void await_resume() const noexcept {}
};
void ArmWait(RoutineState& state, WaitKind kind, double until);
double GameTimeNow();
double RealTimeNow();
}  // namespace detail

// Resume after this many seconds of game time (scaled; stopped while the time scale is 0).
struct WaitForSeconds : detail::WaitBase<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void Arm(RoutineState& st) const { detail::ArmWait(st, WaitKind::GameSeconds, detail::GameTimeNow() + seconds); }
};
// Resume after this many seconds of the real-time clock.
struct WaitForSecondsRealtime : detail::WaitBase<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void Arm(RoutineState& st) const { detail::ArmWait(st, WaitKind::RealSeconds, detail::RealTimeNow() + seconds); }
};
// Resume in the next frame, after the frame ticks.
struct NextFrame : detail::WaitBase<NextFrame> {
    void Arm(RoutineState& st) const { detail::ArmWait(st, WaitKind::NextFrame, 0); }
};
// Resume at the end of this frame, after drawing.
struct WaitForEndOfFrame : detail::WaitBase<WaitForEndOfFrame> {
    void Arm(RoutineState& st) const { detail::ArmWait(st, WaitKind::EndOfFrame, 0); }
};
// Resume on the first frame (after the ticks) on which the condition holds.
struct WaitUntil : detail::WaitBase<WaitUntil> {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void Arm(RoutineState& st) {
        detail::ArmWait(st, WaitKind::Condition, 0);
        st.condition = std::move(condition);
    }
};
struct WaitWhile : detail::WaitBase<WaitWhile> {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    void Arm(RoutineState& st) {
        detail::ArmWait(st, WaitKind::Condition, 0);
        st.condition = [c = std::move(condition)] { return !c(); };
    }
};
// Resume once another started routine has finished (at once if it has already).
struct WaitForRoutine {
    RoutineHandle other;
    bool await_ready() const noexcept { return other.Done(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        auto& st = *h.promise().state;
        detail::ArmWait(st, WaitKind::Routine, 0);
        st.awaited = other.State();
    }
    void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle other) { return WaitForRoutine{std::move(other)}; }

// Runs the routines of the live behaviours. The engine owns one.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Routine routine, Behaviour* owner);
    // Resumes every routine whose wait is over; frame is the current frame number.
    void ResumeAfterTicks(long long frame, double gameTime, double realTime);
    void ResumeAtEndOfFrame(long long frame);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour* owner);
    void StopEverything();
    size_t Count() const { return m_routines.size(); }

    long long CurrentFrame() const { return m_frame; }

private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<std::shared_ptr<RoutineState>> m_started;  // started during a pass, joined after it
    bool m_inPass = false;
    long long m_frame = 0;
};

}  // namespace engine
