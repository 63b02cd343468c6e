// The liquid effect for 1,000 drops at 1080 × 1920 with the headless back end: a full frame with
// the camera's liquid effect against the same frame without it (the drops drawn as plain discs),
// in the same run, frames interleaved; medians of each. The cost of the effect alone is the frame
// with it less the same frame without any drops.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

namespace {
constexpr int DROPS = 1000;
constexpr int FRAMES = 60;

using bench_support::Median;
double Ms(bench_support::WallClock::time_point t0) { return bench_support::MillisecondsSince(t0); }
}  // namespace

int main() {
    Log::SetEcho(false);
    Graphics::UseHeadless(1080, 1920);
    Engine engine;
    Scene& scene = engine.ActiveScene();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color{0.98f, 0.95f, 0.88f, 1};
    auto* effect = cam->AddComponent<MetaballCameraEffect>();

    // Drops as a pouring scene holds them: a pool at the bottom, puddles on three shelves and
    // streams falling between them (seeded, so every run draws the same frame).
    Random::InitState(7);
    auto sprite = Sprite::Circle(0.22f);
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
    }

    engine.Frame(1.0f / 60.0f);
    std::vector<double> with, without, bare;
    for (int i = 0; i < FRAMES; ++i) {
        effect->SetEnabled(true);
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        with.push_back(Ms(t0));
        effect->SetEnabled(false);
        t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        without.push_back(Ms(t0));
        camera->cullingMask = ~(1u << LIQUID_LAYER);  // the same frame with no drops at all
        t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        bare.push_back(Ms(t0));
        camera->cullingMask = ~0u;
    }
    double ours = Median(with), ref = Median(without), base = Median(bare);
    std::printf("liquid effect alone: %.3f ms per frame (frame with effect %.3f ms, drops as discs %.3f ms, no drops %.3f ms)\n",
                ours - base, ours, ref, base);
    std::printf("BENCH liquid_effect ours=%.3fms ref=%.3fms ratio=%.3f\n", ours, ref, ours / ref);
    return 0;
}
