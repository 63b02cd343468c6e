// The result screen's frame at 1080 × 1920, drawing included: stage 1 of the game cleared with
// three stars: every frame from the clear on, through the closing animation, to the result
// screen with its buttons, the result video playing and the rectangle ad shown. The reference,
// in the same run: the gameplay frame of the same stage before its result. Each round loads the
// stage afresh, times FRAMES gameplay frames, then clears it and times the closing animation and
// FRAMES frames of the result screen after it; p99 of each, medians over the rounds. The result
// clips and the level file must be found, or nothing is timed. RESULT_FRAME_SHOT=FILE.png
// writes each round's last result frame; RESULT_FRAME_QUANTILES=1 prints the spread of the
// result frames (a video frame is new every other frame).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "scenes/ResultScreen.h"
#include "scenes/Scenes.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/GameFrames.h"
#include "support/GameScreens.h"

using namespace bench_support;

namespace {

constexpr int ROUNDS = 3;
constexpr int FRAMES = 240;
constexpr double TARGET_MS = 12.0;
constexpr double PLAY_BEFORE = 4.0;   // game seconds of the stage before the gameplay frames are timed
constexpr double SETTLE = 6.0;        // game seconds for the closing animation to end

}  // namespace

int main() {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    engine::Log::SetEcho(false);
    const GameBenchSetup setup("result_frame", {"Videos/result_pot.webm", "Videos/result_cheese.webm", "Levels/LevelsData.json"});
    if (!setup.Ok()) return 1;
    std::vector<double> playP99, resultP99, closingP99, screenP99;
    for (int round = 0; round < ROUNDS; ++round) {
        engine::Engine engine;
        engine::Audio::UseSilent();
        cheesepot::RegisterGameScenes(engine);
        cheesepot::SceneManagerWithParameters::LoadStage(0, 1, true);
        RunFrames(engine, static_cast<int>(PLAY_BEFORE * 60));
        std::vector<double> play, result;
        RunFrames(engine, FRAMES, &play);

        std::vector<double> closing;
        try {
            TimeTheResult(engine, 1, SETTLE, FRAMES, closing, result);
        } catch (const BenchFailure& failure) {
            std::fprintf(stderr, "result_frame: %s\n", failure.why.c_str());
            return 1;
        }
        closingP99.push_back(P99(closing));
        if (std::getenv("RESULT_FRAME_QUANTILES")) {
            auto sorted = result;
            std::sort(sorted.begin(), sorted.end());
            for (double q : {0.1, 0.3, 0.5, 0.7, 0.9, 0.99}) std::printf(" q%.2f=%.2f", q, sorted[static_cast<size_t>(q * (sorted.size() - 1))]);
            std::printf("\n");
        }
        playP99.push_back(P99(play));
        screenP99.push_back(P99(result));
        std::vector<double> fromTheClear = closing;
        fromTheClear.insert(fromTheClear.end(), result.begin(), result.end());
        resultP99.push_back(P99(fromTheClear));
        std::printf("round %d: frame p99 gameplay %.2f ms, from the clear on %.2f ms; closing animation p99 %.2f ms "
                    "(slowest %.2f ms), result screen after it p99 %.2f ms (median %.2f ms)\n",
                    round + 1, playP99.back(), resultP99.back(), closingP99.back(),
                    *std::max_element(closing.begin(), closing.end()), screenP99.back(), Median(result));
        if (const char* shot = std::getenv("RESULT_FRAME_SHOT")) engine::ScreenCapture::WriteFramePng(shot);
    }
    const double ours = Median(resultP99), ref = Median(playP99);
    std::printf("frame p99 from the clear to the result screen %.2f ms (closing animation %.2f ms, result screen %.2f ms); "
                "gameplay frame of the same stage %.2f ms\n",
                ours, Median(closingP99), Median(screenP99), ref);
    return PrintBench("result_frame", {ours, ref}, Target::OursAtMost(TARGET_MS),
                      "p99 from the clear on, median of rounds; ref = gameplay frame")
               ? 0
               : 1;
}
