// Opening the stage selection of a level whose ten stages all have a cleared-stage screenshot,
// drawn at 1080 × 1920: the time from the press on the level button to the end of the first frame
// of the transition (target: at most 100 ms), and on to the frame in which the last cell shows its
// screenshot. Ten rounds, each going back to the level screen in between; the median is reported.
//
// Reference, in the same run: reading and decoding the ten screenshot files alone, one after the
// other on this thread (what the press would wait for if the cells read them there).
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "menus/LevelSelectionUIManager.h"
#include "menus/StageSelectionUIManager.h"
#include "scenes/SelectionScreens.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/Utils.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"
#include "support/Scratch.h"

using namespace engine;
using namespace cheesepot;
using namespace bench_support;

namespace {

constexpr int ROUNDS = 10;
constexpr int STAGES = 10;
constexpr float FRAME = 1.0f / 60;
constexpr double TARGET_MS = 100;

// A screenshot with the detail of a stage capture: a sky gradient, a floor and scattered shapes.
Image Capture(int stage) {
    Image picture(1080, 1920);
    Painter p(picture);
    for (int y = 0; y < 1920; y += 8)
        p.FillRect({0, static_cast<float>(y), 1080, 8},
                   Color{0.25f + 0.0002f * static_cast<float>(y), 0.55f, 0.75f - 0.0001f * static_cast<float>(y), 1});
    p.FillRect({0, 0, 1080, 260}, Color::FromBytes(0xFF, 0xF6, 0xE3));
    Random::InitState(static_cast<uint64_t>(stage));
    for (int i = 0; i < 60; ++i)
        p.FillCircle({Random::Range(0.0f, 1080.0f), Random::Range(200.0f, 1900.0f)}, Random::Range(10.0f, 90.0f),
                     Color{Random::Range(0.3f, 1.0f), Random::Range(0.2f, 0.9f), Random::Range(0.1f, 0.6f), 1});
    return picture;
}

bool AllCellsShowScreenshots(const Engine& engine) {
    auto cells = engine.FindObjectsOfType<StageItemUIController>();
    if (static_cast<int>(cells.size()) != STAGES) return false;
    for (auto* cell : cells)
        if (cell->LoadingScreenshot() || !cell->screenshotImage->Enabled()) return false;
    return true;
}

}  // namespace

int main() {
    Log::SetEcho(false);
    const bench_support::ScratchFolder folder;
    if (!folder.Ok()) return 1;
    Paths::SetPersistentDataPath(folder.Path());
    Settings::UseFile(folder / "settings.json");
    for (int stage = 1; stage <= STAGES; ++stage) {
        LevelManager::MarkStageAsSolved(0, stage, 3);
        const auto file = Utils::ClearedStageScreenshotPath(stage);
        if (!Capture(stage).WritePng(file)) {
            std::printf("cannot write %s\n", file.string().c_str());
            return 1;
        }
    }

    // Reference: the ten files read and decoded one after the other.
    std::vector<double> decode;
    for (int r = 0; r < ROUNDS; ++r) {
        const auto t0 = WallClock::now();
        for (int stage = 1; stage <= STAGES; ++stage) {
            Image square;
            if (!Utils::GetClearedStageScreenshot(0, stage, square)) {
                std::printf("screenshot of stage %d missing or unreadable\n", stage);
                return 1;
            }
        }
        decode.push_back(MillisecondsSince(t0));
    }

    Graphics::UseHeadless(1080, 1920);
    Engine engine;
    SelectionScreens screens;
    engine.RegisterScene("Selection", [&](Scene& scene) {
        Canvas* canvas = UI::CreateCanvas(scene, "TopCanvas");
        screens = BuildSelectionScreens(scene, &canvas->transform());
    });
    engine.LoadScene("Selection");
    engine.RunFor(2, FRAME);  // set-ups, the level pictures

    std::vector<double> firstFrame, allShown;
    Button* level = screens.levelSelection->btnLevels[0]->GetComponent<Button>();
    for (int r = 0; r < ROUNDS; ++r) {
        const auto t0 = WallClock::now();
        level->Click();
        engine.Frame(FRAME);
        firstFrame.push_back(MillisecondsSince(t0));
        const auto deadline = WallClock::now() + std::chrono::seconds(10);
        while (!AllCellsShowScreenshots(engine) && WallClock::now() < deadline) engine.Frame(FRAME);
        if (!AllCellsShowScreenshots(engine)) {
            std::printf("round %d: the cells never showed their screenshots\n", r + 1);
            return 1;
        }
        allShown.push_back(MillisecondsSince(t0));
        engine.RunFor(1.1, FRAME);
        screens.stageBackButton->Click();
        engine.RunFor(1.1, FRAME);
        std::printf("round %d: first transition frame %.2f ms, every screenshot shown %.2f ms\n", r + 1,
                    firstFrame.back(), allShown.back());
    }

    const double ours = Median(firstFrame), ref = Median(decode);
    std::printf("every screenshot shown: median %.2f ms after the press\n", Median(allShown));
    return bench_support::PrintBench("stage_select_open", {ours, ref}, bench_support::Target::OursAtMost(TARGET_MS),
                                     "press to first transition frame; ref = decoding the " + std::to_string(STAGES) +
                                         " screenshots")
               ? 0
               : 1;
}
