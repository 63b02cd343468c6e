// The title scene's frame at 1080 × 1920, drawing included, while its video plays: the start
// button cut by a scripted swipe, the top half rising, the video panel and the pot sliding down,
// up to the frame the gameplay scene is asked for. The reference, in the same run: the gameplay
// frame of stage 1 (its first seconds played, as a player sees it). Each round loads both scenes
// afresh; the frames of all rounds are pooled for the p99. The title clip and the level file must
// be found, and the video must be seen to play, or the benchmark fails. TITLE_FRAME_SHOT=FILE.png
// writes a frame of the playing video; TITLE_FRAME_QUANTILES=1 prints the spread of the
// frames (video, title before the cut, gameplay).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/Scenes.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/GameFrames.h"
#include "support/GameScreens.h"

using namespace bench_support;

namespace {

constexpr int ROUNDS = 6;
constexpr int GAMEPLAY_FRAMES = 120;
constexpr int SETTLE_FRAMES = 120;  // the title's opening seconds, before the cut
constexpr double TARGET_MS = 12.0;

}  // namespace

int main() {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    engine::Log::SetEcho(false);
    const GameBenchSetup setup("title_frame", {"Videos/title_pot.webm", "Levels/LevelsData.json"});
    if (!setup.Ok()) return 1;
    std::vector<double> title, idle, gameplay;
    try {
        for (int round = 0; round < ROUNDS; ++round) {
            engine::Engine engine;
            engine::Audio::UseSilent();
            cheesepot::RegisterGameScenes(engine);

            cheesepot::SceneManagerWithParameters::LoadStage(0, 1, true);
            RunFrames(engine, SETTLE_FRAMES);
            RunFrames(engine, GAMEPLAY_FRAMES, &gameplay);

            cheesepot::SceneManagerWithParameters::Load(cheesepot::TOP_SCENE);
            RunFrames(engine, 1);
            if (cheesepot::SceneManagerWithParameters::GetActiveSceneName() != cheesepot::TOP_SCENE)
                FailBench("the title scene did not load");
            RunFrames(engine, SETTLE_FRAMES, &idle);
            const size_t before = title.size();
            TimeTheTitleCut(engine, title, std::getenv("TITLE_FRAME_SHOT"));
            std::printf("round %d: %zu frames of the playing video\n", round + 1, title.size() - before);
        }
    } catch (const BenchFailure& failure) {
        std::fprintf(stderr, "title_frame: %s\n", failure.why.c_str());
        return 1;
    }
    const double ours = P99(title), ref = P99(gameplay);
    if (std::getenv("TITLE_FRAME_QUANTILES")) {
        for (const auto* times : {&title, &idle, &gameplay}) {
            auto sorted = *times;
            std::sort(sorted.begin(), sorted.end());
            for (double q : {0.1, 0.5, 0.9, 0.95, 0.99, 1.0})
                std::printf(" q%.2f=%.2f", q, sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))]);
            std::printf("\n");
        }
    }
    std::printf("title frame with the video playing p99 %.2f ms (median %.2f ms, %zu frames), before the cut p99 %.2f ms; "
                "gameplay frame of stage 1 p99 %.2f ms (target %.0f ms)\n",
                ours, Median(title), title.size(), P99(idle), ref, TARGET_MS);
    return PrintBench("title_frame", {ours, ref}, Target::OursAtMost(TARGET_MS),
                      "p99 with the video playing; ref = gameplay frame")
               ? 0
               : 1;
}
