// Frame time with many cheese drops in play, without drawing: the stress stage (a drop spawner
// pours its drops onto two shelves in a closed box) for 150 to 2,400 drops. Once all of them are in
// play, frames of 1/60 s are timed (physics and every behaviour).
//
// Reference, in the same run and in lockstep: raw Box2D stepping a copy of our world taken when
// timing starts (bodies, shapes, their broad-phase boxes, welds and the touching contacts with
// their impulses), as many steps per frame as ours took, testing every breakable weld after each
// step as ours does and dropping the welds ours broke in that frame. The aim: ours within 1.15 of raw Box2D at 600 drops.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "support/FrameTiming.h"
#include "support/RawCopy.h"
#include "support/StressStage.h"

using namespace engine;
using namespace bench_support;

namespace {
constexpr int COUNTS[] = {150, 300, 600, 1200, 2400};
constexpr int HEADLINE = 600;  // the drop count of the BENCH line
constexpr int HEADLINE_ROUNDS = 3, ROUNDS = 1;
constexpr int HEADLINE_FRAMES = 600, FRAMES = 300;
constexpr double TARGET_RATIO = 1.15;

struct Round {
    double oursP99 = 0, rawP99 = 0;
};

Round TimeRound(int drops, int frames, int round) {
    auto stage = std::make_unique<StressStage>(drops, false);
    stage->Fill(drops / 30.0 + 10);  // the spawner makes at most one drop a frame
    b2World& world = stage->World().Native();
    RawCopy ref(world);
    const int weldsBefore = world.GetJointCount();
    std::vector<double> ours, raw;
    const float fixedDt = stage->engine.Time().fixedDeltaTime;
    for (int f = 0; f < frames; ++f) {
        const long long before = stage->World().StepCount();
        auto t0 = WallClock::now();
        stage->engine.Frame(StressStage::FRAME);
        auto t1 = WallClock::now();
        for (long long s = stage->World().StepCount() - before; s > 0; --s) ref.Step(fixedDt);
        auto t2 = WallClock::now();
        ref.FollowBreaks(world);
        ours.push_back(Milliseconds(t1 - t0));
        raw.push_back(Milliseconds(t2 - t1));
    }
    Round r{P99(ours), P99(raw)};
    std::printf("  %d drops, round %d: %d bodies (awake: ours %d, raw %d), welds %d -> ours %d, raw %d, contacts ours %d, raw %d (%d copied warm); "
                "frame median ours %.3f ms, raw %.3f ms; p99 ours %.3f ms, raw %.3f ms\n",
                drops, round + 1, ref.Bodies(), RawCopy::CountAwake(world), ref.AwakeBodies(), weldsBefore,
                world.GetJointCount(), ref.Welds(), world.GetContactCount(), ref.Contacts(), ref.WarmContacts(), Median(ours), Median(raw), r.oursP99, r.rawP99);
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
    double headlineOurs = 0, headlineRaw = 0;
    for (int drops : counts) {
        const bool headline = drops == HEADLINE;
        std::vector<double> ours, raw;
        for (int r = 0; r < (headline ? HEADLINE_ROUNDS : ROUNDS); ++r) {
            Round round = TimeRound(drops, headline ? HEADLINE_FRAMES : FRAMES, r);
            ours.push_back(round.oursP99);
            raw.push_back(round.rawP99);
        }
        const double o = Median(ours), w = Median(raw);
        std::printf("drops %4d: frame p99 ours %.3f ms, raw Box2D %.3f ms, ratio %.3f\n", drops, o, w, o / w);
        if (headline) headlineOurs = o, headlineRaw = w;
    }
    if (headlineRaw <= 0) return 0;
    std::printf("BENCH drop_stress ours=%.3fms ref=%.3fms ratio=%.3f (%d drops; target <= %.2f)\n", headlineOurs, headlineRaw,
                headlineOurs / headlineRaw, HEADLINE, TARGET_RATIO);
    return 0;
}
