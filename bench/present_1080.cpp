// Presenting a 1080 × 1920 frame in a window: the process's CPU time per frame (every thread)
// with the frames shown in a window of that size, against the same frames drawn headless, both
// paced to 60 frames a second as the game paces them. Ways of presenting: the window's surface
// (the default) and an SDL renderer (OpenGL where it is, Mesa's software GL under Xvfb); the
// target, at most 2 ms of CPU a frame more than headless, is for the default. Without DISPLAY an
// Xvfb of its own is started. A window that does not open at 1080 × 1920, or whose picture does
// not show the frame drawn, fails the benchmark.
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlBackend.h"
#include "support/BenchLine.h"

using engine::ProcessCpuMs;
using engine::SdlBackend;

namespace {
constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int WARM_FRAMES = 30;
constexpr int FRAMES = 240;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double TARGET_EXTRA_MS = 2.0;

// A frame with something on it that changes: a background, bands and a moving box.
void Draw(engine::RenderBackend& backend, int frame) {
    backend.BeginFrame();
    engine::Painter& paint = backend.Paint();
    paint.Clear(engine::Color{1.0f, 0.8f, 0.2f, 1});  // 0xFFCC33
    for (int i = 0; i < 12; ++i)
        paint.FillRect(engine::Rect{0, static_cast<float>(i * 160), WIDTH, 40}, engine::Color{0.9f, 0.4f, 0.1f, 1});
    paint.FillRect(engine::Rect{static_cast<float>(frame * 4 % 800), 900, 200, 200}, engine::Color{0.1f, 0.2f, 0.8f, 1});
}

// CPU milliseconds per frame over FRAMES frames, each drawn, presented and paced to 60 fps.
double CpuPerFrame(engine::RenderBackend& backend) {
    using Clock = std::chrono::steady_clock;
    double cpuStart = 0;
    for (int i = 0; i < WARM_FRAMES + FRAMES; ++i) {
        if (i == WARM_FRAMES) cpuStart = ProcessCpuMs();
        const auto start = Clock::now();
        Draw(backend, i);
        backend.Present();
        if (dynamic_cast<SdlBackend*>(&backend)) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        std::this_thread::sleep_until(start + std::chrono::duration<double>(FRAME_SECONDS));
    }
    return (ProcessCpuMs() - cpuStart) / FRAMES;
}

// An Xvfb of this benchmark's own, for a run without a display.
struct OwnDisplay {
    pid_t pid = -1;
    bool Start() {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1200x2000x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        char number[16] = {};
        ssize_t n = pid > 0 ? read(pipeFds[0], number, sizeof number - 1) : -1;
        close(pipeFds[0]);
        if (n <= 0) return false;
        std::string display = ":";
        display.append(number, static_cast<size_t>(n));
        while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
        setenv("DISPLAY", display.c_str(), 1);
        return true;
    }
    ~OwnDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The window's picture at its centre as 0xRRGGBB, read back from what was presented.
std::optional<uint32_t> CentrePixel(SdlBackend& window) {
    SDL_Window* sdl = nullptr;
    for (Uint32 id = 1; id < 64 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);
    if (!sdl) return std::nullopt;
    uint32_t pixel = 0;
    const SDL_Rect centre{WIDTH / 2, HEIGHT / 2 + 100, 1, 1};
    if (window.PresentsBy() == SdlBackend::Presenting::Renderer) {
        if (SDL_RenderReadPixels(SDL_GetRenderer(sdl), &centre, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return std::nullopt;
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(sdl);
        if (!surface) return std::nullopt;
        if (SDL_ConvertPixels(1, 1, surface->format->format,
                              static_cast<uint8_t*>(surface->pixels) + centre.y * surface->pitch + centre.x * 4,
                              surface->pitch, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
            return std::nullopt;
    }
    return pixel & 0xFFFFFFu;
}

// CPU per frame in a window presenting the given way; nothing when the window is not as asked.
std::optional<double> InWindow(SdlBackend::Presenting how, const char* name) {
    SdlBackend::WindowState place;
    place.width = WIDTH;
    place.height = HEIGHT;
    auto opened = SdlBackend::Open("present_1080", place, WIDTH, HEIGHT, how);
    if (!opened) {
        std::fprintf(stderr, "present_1080: no window (%s)\n", opened.ErrorText().c_str());
        return std::nullopt;
    }
    SdlBackend& window = **opened;
    window.BeginFrame();
    if (window.PresentsBy() != how || window.Width() != WIDTH || window.Height() != HEIGHT) {
        std::fprintf(stderr, "present_1080: the %s window presents %d x %d %s\n", name, window.Width(), window.Height(),
                     window.PresentsBy() == how ? "as asked" : "another way");
        return std::nullopt;
    }
    const double cpu = CpuPerFrame(window);
    // The last frame's background must be what the window shows.
    Draw(window, 0);
    window.Present();
    const auto centre = CentrePixel(window);
    if (!centre || *centre != 0xFFCC33u) {
        std::fprintf(stderr, "present_1080: the %s window does not show the frame (centre 0x%06X)\n", name,
                     centre ? *centre : 0u);
        return std::nullopt;
    }
    return cpu;
}
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    OwnDisplay own;
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !own.Start()) {
        std::fprintf(stderr, "present_1080: no DISPLAY and no Xvfb could be started\n");
        return 1;
    }
    engine::HeadlessBackend headless(WIDTH, HEIGHT);
    const double reference = CpuPerFrame(headless);
    const auto surface = InWindow(SdlBackend::Presenting::Surface, "surface");
    const auto renderer = InWindow(SdlBackend::Presenting::Renderer, "renderer");
    if (!surface || !renderer) return 1;
    std::printf("CPU per frame at 60 fps: headless %.2f ms, window surface %.2f ms, renderer %.2f ms\n", reference,
                *surface, *renderer);
    const bool ok = bench_support::PrintBench("present_1080", {*surface, reference, "ms", 2},
                                              bench_support::Target::ExtraAtMost(TARGET_EXTRA_MS),
                                              "window surface against headless, CPU per frame at 60 fps");
    return ok ? 0 : 1;
}
