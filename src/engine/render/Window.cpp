#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <limits>
#include <memory>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlBackend.h"

namespace engine {
namespace {
constexpr double FIXED_STEP = 1.0 / 60.0;
constexpr float FIXED_DT = static_cast<float>(FIXED_STEP);
constexpr long long UNLIMITED = std::numeric_limits<long long>::max();

std::string ProgramName() { return App::Identity().name; }

// The settings key of the window's place: "X Y WIDTH HEIGHT FULLSCREEN".
constexpr const char* WINDOW_KEY = "window";

// The place the window was left in, if it was remembered and still lies on a display.
std::optional<SdlBackend::WindowState> RememberedPlacement() {
    SdlBackend::WindowState p;
    int full = 0;
    const std::string text = Settings::GetString(WINDOW_KEY);
    if (std::sscanf(text.c_str(), "%d %d %d %d %d", &p.x, &p.y, &p.width, &p.height, &full) != 5) return std::nullopt;
    if (p.width < 100 || p.height < 100 || p.width > 16384 || p.height > 16384) return std::nullopt;
    p.fullscreen = full != 0;
    p.centred = false;
    return p;
}

void RememberPlacement(const SdlBackend::WindowState& p) {
    if (p.width <= 0 || p.height <= 0) return;
    Settings::SetString(WINDOW_KEY, Format("{0} {1} {2} {3} {4}", p.x, p.y, p.width, p.height, p.fullscreen ? 1 : 0));
}

RunResult Failed(int code) {
    RunResult result;
    result.code = code;
    return result;
}

// Writes the last drawn frame as PNG; 1 (and a line on stderr) when it cannot be written.
int WritePicture(const std::string& file) {
    if (file.empty()) return 0;
    if (auto status = ScreenCapture::WriteFramePng(file); !status) {
        std::cerr << "Screenshot couldn't be written: " << status.ErrorText() << "\n";
        return 1;
    }
    return 0;
}

// The kinds of expectation a script may hold: the active scene of the engine (none before the
// run), then the program's.
std::vector<ScriptExpectation> Expectations(const RunOptions& options, Engine* engine) {
    ScriptExpectation scene{"scene", "T expect scene NAME", 1, false, nullptr};
    if (engine)
        scene.check = [engine](const std::vector<std::string>& fields) -> std::optional<std::string> {
            const std::string name = engine->ActiveScene().Name();
            if (name == fields[0]) return std::nullopt;
            return name.empty() ? std::string("no scene") : name;
        };
    std::vector<ScriptExpectation> kinds{scene};
    kinds.insert(kinds.end(), options.expectations.begin(), options.expectations.end());
    return kinds;
}

// The run's script player: none without --input, an error (the script's own line) when the
// script cannot be read or has a bad line.
Result<std::optional<InputScriptPlayer>> LoadScript(const RunOptions& options) {
    if (options.input.empty()) return std::optional<InputScriptPlayer>();
    auto text = ReadTextFile(options.input);
    if (!text) return Error{Format("cannot read the input script {0}: {1}", options.input, text.ErrorText())};
    auto script = ParseInputScript(*text, options.input);
    if (!script) return Error{script.ErrorText()};
    if (auto known = CheckExpectations(*script, Expectations(options, nullptr), options.input); !known)
        return Error{known.ErrorText()};
    return std::optional<InputScriptPlayer>(InputScriptPlayer(std::move(script).Value()));
}

// The part of a run shared by the window and headless: set-up, the script, the frames and the
// pictures. frameSeconds gives each frame's step; beforeFrame runs first in each frame (false
// ends the run) and afterFrame last.
struct FrameLoop {
    const RunOptions& options;
    std::optional<InputScriptPlayer>& player;
    long long budget;        // frames at most
    bool endWithScript;      // the run ends once the script has played
    std::function<float()> frameSeconds;
    std::function<bool(Engine&)> beforeFrame = [](Engine&) { return true; };
    std::function<void()> afterFrame = [] {};
    FrameStats stats = {};

