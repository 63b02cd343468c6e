/*
 * Checks the routines that a behaviour hosts: when they first run, which frame ends which wait,
 * and what stops them early. Routines append to a trace, and the tests step time in frames of 0.1
 * s and compare it. The routine lambdas take what they use as parameters and capture nothing,
 * because a coroutine keeps copies of its parameters across a wait but not the captures of its
 * lambda, which may be gone by then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
constexpr float DT = 0.1f;

class Host : public BehaviourOf<Host> {};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Host* host = CreateGameObject("host")->AddComponent<Host>();
    std::vector<std::string> trace;
};

// Goes through three kinds of wait and adds an entry after each, so the last entry tells how far
// the routine has come.
Routine Steps(std::vector<std::string>* trace) {
    trace->push_back("begin");
    co_await NextFrame{};
    trace->push_back("next frame");
    co_await WaitForSeconds(0.35f);
    trace->push_back("after seconds");
    co_await WaitForEndOfFrame{};
    trace->push_back("end of frame");
}
}  // namespace

TEST_F(RoutineTest, StartsEagerlyAndResumesOnItsWaits) {
    auto handle = host->StartCoroutine(Steps(&trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"})) << "code up to the first wait runs inside the call";
    engine.Frame(DT);
    EXPECT_EQ(trace.back(), "next frame");
    engine.RunFrames(3, DT);  // t = 0.4 < 0.1 + 0.35
    EXPECT_EQ(trace.back(), "next frame");
    engine.Frame(DT);  // t = 0.5
    EXPECT_EQ(trace.back(), "end of frame") << "the end-of-frame wait ends in the same frame";
    EXPECT_TRUE(handle.Done());
}

TEST_F(RoutineTest, GameTimeWaitsStopWhilePaused) {
    host->Invoke([&] { trace.push_back("fired"); }, 0.25f);
    Time::SetTimeScale(0);
    engine.RunFrames(10, DT);
    EXPECT_TRUE(trace.empty());
    Time::SetTimeScale(1);
    // 0.3 s of game time pass the 0.25 s delay. The ten frames before, at time scale 0, counted
    // for nothing.
    engine.RunFrames(3, DT);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
    auto routine = [](std::vector<std::string>* t) -> Routine {
        co_await WaitForSecondsRealtime(0.25f);
        t->push_back("real");
    };
    host->StartCoroutine(routine(&trace));
    Time::SetTimeScale(0);
    // Game time stands still, but 3 * 0.1 = 0.3 s of real time pass the 0.25 s wait.
    engine.RunFrames(3, DT);
    EXPECT_EQ(trace.size(), 1u);
}

TEST_F(RoutineTest, ConditionAndOtherRoutineWaits) {
    bool open = false;
    auto waitForDoor = [](bool* door, std::vector<std::string>* t) -> Routine {
        co_await WaitUntil([door] { return *door; });
        t->push_back("door");
    };
    auto outer = [](Host* h, bool* door, std::vector<std::string>* t, auto inner) -> Routine {
        RoutineHandle sub = h->StartCoroutine(inner(door, t));
        // The inner routine was started on its own and is waited for through its handle, so the
        // outer one resumes when that routine is done.
        co_await sub;
        t->push_back("outer");
    };
    host->StartCoroutine(outer(host, &open, &trace, waitForDoor));
    engine.RunFrames(3, DT);
    EXPECT_TRUE(trace.empty());
    open = true;
    engine.Frame(DT);
    // Both entries come in a single frame: the inner routine's end lets the outer one go on
    // without waiting for another tick.
    EXPECT_EQ(trace, (std::vector<std::string>{"door", "outer"}));
}

TEST_F(RoutineTest, AwaitingASubRoutineRunsItOnTheSameBehaviour) {
    auto sub = [](std::vector<std::string>* t) -> Routine {
        t->push_back("sub");
        co_await WaitForSeconds(0.15f);
        t->push_back("sub done");
    };
    auto outer = [](std::vector<std::string>* t, auto s) -> Routine {
        // Awaiting the routine itself, with no StartCoroutine, runs it at once up to its first
        // wait, so "sub" is in the trace before any frame has run.
        co_await s(t);
        t->push_back("outer");
        co_await s(t);
    };
    auto handle = host->StartCoroutine(outer(&trace, sub));
    EXPECT_EQ(trace, (std::vector<std::string>{"sub"}));
    // A wait of 0.15 s takes two frames of 0.1 s, so the two runs of sub need about four frames
    // and six leave room.
    engine.RunFrames(6, DT);
    EXPECT_EQ(trace, (std::vector<std::string>{"sub", "sub done", "outer", "sub", "sub done"}));
    EXPECT_TRUE(handle.Done());
}

TEST_F(RoutineTest, RoutinesStopWithTheirBehaviour) {
    // Writes to the trace when the routine's locals are destroyed. The loop below never ends by
    // itself, so "unwound" can come only from the routine being stopped.
    struct Guard {
        std::vector<std::string>* t;
        ~Guard() { t->push_back("unwound"); }
    };
    auto forever = [](std::vector<std::string>* t) -> Routine {
        Guard g{t};
        while (true) co_await NextFrame{};
    };
    auto handle = host->StartCoroutine(forever(&trace));
    host->InvokeRepeating([&] { trace.push_back("tick"); }, 0, 0.1f);
    engine.RunFrames(2, DT);
    size_t ticks = trace.size();
    EXPECT_GE(ticks, 1u);
    Destroy(host->gameObject());
    engine.Frame(DT);
    EXPECT_TRUE(handle.Done());
    // Destroy waits for the end of the frame, so the repeated call may still tick in it; the
    // routine has to be unwound after that.
    EXPECT_EQ(trace.back(), "unwound");
    size_t after = trace.size();
    engine.RunFrames(5, DT);
    // Neither the routine nor the repeated call outlives the object, or five more frames would
    // have made the trace longer.
    EXPECT_EQ(trace.size(), after);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesAndCancelInvokeStopsCalls) {
    int calls = 0;
    host->InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    engine.RunFrames(3, DT);
    EXPECT_GT(calls, 0);
    host->CancelInvoke();
    int before = calls;
    engine.RunFrames(3, DT);
    // Called every 0.1 s, it would have run about three more times if the cancelling had left it
    // pending.
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(host->IsInvoking());

    auto handle = host->StartCoroutine(Steps(&trace));
    host->gameObject()->SetActive(false);
    // The routine stood at its first wait. Deactivation ends it inside the call, with no frame
    // needed, and does not merely suspend it.
    EXPECT_TRUE(handle.Done());
    EXPECT_FALSE(host->StartCoroutine(Steps(&trace)).Valid()) << "inactive objects start no routines";
}

TEST_F(RoutineTest, ManyRoutinesAllResume) {
    int finished = 0;
    auto wait = [](int* f, float s) -> Routine {
        co_await WaitForSeconds(s);
        ++*f;
    };
    // Waits go from 0 to 0.45 s, with 100 routines for each length. The 12 frames make 1.2 s, well
    // past the longest.
    for (int i = 0; i < 1000; ++i) host->StartCoroutine(wait(&finished, 0.05f * (i % 10)));
    engine.RunFrames(12, DT);
    EXPECT_EQ(finished, 1000);
    // Finished routines also have to leave the engine's list, or it would grow with each start.
    EXPECT_EQ(engine.Routines().Count(), 0u);
}
