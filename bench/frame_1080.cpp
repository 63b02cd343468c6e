// The whole frame of the stress stage at 1080 × 1920: logic, physics and drawing (cream
// background, two shelves, 600 drops poured onto them and drawn as one liquid), headless, after
// every drop is in play (all of them must be, from the first timed frame to the last). The figure
// is the p99 of the frame's work over 600 frames of 1/60 s.
//
// Reference: the frame budget of 60 frames a second, 16.7 ms. The aim is at most half of it, so
// that presenting and the system have the other half.
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/StressStage.h"

using namespace engine;
using namespace bench_support;

namespace {
constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int DROPS = 600;
constexpr int FRAMES = 600;
constexpr double BUDGET_MS = 1000.0 / 60.0;
constexpr double TARGET_RATIO = 0.5;
}  // namespace

int main() {
    Log::SetEcho(false);
    Graphics::UseHeadless(WIDTH, HEIGHT);
    auto stage = std::make_unique<StressStage>(DROPS, true);
    stage->Fill(DROPS / 30.0 + 10);
    if (stage->Drops() < DROPS) {
        std::fprintf(stderr, "frame_1080: only %d of %d drops came into play\n", stage->Drops(), DROPS);
        return 1;
    }
    const long long drawnBefore = Graphics::FramesDrawn();
    std::vector<double> frames;
    frames.reserve(FRAMES);
    for (int f = 0; f < FRAMES; ++f) {
        auto t0 = WallClock::now();
        stage->engine.Frame(StressStage::FRAME);
        frames.push_back(MillisecondsSince(t0));
    }
    const long long drawn = Graphics::FramesDrawn() - drawnBefore;
    if (drawn != FRAMES) {
        std::fprintf(stderr, "frame_1080: %lld of %d frames were drawn\n", drawn, FRAMES);
        return 1;
    }
    const double p99 = P99(frames);
    std::printf("stress stage at %d x %d, %d drops in play: frame median %.3f ms, p99 %.3f ms (%zu frames)\n", WIDTH,
                HEIGHT, stage->Drops(), Median(frames), p99, frames.size());
    if (stage->Drops() < DROPS) {
        std::fprintf(stderr, "frame_1080: %d of %d drops were in play at the end\n", stage->Drops(), DROPS);
        return 1;
    }
    return PrintBench("frame_1080", {p99, BUDGET_MS}, Target::RatioAtMost(TARGET_RATIO),
                      "p99 against the frame budget")
               ? 0
               : 1;
}
