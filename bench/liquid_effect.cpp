// The liquid effect for 1,000 drops at 1080 × 1920 with the headless back end: frames of a pouring
// scene (a pool at the bottom, puddles on three shelves, two falling streams) whose drops all move
// a little every frame, so the liquid is made and drawn again each time.
//
// Reference, in the same run and frames interleaved: the physical floor of any frame, one
// single-threaded clear and copy of a whole 1080 × 1920 picture. Medians of each; the aim is at
// most three times the floor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/SpriteRenderer.h"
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

    // The floor's picture as 32-bit words, which the compiler clears and copies at full width.
    std::vector<uint32_t> floorFrame(static_cast<size_t>(WIDTH) * HEIGHT), floorCopy(floorFrame.size());
    engine.Frame(1.0f / 60.0f);
    std::vector<double> ours, floor;
    for (int i = 0; i < FRAMES; ++i) {
        move(i);
        auto t0 = WallClock::now();
        engine.Frame(1.0f / 60.0f);
        ours.push_back(MillisecondsSince(t0));
        t0 = WallClock::now();
        std::fill(floorFrame.begin(), floorFrame.end(), 0xFFE1F000u + static_cast<uint32_t>(i));
        std::copy(floorFrame.begin(), floorFrame.end(), floorCopy.begin());
        floor.push_back(MillisecondsSince(t0));
    }
    const double o = Median(ours), f = Median(floor);
    std::printf("frame with the liquid of %d moving drops: median %.3f ms, p99 %.3f ms; one clear and copy of the frame: "
                "median %.3f ms (check %u)\n",
                DROPS, o, P99(ours), f, floorCopy[12345] & 0xFFu);
    std::printf("BENCH liquid_effect ours=%.3fms ref=%.3fms ratio=%.3f (target <= %.0f)\n", o, f, o / f, TARGET_RATIO);
    return 0;
}
