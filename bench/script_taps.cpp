// Many simultaneous taps in an input script: 16,000 taps at one time played into the input state
// (press frame, release frame, empty frame), against the least that work can cost: 32,000 touch
// events queued and 16,000 touches made and dropped in plain vectors. A player that searched
// every held finger for a free one, or the input state that searched its touches per event,
// would grow with the square (or the cube) of the taps; the ratio shows it at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "support/BenchLine.h"

namespace {

constexpr int TAPS = 16000;

template <class Fn>
double TimeMs(Fn fn) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    std::string text;
    for (int i = 0; i < TAPS; ++i) text += "0 tap " + std::to_string(i % 1000) + " " + std::to_string(100 + i % 1700) + "\n";
    auto script = engine::ParseInputScript(text, "taps");
    if (!script) return 1;

    auto ours = [&] {
        engine::Input::Reset();
        engine::InputScriptPlayer player(script.Value());
        for (int frame = 0; frame < 3; ++frame) {
            player.BeforeFrame((frame + 1) / 60.0, 1080, 1920);
            engine::Input::BeginFrame();
            benchmark::DoNotOptimize(engine::Input::TouchCount());
            engine::Input::EndFrame();
        }
        if (!player.Finished()) std::printf("the taps did not all end\n");
    };
    struct Event {
        int kind, finger;
        float x, y;
    };
    auto reference = [&] {
        std::vector<Event> queue;
        std::vector<engine::Touch> touches;
        for (int i = 0; i < TAPS; ++i) queue.push_back({0, i + 1, float(i % 1000), float(i % 1700)});
        for (const Event& e : queue) touches.push_back(engine::Touch{e.finger, {e.x, e.y}, {}, {e.x, e.y}, engine::TouchPhase::Began, false});
        queue.clear();
        for (int i = 0; i < TAPS; ++i) queue.push_back({1, i + 1, float(i % 1000), float(i % 1700)});
        for (size_t i = 0; i < queue.size(); ++i) touches[i].phase = engine::TouchPhase::Ended;
        std::erase_if(touches, [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Ended; });
        benchmark::DoNotOptimize(touches);
    };
    for (int i = 0; i < 3; ++i) ours(), reference();  // warm up

    std::vector<double> oursMs, refMs;
    for (int i = 0; i < 15; ++i) {
        oursMs.push_back(TimeMs(ours));
        refMs.push_back(TimeMs(reference));
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(refMs.begin(), refMs.end());
    std::printf("%d simultaneous taps: min %.2f, median %.2f, max %.2f ms; reference median %.2f ms\n", TAPS,
                oursMs.front(), oursMs[oursMs.size() / 2], oursMs.back(), refMs[refMs.size() / 2]);
    const bool met = bench_support::PrintBench("script_taps", {oursMs[oursMs.size() / 2], refMs[refMs.size() / 2]},
                                               bench_support::Target::RatioAtMost(100), "medians of 15");
    return met ? 0 : 1;
}
