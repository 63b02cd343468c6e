// Every screen of the game at 1080 × 1920 as a phone with two cores draws it: the program pins
// itself to two of the cores it may run on and draws on two draw threads. One BENCH line per
// screen, each the p99 of its frames (logic and drawing), aim at most 6 ms:
//   title      the start button cut, the title flying away and its video playing, to the frame
//              that asks for the gameplay scene;
//   selection  from the title's level button: the level selection, the stage selection of level 1
//              and its grid scrolled down and up again by drags, transitions included;
//   stage      the stress stage (the game's templates: cream background, two shelves) with all of
//              its 600 drops in play, drawn as one liquid;
//   result     stage 1 cleared with three stars: the closing animation and the result screen after
//              it with its video.
// Reference, in the same run after each screen's frames: one single-threaded clear and copy of a
// whole frame (median). Every screen must be reached and seen to play (the video advancing, the
// grid scrolled, every drop in play, the closing animation ended), or the program fails.
// SCREENS_ONLY=NAME times that screen alone (for a profile).
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/Graphics.h"
#include "engine/ui/ScrollRect.h"
#include "menus/StageSelectionUIManager.h"
#include "scenes/Scenes.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "support/BenchLine.h"
#include "support/FloorFrame.h"
#include "support/FrameTiming.h"
#include "support/GameFrames.h"
#include "support/GameScreens.h"
#include "support/StressStage.h"

using namespace bench_support;

namespace {

constexpr int CORES = 2;
constexpr double TARGET_MS = 6.0;
constexpr int TITLE_ROUNDS = 3;
constexpr int SETTLE_FRAMES = 120;  // a scene's opening seconds, before its frames are timed
constexpr int STAGE_DROPS = 600;
constexpr int STAGE_FRAMES = 600;
constexpr int RESULT_ROUNDS = 2;
constexpr int RESULT_FRAMES = 240;
constexpr double PLAY_BEFORE_RESULT = 4.0;  // game seconds of stage 1 before it is cleared
constexpr double CLOSING_SECONDS = 6.0;
constexpr int FLOOR_RUNS = 60;
// From the title: the level button, level 1's card, then the stage grid dragged down and back up.
constexpr const char* SELECTION_SCRIPT =
    "0.3 tap 350 1695\n"
    "1.8 tap 540 442\n"
    "3.3 swipe 540 1500 540 600 0.4\n"
    "4.8 swipe 540 600 540 1500 0.4\n";
constexpr double SELECTION_SECONDS = 6.3;

// Pins the process (this thread and every thread started after it) to the first CORES cores it
// may run on; their numbers, or an empty list when it may use fewer.
std::vector<int> PinToCores() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return {};
    std::vector<int> cores;
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(cores.size()) < CORES; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
    if (static_cast<int>(cores.size()) < CORES) return {};
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu : cores) CPU_SET(cpu, &pinned);
    if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) return {};
    return cores;
}

struct Screen {
    const char* name;
    std::vector<double> frames;
    double floor = 0;
};

void LoadTitle(engine::Engine& engine) {
    cheesepot::SceneManagerWithParameters::Load(cheesepot::TOP_SCENE);
    RunFrames(engine, 1);
    if (cheesepot::SceneManagerWithParameters::GetActiveSceneName() != cheesepot::TOP_SCENE)
        FailBench("the title scene did not load");
    RunFrames(engine, SETTLE_FRAMES);
}

void TimeTitle(std::vector<double>& frames) {
    for (int round = 0; round < TITLE_ROUNDS; ++round) {
        engine::Engine engine;
        engine::Audio::UseSilent();
        cheesepot::RegisterGameScenes(engine);
        LoadTitle(engine);
        TimeTheTitleCut(engine, frames);
    }
}

void TimeSelection(std::vector<double>& frames) {
    engine::Engine engine;
    engine::Audio::UseSilent();
    cheesepot::RegisterGameScenes(engine);
    LoadTitle(engine);
    ScriptedFrames frame(SELECTION_SCRIPT);
    engine::ScrollRect* grid = nullptr;
    float before = 0;
    bool scrolled = false;
    while (frame.Time() < SELECTION_SECONDS) {
        frame.Run(engine, &frames);
        if (!grid && frame.Time() >= 3.2) {
            auto* stages = engine.FindObjectOfType<cheesepot::StageSelectionUIManager>();
            if (!stages || !stages->gameObject()->ActiveInHierarchy()) FailBench("the stage selection did not open");
            grid = stages->gameObject()->GetComponentInChildren<engine::ScrollRect>();
            if (!grid) FailBench("the stage selection has no scrolling grid");
            before = grid->VerticalNormalizedPosition();
        }
        if (grid && frame.Time() >= 4.4 && frame.Time() < 4.8)
            scrolled = scrolled || std::abs(grid->VerticalNormalizedPosition() - before) > 0.05f;
    }
    if (!scrolled) FailBench("a drag did not scroll the stage grid");
}

