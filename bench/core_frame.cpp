// Frame cost of the engine core: 10,000 behaviours with empty frame ticks, and 1,000 routines
// waiting on game time, each printed as its own BENCH line.
//
// References, in the same run: for the behaviours, a loop over 10,000 objects on the heap that
// makes the calls a frame makes (FixedUpdate on each fixed step, Update, LateUpdate, each through
// the virtual table, into bodies the compiler may not remove or inline); for the routines, two
// passes a frame over 1,000 waiting states on the heap, each tested for its wake time as the
// scheduler tests it. The targets are the frame budgets of the two: 0.3 ms and 0.1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"

using namespace bench_support;

namespace {
constexpr int BEHAVIOURS = 10000, ROUTINES = 1000, FRAMES = 300;
constexpr float DT = 0.016f;

// Takes the median of 300 runs for each of three workloads and prints the results. The first two
// blocks each build an engine that is destroyed at the block's end, run one untimed frame, then
// sample whole frames; the third walks heap objects through base pointers. Targets are only
// printed: a slow result still exits with 0.
struct Idle : engine::BehaviourOf<Idle> {
    void Update(float) override {}
};

// The reference's objects: a flag tested before each call, as the engine tests a behaviour's.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void FixedUpdate(float) = 0;
    virtual void Update(float) = 0;
    virtual void LateUpdate(float) = 0;
    bool live = true;
};
struct Plain : PlainBase {
    [[gnu::noinline]] void FixedUpdate(float) override { asm volatile(""); }
    [[gnu::noinline]] void Update(float) override { asm volatile(""); }
    [[gnu::noinline]] void LateUpdate(float) override { asm volatile(""); }
};

// The reference's waiting states: what the scheduler reads of a routine waiting on game time.
struct Waiting {
    bool done = false, stopped = false;
    int wait = 1;  // game seconds
    long long frame = 0;
    double until = 1e9;
};

// The wait outlasts the bench: about 300 frames of 0.016 s add up to under 5 s of game time, so
// the routines stay pending throughout.
engine::Routine WaitLong() { co_await engine::WaitForSeconds(1e9f); }

template <class Fn>
double MedianMs(int runs, Fn fn) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = WallClock::now();
        fn();
        ms.push_back(MillisecondsSince(t0));
    }
    return Median(ms);
}

// Calls each object's frame ticks, with the fixed steps a frame of DT makes.
double PlainFrames(std::vector<std::unique_ptr<PlainBase>>& objects, float fixedDt) {
    double accumulator = 0;
    return MedianMs(FRAMES, [&] {
        accumulator += DT;
        while (accumulator >= fixedDt - 1e-9) {
            accumulator -= fixedDt;
            for (auto& p : objects) {
                PlainBase* target = p.get();
                benchmark::DoNotOptimize(target);
                if (target->live) target->FixedUpdate(fixedDt);
            }
        }
        for (auto& p : objects) {
            PlainBase* target = p.get();
            benchmark::DoNotOptimize(target);
            if (target->live) target->Update(DT);
        }
        for (auto& p : objects) {
            PlainBase* target = p.get();
            benchmark::DoNotOptimize(target);
            if (target->live) target->LateUpdate(DT);
        }
    });
}

double WaitingFrames(std::vector<std::unique_ptr<Waiting>>& states) {
    long long frame = 1;
    double time = 0;
    return MedianMs(FRAMES, [&] {
        time += DT;
        int ready = 0;
        for (auto& s : states) {
            Waiting* w = s.get();
            benchmark::DoNotOptimize(w);
            if (w->done || w->stopped) continue;
            ready += w->wait == 1 && w->frame < frame && time >= w->until;
        }
        for (auto& s : states) {
            Waiting* w = s.get();
            benchmark::DoNotOptimize(w);
            if (w->done || w->stopped || w->wait != 2) continue;
            ++ready;
        }
        benchmark::DoNotOptimize(ready);
        ++frame;
    });
}
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    double behavioursMs, routinesMs, refMs, refRoutinesMs;
    float fixedDt;
    {
        engine::Engine eng;
        fixedDt = eng.Time().fixedDeltaTime;
        for (int i = 0; i < BEHAVIOURS; ++i) engine::CreateGameObject("idle")->AddComponent<Idle>();
        eng.Frame(DT);
        behavioursMs = MedianMs(FRAMES, [&] { eng.Frame(DT); });
    }
    {
        engine::Engine eng;
        auto* host = engine::CreateGameObject("host")->AddComponent<Idle>();
        for (int i = 0; i < ROUTINES; ++i) host->StartCoroutine(WaitLong());
        eng.Frame(DT);
        routinesMs = MedianMs(FRAMES, [&] { eng.Frame(DT); });
    }
    {
        std::vector<std::unique_ptr<PlainBase>> plain;
        for (int i = 0; i < BEHAVIOURS; ++i) plain.push_back(std::make_unique<Plain>());
        refMs = PlainFrames(plain, fixedDt);
        std::vector<std::unique_ptr<Waiting>> waiting;
        for (int i = 0; i < ROUTINES; ++i) waiting.push_back(std::make_unique<Waiting>());
        refRoutinesMs = WaitingFrames(waiting);
    }
    std::printf("10,000 behaviours: %.4f ms per frame; reference calls: %.4f ms\n", behavioursMs, refMs);
    std::printf("1,000 routines waiting on game time: %.4f ms per frame; reference tests: %.4f ms\n", routinesMs,
                refRoutinesMs);
    bool ok = PrintBench("core_routines", {routinesMs, refRoutinesMs, "ms", 4}, Target::OursAtMost(0.1),
                         "1,000 routines; ref = the same wake tests");
    ok &= PrintBench("core_frame", {behavioursMs, refMs, "ms", 4}, Target::OursAtMost(0.3),
                     "10,000 behaviours; ref = the same virtual calls");
    return ok ? 0 : 1;
}