    RunResult Run(Engine& engine, const std::function<void(Engine&)>& setup) {
        RunResult result;
        result.ran = true;
        if (setup) setup(engine);
        const std::vector<ScriptExpectation> expectations = Expectations(options, &engine);
        const double cpuStart = ProcessCpuMs();
        while (result.frames < budget && !engine.QuitRequested()) {
            if (!beforeFrame(engine)) break;
            const float dt = frameSeconds();
            InputScriptPlayer::FrameActions actions;
            if (player) {
                // The time this frame reaches; a product, so that long runs gather no rounding.
                const double scriptTime = static_cast<double>(result.frames + 1) * FIXED_STEP;
                actions = player->BeforeFrame(scriptTime, Screen::Width(), Screen::Height());
            }
            const long long before = Graphics::FramesDrawn();
            const auto workStart = FrameStats::Clock::now();
            engine.Frame(dt);
            // A frame the scenes did not draw (no camera or canvas anywhere) is drawn here.
            if (Graphics::FramesDrawn() == before) Graphics::DrawFrame();
            const auto workEnd = FrameStats::Clock::now();
            Graphics::Backend().Present();
            stats.Add(std::chrono::duration<double, std::milli>(workEnd - workStart).count());
            ++result.frames;
            if (auto unmet = UnmetExpectation(actions.expectations, expectations, options.input)) {
                std::cerr << ProgramName() << ": " << *unmet << "\n";
                result.code = 3;
                break;
            }
            for (const std::string& shot : actions.shots) result.code = std::max(result.code, WritePicture(shot));
            afterFrame();
            if (actions.quit || (endWithScript && player && player->Finished())) break;
        }
        if (result.code != 3) result.code = std::max(result.code, WritePicture(options.screenshot));
        result.scene = engine.ActiveScene().Name();
        if (options.stats) {
            // The CPU time of every thread (drawing, presenting) per frame, set-up left out.
            const double cpuPerFrame = result.frames > 0 ? (ProcessCpuMs() - cpuStart) / static_cast<double>(result.frames) : 0;
            char cpu[64];
            std::snprintf(cpu, sizeof cpu, ", CPU %.2f ms per frame", cpuPerFrame);
            std::cerr << ProgramName() << ": " << FrameStats::Describe(stats.Total()) << cpu << "\n";
        }
        return result;
    }
};

// Applies --data and loads the script; a failed result (code 2, already reported) stops the run.
std::optional<RunResult> Prepare(const RunOptions& options, std::optional<InputScriptPlayer>& player) {
    auto loaded = LoadScript(options);
    if (!loaded) {
        std::cerr << ProgramName() << ": " << loaded.ErrorText() << "\n";
        return Failed(2);
    }
    player = std::move(loaded).Value();
    if (!options.dataFolder.empty()) Paths::SetPersistentDataPath(options.dataFolder);
    return std::nullopt;
}
}  // namespace

void AddRunOptions(CommandLine& commandLine, RunOptions& options) {
    commandLine.AddFlag("--headless", options.headless, "no window: frames of 1/60 s on a virtual clock");
    commandLine.AddInt("--frames", options.frames, 0, 100000000,
                       "stops after N frames (headless: 1, or the input script's length; in a window: when closed)");
    commandLine.AddText("--screenshot", options.screenshot, "writes the last frame as PNG", true)->type_name("FILE.png");
    auto sized = [&options](const std::string&) { options.sized = true; };
    commandLine
        .AddInt("--width", options.width, 1, 16384,
                "window width in points (540, or as the window was left), or the picture's width headless")
        ->type_name("W")
        ->each(sized);
    commandLine
        .AddInt("--height", options.height, 1, 16384,
                "window height in points (960, or as the window was left), or the picture's height headless")
        ->type_name("H")
        ->each(sized);
    commandLine.AddText("--input", options.input, "plays a script of timed input on the fixed 1/60 s step", true)
        ->type_name("SCRIPT");
    commandLine.AddText("--data", options.dataFolder, "the data folder (progress and settings)", true)->type_name("DIR");
    commandLine.AddFlag("--stats", options.stats,
                        "prints at exit the frames, the mean fps, the p50/p99 of the work per frame and the CPU time per frame");
}

RunResult RunHeadless(const RunOptions& options, const std::function<void(Engine&)>& setup) {
    std::optional<InputScriptPlayer> player;
    if (auto failed = Prepare(options, player)) return *failed;
    Graphics::UseHeadless(options.width, options.height);
    const bool scripted = player.has_value();
    const long long budget = options.frames ? *options.frames : scripted ? UNLIMITED : 1;
    FrameLoop loop{options, player, budget, scripted && !options.frames, [] { return FIXED_DT; }};
    Engine engine;
    return loop.Run(engine, setup);
}

RunResult RunWindow(const RunOptions& options, const std::function<void(Engine&)>& setup) {
    std::optional<InputScriptPlayer> player;
    if (auto failed = Prepare(options, player)) return *failed;
    // Opened where it was left, unless a size is asked for.
    SdlBackend::WindowState placement;
    placement.width = options.width;
    placement.height = options.height;
    if (auto remembered = RememberedPlacement(); remembered && !options.sized) placement = *remembered;
    auto opened = SdlBackend::Open(options.title, placement, options.shapeWidth, options.shapeHeight);
    if (!opened) {
        std::cerr << ProgramName() << ": " << opened.ErrorText() << " (use --headless to run without one)\n";
        return Failed(1);
    }
    SdlBackend* window = opened.Value().get();
    if (!options.icon.empty())
        if (auto icon = window->SetIcon(options.icon); !icon) Log::Warning(icon.ErrorText());
    Graphics::SetBackend(std::move(opened).Value());
    RunResult result;
    {
        // Every frame is one fixed step of a virtual clock, paced to real time: a play is the same
        // frames whatever the machine (its replay shows the same), and a slow frame slows the game
        // rather than skipping time.
        auto realClock = std::make_shared<SystemClock>();
        EngineOptions engineOptions;
        double frameStart = 0;
        FrameLoop loop{options, player, options.frames ? *options.frames : UNLIMITED, false,
                       [&]() -> float {
                           frameStart = realClock->Now();
                           return FIXED_DT;
                       }};
        loop.beforeFrame = [&](Engine& engine) {
            window->PollEvents(engine);
            return !engine.QuitRequested();
        };
        // Without vertical sync, keep to about 60 frames a second (times the playback speed).
        Engine* running = nullptr;
        loop.afterFrame = [&] {
            const double spent = realClock->Now() - frameStart;
            const double frame = FIXED_DT / (running ? running->PlaybackSpeed() : 1.0);
            if (spent < frame) std::this_thread::sleep_for(std::chrono::duration<double>(frame - spent));
        };
        FrameStatsOverlay overlay(loop.stats);
        window->SetStatsToggle([&] { overlay.Toggle(); });
        Engine engine(engineOptions);
        running = &engine;
        result = loop.Run(engine, setup);
        window->SetStatsToggle(nullptr);
    }
    RememberPlacement(window->WindowedPlacement());
    Graphics::SetBackend(nullptr);
    return result;
}

int RunGame(int argc, char** argv, const std::function<void(Engine&)>& setup) {
    RunOptions options;
    CommandLine commandLine(ProgramName(), ProgramName());
    AddRunOptions(commandLine, options);
    if (auto stop = commandLine.Parse(argc, argv)) return *stop;
    return (options.headless ? RunHeadless(options, setup) : RunWindow(options, setup)).code;
}

}  // namespace engine