void TimeStage(std::vector<double>& frames) {
    auto stage = std::make_unique<StressStage>(STAGE_DROPS, true);
    stage->Fill(STAGE_DROPS / 30.0 + 10);
    if (stage->Drops() < STAGE_DROPS)
        FailBench("only " + std::to_string(stage->Drops()) + " of " + std::to_string(STAGE_DROPS) + " drops came into play");
    const long long drawnBefore = engine::Graphics::FramesDrawn();
    RunFrames(stage->engine, STAGE_FRAMES, &frames);
    if (engine::Graphics::FramesDrawn() - drawnBefore != STAGE_FRAMES) FailBench("not every stage frame was drawn");
    if (stage->Drops() < STAGE_DROPS) FailBench("drops left the stage while it was timed");
}

void TimeResult(std::vector<double>& frames) {
    for (int round = 0; round < RESULT_ROUNDS; ++round) {
        engine::Engine engine;
        engine::Audio::UseSilent();
        cheesepot::RegisterGameScenes(engine);
        cheesepot::SceneManagerWithParameters::LoadStage(0, 1, true);
        RunFrames(engine, static_cast<int>(PLAY_BEFORE_RESULT * 60));
        std::vector<double> closing, screen;
        TimeTheResult(engine, 1, CLOSING_SECONDS, RESULT_FRAMES, closing, screen);
        frames.insert(frames.end(), closing.begin(), closing.end());
        frames.insert(frames.end(), screen.begin(), screen.end());
    }
}

}  // namespace

int main() {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    engine::Log::SetEcho(false);
    const std::vector<int> cores = PinToCores();
    if (cores.empty()) {
        std::fprintf(stderr, "screens_two_cores: the process may not run on %d cores\n", CORES);
        return 1;
    }
    const GameBenchSetup setup("screens_two_cores",
                               {"Videos/title_pot.webm", "Videos/result_pot.webm", "Videos/result_cheese.webm", "Levels/LevelsData.json"});
    if (!setup.Ok()) return 1;
    engine::DrawWorkers::UseSharedThreads(CORES);
    const std::string pinned = std::to_string(CORES) + " draw threads on cores " + std::to_string(cores[0]) + "," +
                               std::to_string(cores[1]) + "; ref = one clear and copy of the frame";
    Screen screens[] = {{"title", {}, 0}, {"selection", {}, 0}, {"stage", {}, 0}, {"result", {}, 0}};
    void (*const runs[])(std::vector<double>&) = {TimeTitle, TimeSelection, TimeStage, TimeResult};
    FloorFrame floorFrame(1080, 1920);
    bool ok = true;
    for (size_t i = 0; i < std::size(screens); ++i) {
        Screen& screen = screens[i];
        if (const char* only = std::getenv("SCREENS_ONLY"); only && screen.name != std::string(only)) continue;
        try {
            runs[i](screen.frames);
        } catch (const BenchFailure& failure) {
            std::fprintf(stderr, "screens_two_cores: %s: %s\n", screen.name, failure.why.c_str());
            return 1;
        }
        std::vector<double> floor;
        for (int k = 0; k < FLOOR_RUNS; ++k) floor.push_back(floorFrame.Time());
        screen.floor = Median(floor);
        std::printf("%s: %zu frames, median %.2f ms, p99 %.2f ms, slowest %.2f ms; clear and copy %.3f ms (check %u)\n",
                    screen.name, screen.frames.size(), Median(screen.frames), P99(screen.frames),
                    *std::max_element(screen.frames.begin(), screen.frames.end()), screen.floor, floorFrame.Check());
        ok &= PrintBench(std::string("screens_two_cores_") + screen.name, {P99(screen.frames), screen.floor},
                         Target::OursAtMost(TARGET_MS), "frame p99; " + pinned);
    }
    return ok ? 0 : 1;
}
