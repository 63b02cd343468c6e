// The liquid effect for 1,000 drops at 1080 × 1920 with the headless back end: frames of a pouring
// scene (a pool at the bottom, puddles on three shelves, two falling streams) whose drops all move
// a little every frame, so the liquid is made and drawn again each time.
//
// Printed twice: drawn on one draw thread, and on the default pool of draw threads. Reference, in
// the same run and frames interleaved: the physical floor of any frame, one single-threaded clear
// and copy of a whole 1080 × 1920 picture. Medians of each; the aim is at most three times the
// floor. Every frame must be drawn, with the liquid on the screen. LIQUID_EFFECT_SHOT=FILE.png
// writes the last frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/Graphics.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "support/BenchLine.h"
#include "support/FloorFrame.h"
#include "support/FrameTiming.h"

using namespace engine;
using namespace bench_support;

namespace {
constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int DROPS = 1000;
constexpr int FRAMES = 120;
constexpr double TARGET_RATIO = 3;
}  // namespace

int main() {
    Log::SetEcho(false);
    Graphics::UseHeadless(WIDTH, HEIGHT);
    Engine engine;
    Scene& scene = engine.ActiveScene();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.98f, 0.95f, 0.88f, 1};
    cam->AddComponent<MetaballCameraEffect>();

    Random::InitState(7);
    auto sprite = Sprite::Circle(0.22f);
    std::vector<GameObject*> drops;
    std::vector<Vec2> homes;
    for (int i = 0; i < DROPS; ++i) {
        Vec2 p;
        float r = Random::Range(0.0f, 1.0f);
        if (r < 0.45f) p = {Random::Range(-2.6f, 2.6f), Random::Range(-4.8f, -3.4f)};
        else if (r < 0.8f) {
            int shelf = static_cast<int>(Random::Range(0.0f, 2.999f));
            p = {Random::Range(-2.0f, 1.0f) + shelf * 0.5f, 2.0f - shelf * 1.8f + Random::Range(0.0f, 0.35f)};
        } else {
            p = {Random::Range(-0.3f, 0.3f) + (i % 2 ? 1.6f : -1.6f), Random::Range(-3.4f, 4.5f)};
        }
        GameObject* d = scene.CreateGameObject("drop");
        d->SetLayer(LIQUID_LAYER);
        d->transform().SetPosition(p);
        auto* sr = d->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->color = MetaballCameraEffect::DefaultFill();
        drops.push_back(d);
        homes.push_back(p);
    }
    // Every drop sways on a small circle of its own.
    auto move = [&](int frame) {
        for (size_t i = 0; i < drops.size(); ++i) {
            const float phase = 0.35f * static_cast<float>(frame) + 0.7f * static_cast<float>(i);
            drops[i]->transform().SetPosition(homes[i] + Vec2{0.04f * std::cos(phase), 0.04f * std::sin(phase)});
        }
    };

    FloorFrame floorFrame(WIDTH, HEIGHT);
    const int poolThreads = DrawWorkers::Shared().Threads();
    engine.Frame(1.0f / 60.0f);
    // Frames by pool: one draw thread, then the default pool; each with the floor beside it.
    struct Side {
        int threads;
        std::vector<double> ours, floor;
    } sides[2] = {{1, {}, {}}, {poolThreads, {}, {}}};
    int frame = 0;
    for (int i = 0; i < FRAMES; ++i) {
        for (Side& side : sides) {
            DrawWorkers::UseSharedThreads(side.threads);
            move(frame++);
            const long long drawnBefore = Graphics::FramesDrawn();
            auto t0 = WallClock::now();
            engine.Frame(1.0f / 60.0f);
            side.ours.push_back(MillisecondsSince(t0));
            if (Graphics::FramesDrawn() != drawnBefore + 1) {
                std::fprintf(stderr, "liquid_effect: a frame was not drawn\n");
                return 1;
            }
            side.floor.push_back(floorFrame.Time());
        }
    }
    // The liquid covers a good part of the last frame: pixels away from the background.
    const Image shot = ScreenCapture::CaptureScreenshotAsImage();
    if (const char* file = std::getenv("LIQUID_EFFECT_SHOT")) ScreenCapture::WriteFramePng(file);
    const Pixel back = shot.Pixels().empty() ? Pixel{} : shot.Pixels().front();  // a corner without liquid
    size_t liquid = 0;
    for (const Pixel& p : shot.Pixels())
        liquid += std::abs(p.r - back.r) + std::abs(p.g - back.g) + std::abs(p.b - back.b) > 24;
    const double share = shot.Pixels().empty() ? 0 : static_cast<double>(liquid) / static_cast<double>(shot.Pixels().size());
    if (share < 0.05) {
        std::fprintf(stderr, "liquid_effect: the liquid covers only %.1f %% of the frame\n", 100 * share);
        return 1;
    }
    bool ok = true;
    for (const Side& side : sides) {
        const double o = Median(side.ours), f = Median(side.floor);
        std::printf("%d draw thread(s): frame with the liquid of %d moving drops: median %.3f ms, p99 %.3f ms; one clear "
                    "and copy of the frame: median %.3f ms (check %u; liquid on %.0f %% of the frame)\n",
                    side.threads, DROPS, o, P99(side.ours), f, floorFrame.Check(), 100 * share);
        ok &= PrintBench(side.threads == 1 ? "liquid_effect_1thread" : "liquid_effect_pool", {o, f},
                         Target::RatioAtMost(TARGET_RATIO),
                         std::to_string(side.threads) + " draw thread(s); ref = one clear and copy of the frame");
    }
    return ok ? 0 : 1;
}
