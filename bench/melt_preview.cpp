// The melt preview's cost per frame at 1080 × 1920, drawing included: stage 39 of the game (three
// cheese blocks side by side) with a finger held on a cut across all three, so that every frame
// plans the three cuts and draws the three melting pieces. The reference, in the same run and
// interleaved frame by frame: the same frame with the preview switched off (the blade is drawn
// in both). Each round loads the stage afresh and times FRAMES frames of each; the figure is the
// median over the rounds of the difference of the two frames' medians. The level file must be
// found and the preview must show three pieces, or nothing is timed.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "objects/MeltPreview.h"
#include "scenes/Scenes.h"
#include "services/SceneManagerWithParameters.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "support/FrameTiming.h"
#include "support/GameFrames.h"

using namespace bench_support;

namespace {

constexpr int ROUNDS = 5;
constexpr int FRAMES = 240;
constexpr int STAGE = 39;
constexpr double TARGET_MS = 0.5;
constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr int FINGER = 1;

// A world point as the finger's screen point (the gameplay camera shows 10 units over 1920 pixels).
engine::Vec2 Screen(engine::Vec2 world) {
    return engine::ReferenceToScreen({540 + world.x * 192, 960 - world.y * 192}, WIDTH, HEIGHT);
}

}  // namespace

int main() {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    engine::Log::SetEcho(false);
    const GameBenchSetup setup("melt_preview", {"Levels/LevelsData.json"});
    if (!setup.Ok()) return 1;
    std::vector<double> withPreview, without, differences;
    for (int round = 0; round < ROUNDS; ++round) {
        engine::Engine engine;
        engine::Audio::UseSilent();
        cheesepot::RegisterGameScenes(engine);
        auto level = cheesepot::LevelManager::LevelAndStageOfGlobalStage(STAGE);
        cheesepot::SceneManagerWithParameters::LoadStage(level.x, level.y, true);
        RunFrames(engine, 30);
        auto* preview = engine.FindObjectOfType<cheesepot::MeltPreview>();
        if (!preview) {
            std::fprintf(stderr, "melt_preview: the gameplay scene has no melt preview\n");
            return 1;
        }
        // Across the three blocks, held there: a drag that is never released.
        engine::Input::InjectTouchBegan(FINGER, Screen({-2.9f, 1.85f}));
        RunFrames(engine, 1);
        engine::Input::InjectTouchMoved(FINGER, Screen({2.9f, 2.2f}));
        RunFrames(engine, 1);
        if (preview->Showing().melting.size() != 3) {
            std::fprintf(stderr, "melt_preview: the preview shows %zu melting pieces, not 3\n",
                         preview->Showing().melting.size());
            return 1;
        }
        std::vector<double> on, off;
        for (int f = 0; f < 2 * FRAMES; ++f) {
            const bool shown = f % 2 == 0;
            preview->SetEnabled(shown);
            engine::Input::InjectTouchMoved(FINGER, Screen({2.9f, 2.2f}));
            RunFrames(engine, 1, shown ? &on : &off);
        }
        withPreview.push_back(Median(on));
        without.push_back(Median(off));
        differences.push_back(Median(on) - Median(off));
        engine::Input::InjectTouchEnded(FINGER, Screen({2.9f, 2.2f}));
        RunFrames(engine, 1);
    }
    const double cost = Median(differences);
    std::printf("stage %d at %d x %d, a cut held across three blocks: frame median %.3f ms with the preview, %.3f ms "
                "without (medians of %d rounds of %d frames each)\n",
                STAGE, WIDTH, HEIGHT, Median(withPreview), Median(without), ROUNDS, FRAMES);
    std::printf("BENCH melt_preview ours=%.3fms ref=%.3fms ratio=%.3f (preview cost per frame = ours - ref; target "
                "<= %.1f ms)\n",
                Median(withPreview), Median(without), Median(withPreview) / Median(without), TARGET_MS);
    std::printf("preview cost per frame: %.3f ms (min %.3f, max %.3f over the rounds)\n", cost,
                *std::min_element(differences.begin(), differences.end()),
                *std::max_element(differences.begin(), differences.end()));
    return 0;
}
