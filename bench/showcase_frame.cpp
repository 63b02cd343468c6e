// A full headless frame of the showcase scene at 1080 × 1920 (shapes, concave mesh, trail, a few
// hundred liquid drops with physics, Japanese text, button, slider), after the pour has run for
// five seconds. The reference is the same frame with the canvas switched off, frames
// interleaved; medians of each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "showcase/Showcase.h"

#include "support/FrameTiming.h"

using namespace engine;
using namespace showcase;

namespace {
constexpr int FRAMES = 60;

using bench_support::Median;
double Ms(bench_support::WallClock::time_point t0) { return bench_support::MillisecondsSince(t0); }
}  // namespace

int main() {
    Log::SetEcho(false);
    Graphics::UseHeadless(1080, 1920);
    Engine engine;
    engine.RegisterScene(SHOWCASE_SCENE, BuildShowcaseScene);
    engine.LoadScene(SHOWCASE_SCENE);
    engine.RunFrames(300, 1.0f / 60.0f);
    GameObject* canvas = engine.Find("Canvas");
    std::vector<double> full, noUi;
    for (int i = 0; i < FRAMES; ++i) {
        canvas->SetActive(true);
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        full.push_back(Ms(t0));
        canvas->SetActive(false);
        t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        noUi.push_back(Ms(t0));
    }
    double ours = Median(full), ref = Median(noUi);
    std::printf("showcase frame: %.3f ms with the UI, %.3f ms without\n", ours, ref);
    std::printf("BENCH showcase_frame ours=%.3fms ref=%.3fms ratio=%.3f\n", ours, ref, ours / ref);
    return 0;
}
