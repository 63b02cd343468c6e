// Frame time with many cheese drops in play, without drawing: the stress stage (a drop spawner
// pours its drops onto two shelves in a closed box) for 150 to 2,400 drops, one BENCH line each.
// Once all of them are in play, frames of 1/60 s are timed (physics and every behaviour).
//
// Reference, in the same run: raw Box2D stepping a copy of our world taken afresh before each
// frame (bodies, shapes, their broad-phase boxes, welds and the touching contacts with their
// impulses), as many steps as ours took in that frame, testing every breakable weld after each
// step as ours does. Both start every frame from the same state, so they do the same work; the
// contacts both count after each frame must agree within 2 %, or the benchmark fails. The aim:
// ours within 1.15 of raw Box2D.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/Lockstep.h"
#include "support/StressStage.h"

using namespace engine;
using namespace bench_support;

namespace {
constexpr int COUNTS[] = {150, 300, 600, 1200, 2400};
constexpr int ROUNDS = 3;
constexpr int FRAMES = 300;
constexpr double TARGET_RATIO = 1.15;
constexpr double CONTACT_TOLERANCE = 0.02;

struct Round {
    bool ok = false;
    double oursP99 = 0, rawP99 = 0;
};

Round TimeRound(int drops, int round) {
    auto stage = std::make_unique<StressStage>(drops, false);
    stage->Fill(drops / 30.0 + 10);  // the spawner makes at most one drop a frame
    if (stage->Drops() < drops) {
        std::fprintf(stderr, "drop_stress: only %d of %d drops came into play\n", stage->Drops(), drops);
        return {};
    }
    std::vector<double> ours, raw;
    ContactTally contacts;
    for (int f = 0; f < FRAMES; ++f) {
        const LockstepFrame frame = RunLockstepFrame(stage->engine, stage->World(), StressStage::FRAME);
        ours.push_back(frame.oursMs);
        raw.push_back(frame.rawMs);
        contacts.Add(frame);
    }
    const double drift = contacts.Apart();
    Round r{true, P99(ours), P99(raw)};
    std::printf("  %d drops, round %d: %d drops in play, %lld steps, contacts after the steps ours %lld, raw %lld "
                "(%.2f %% apart); frame median ours %.3f ms, raw %.3f ms; p99 ours %.3f ms, raw %.3f ms\n",
                drops, round + 1, stage->Drops(), contacts.steps, contacts.ours, contacts.raw, 100 * drift, Median(ours),
                Median(raw), r.oursP99, r.rawP99);
    if (contacts.steps == 0 || drift > CONTACT_TOLERANCE) {
        std::fprintf(stderr, "drop_stress: %d drops: the two worlds did not do the same work (contacts %lld against %lld)\n",
                     drops, contacts.ours, contacts.raw);
        r.ok = false;
    }
    return r;
}
}  // namespace

// Drop counts may be named on the command line (bench_drop_stress 600); all of COUNTS otherwise.
int main(int argc, char** argv) {
    Log::SetEcho(false);
    std::vector<int> counts(std::begin(COUNTS), std::end(COUNTS));
    if (argc > 1) counts.clear();
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    Graphics::UseHeadless(1, 1);
    Graphics::SetDrawingEnabled(false);
    bool ok = true;
    for (int drops : counts) {
        std::vector<double> ours, raw;
        for (int r = 0; r < ROUNDS; ++r) {
            const Round round = TimeRound(drops, r);
            if (!round.ok) return 1;
            ours.push_back(round.oursP99);
            raw.push_back(round.rawP99);
        }
        ok &= PrintBench("drop_stress_" + std::to_string(drops), {Median(ours), Median(raw)},
                         Target::RatioAtMost(TARGET_RATIO),
                         std::to_string(drops) + " drops; frame p99, median of " + std::to_string(ROUNDS) + " rounds");
    }
    return ok ? 0 : 1;
}
