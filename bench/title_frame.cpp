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
#include "engine/input/InputScript.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Screen.h"
#include "engine/ui/VideoPlayer.h"
#include "menus/TopSceneController.h"
#include "scenes/Scenes.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/GameFrames.h"

using namespace bench_support;

namespace {

constexpr int ROUNDS = 6;
constexpr int GAMEPLAY_FRAMES = 120;
constexpr int SETTLE_FRAMES = 120;       // the title's opening seconds, before the cut
constexpr int MAX_VIDEO_FRAMES = 600;    // the cut's animation ends well before
constexpr int MIN_VIDEO_FRAMES = 60;     // fewer timed frames in a round: the animation went wrong
constexpr double TARGET_MS = 12.0;
// Across the start button, fast, as a player cuts it.
constexpr const char* CUT_SCRIPT = "0 swipe 20 720 1060 760 0.1\n";

// Thrown on a failure, so that main returns and the scratch data folder is removed.
struct Failure {
    std::string why;
};
[[noreturn]] void Fail(const std::string& why) { throw Failure{why}; }

// Cuts the title's start button and times every frame from the cut while the video plays and
// the title scene is still the active one.
void TimeTheCut(engine::Engine& engine, std::vector<double>& times) {
    auto* controller = engine.FindObjectOfType<cheesepot::TopSceneController>();
    if (!controller) Fail("the title scene has no TopSceneController");
    auto script = engine::ParseInputScript(CUT_SCRIPT, "cut");
    if (!script) Fail(script.ErrorText());
    engine::InputScriptPlayer player(std::move(script).Value());
    double scriptTime = 0;
    for (int i = 0; i < MAX_VIDEO_FRAMES && !controller->WasCut(); ++i) {
        scriptTime += GAME_FRAME;
        player.BeforeFrame(scriptTime, engine::Screen::Width(), engine::Screen::Height());
        engine.Frame(GAME_FRAME);
    }
    if (!controller->WasCut()) Fail("the scripted swipe did not cut the start button");
    // Read only while the title scene stands: its objects go with it.
    engine::VideoPlayer* video = controller->videoPlayer.Get();
    if (!video) Fail("the title scene has no video player");
    if (video->HasFailed() || !video->IsPlaying()) Fail("the title video cannot be played (Videos/title_pot.webm)");
    const long long videoFrom = video->Frame();
    long long videoTo = videoFrom;
    const size_t before = times.size();
    bool shot = false;
    for (int i = 0; i < MAX_VIDEO_FRAMES; ++i) {
        scriptTime += GAME_FRAME;
        player.BeforeFrame(scriptTime, engine::Screen::Width(), engine::Screen::Height());
        const auto start = WallClock::now();
        engine.Frame(GAME_FRAME);
        const double ms = MillisecondsSince(start);
        // The frame that asks for the gameplay scene has loaded it: it is not a title frame.
        if (cheesepot::SceneManagerWithParameters::GetActiveSceneName() != cheesepot::TOP_SCENE) break;
        if (!video->IsPlaying()) Fail("the title video stopped while its panel was on the screen");
        videoTo = video->Frame();
        times.push_back(ms);
        if (!shot && i == 40) {
            shot = true;
            if (const char* file = std::getenv("TITLE_FRAME_SHOT")) engine::ScreenCapture::WriteFramePng(file);
        }
    }
    const size_t timed = times.size() - before;
    if (timed < MIN_VIDEO_FRAMES)
        Fail("only " + std::to_string(timed) + " frames of the title video before the scene changed");
    if (videoTo <= videoFrom) Fail("the title video did not advance (is Videos/title_pot.webm decodable?)");
}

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
                Fail("the title scene did not load");
            RunFrames(engine, SETTLE_FRAMES, &idle);
            const size_t before = title.size();
            TimeTheCut(engine, title);
            std::printf("round %d: %zu frames of the playing video\n", round + 1, title.size() - before);
        }
    } catch (const Failure& failure) {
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
