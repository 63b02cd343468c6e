// Frame cost of the engine core: 10,000 behaviours with an empty frame tick, and 1,000 routines
// waiting on game time. The reference is a plain loop of virtual calls over the same count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
// Takes the median of 300 runs for each of three workloads and prints the results. The first two
// blocks each build an engine that is destroyed at the block's end, run one untimed frame, then
// sample whole frames; the third walks heap objects through base pointers. Targets are only
// printed: a slow result still exits with 0.
struct Idle : engine::BehaviourOf<Idle> {
    void Update(float) override {}
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(float) {}
};
struct Plain : PlainBase {
    void Update(float) override {}
};

// The wait outlasts the bench: about 300 frames of 0.016 s add up to under 5 s of game time, so
// the routines stay pending throughout.
engine::Routine WaitLong() { co_await engine::WaitForSeconds(1e9f); }

template <class Fn>
double MedianMs(int runs, Fn fn) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // With 300 runs this is index 150, the upper of the two middle samples. runs must be at least
    // 1, as an empty vector has no element to read.
    return ms[ms.size() / 2];
}
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    double behavioursMs, routinesMs, refMs;
    {
        engine::Engine eng;
        for (int i = 0; i < 10000; ++i) engine::CreateGameObject("idle")->AddComponent<Idle>();
        eng.Frame(0.016f);
        behavioursMs = MedianMs(300, [&] { eng.Frame(0.016f); });
    }
    {
        engine::Engine eng;
        auto* host = engine::CreateGameObject("host")->AddComponent<Idle>();
        for (int i = 0; i < 1000; ++i) host->StartCoroutine(WaitLong());
        eng.Frame(0.016f);
        // This is the cost of the whole frame, host object included; no empty-frame baseline is
        // subtracted.
        double withRoutines = MedianMs(300, [&] { eng.Frame(0.016f); });
        routinesMs = withRoutines;
    }
    {
        std::vector<std::unique_ptr<PlainBase>> plain;
        for (int i = 0; i < 10000; ++i) plain.push_back(std::make_unique<Plain>());
        refMs = MedianMs(300, [&] {
            for (auto& p : plain) {
                PlainBase* target = p.get();
                // Makes the pointer opaque to the optimiser, so it can't resolve the call to
                // Plain::Update and drop the empty body.
                benchmark::DoNotOptimize(target);
                target->Update(0.016f);
            }
            benchmark::ClobberMemory();
        });
    }
    std::printf("10,000 behaviours: %.4f ms per frame (target <= 0.3)\n", behavioursMs);
    std::printf("1,000 routines waiting on game time: %.4f ms per frame (target <= 0.1)\n", routinesMs);
    std::printf("reference: 10,000 plain virtual calls: %.4f ms\n", refMs);
    std::printf("BENCH core_routines ours=%.4fms ref=0.1000ms ratio=%.3f (ref = frame budget)\n", routinesMs,
                routinesMs / 0.1);
    std::printf("BENCH core_frame ours=%.4fms ref=%.4fms ratio=%.3f\n", behavioursMs, refMs, behavioursMs / refMs);
    return 0;
}
