#include "engine/render/Window.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlBackend.h"

namespace engine {
namespace {
constexpr float HEADLESS_DT = 1.0f / 60.0f;

// Draws a frame the scenes did not draw (no camera or canvas anywhere), then shows it.
void FinishFrame(long long drawnBefore) {
    if (Graphics::FramesDrawn() == drawnBefore) Graphics::DrawFrame();
    Graphics::Backend().Present();
}

int WriteScreenshot(const RunOptions& options) {
    if (options.screenshot.empty()) return 0;
    if (auto status = ScreenCapture::WriteFramePng(options.screenshot); !status) {
        std::cerr << "Screenshot couldn't be written: " << status.ErrorText() << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

Result<RunOptions> ParseRunOptions(int argc, char** argv) {
    RunOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> Result<std::string> {
            if (i + 1 >= argc) return Error{std::string(what) + " needs a value"};
            return std::string(argv[++i]);
        };
        auto number = [&](const char* what, int lo, int hi) -> Result<int> {
            auto v = value(what);
            if (!v) return Error{v.ErrorText()};
            auto n = ParseInt(*v);
            if (!n || *n < lo || *n > hi) return Error{Format("{0} needs a whole number from {1} to {2}, not '{3}'", what, lo, hi, *v)};
            return *n;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            auto n = number("--frames", 0, 100000000);
            if (!n) return Error{n.ErrorText()};
            o.frames = *n;
        } else if (a == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) return Error{v.ErrorText()};
            o.screenshot = *v;
        } else if (a == "--width" || a == "--height") {
            auto n = number(a.c_str(), 1, 16384);
            if (!n) return Error{n.ErrorText()};
            (a == "--width" ? o.width : o.height) = *n;
        } else {
            o.rest.push_back(a);
        }
    }
    return o;
}

int RunHeadless(const RunOptions& options, const std::function<void(Engine&)>& setup) {
    Graphics::UseHeadless(options.width, options.height);
    int code = 0;
    {
        Engine engine;
        if (setup) setup(engine);
        int frames = options.frames.value_or(1);
        for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
            long long before = Graphics::FramesDrawn();
            engine.Frame(HEADLESS_DT);
            FinishFrame(before);
        }
        code = WriteScreenshot(options);
    }
    return code;
}

int RunWindow(const RunOptions& options, const std::function<void(Engine&)>& setup) {
    auto opened = SdlBackend::Open(options.title, options.width, options.height);
    if (!opened) {
        std::cerr << "cheesepot: " << opened.ErrorText() << " (use --headless to run without one)\n";
        return 1;
    }
    SdlBackend* window = opened.Value().get();
    Graphics::SetBackend(std::move(opened).Value());
    int code = 0;
    {
        EngineOptions engineOptions;
        auto clock = std::make_shared<SystemClock>();
        engineOptions.clock = clock;
        Engine engine(engineOptions);
        if (setup) setup(engine);
        double last = clock->Now();
        long long frame = 0;
        while (!engine.QuitRequested() && (!options.frames || frame < *options.frames)) {
            window->PollEvents(engine);
            if (engine.QuitRequested()) break;
            double now = clock->Now();
            float dt = static_cast<float>(now - last);
            last = now;
            long long before = Graphics::FramesDrawn();
            engine.Frame(dt);
            FinishFrame(before);
            ++frame;
            // Without vertical sync, keep to about 60 frames a second.
            double spent = clock->Now() - now;
            if (spent < 1.0 / 60.0) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 60.0 - spent));
        }
        code = WriteScreenshot(options);
    }
    Graphics::SetBackend(nullptr);
    return code;
}

int RunGame(int argc, char** argv, const std::function<void(Engine&)>& setup) {
    auto options = ParseRunOptions(argc, argv);
    if (!options) {
        std::cerr << "cheesepot: " << options.ErrorText() << "\n";
        return 2;
    }
    return options->headless ? RunHeadless(*options, setup) : RunWindow(*options, setup);
}

}  // namespace engine
