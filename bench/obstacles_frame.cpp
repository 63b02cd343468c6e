// Frame time of a busy obstacle stage, without drawing: a drop spawner pours 100 cheese drops on a
// clone obstacle that has made its 30 copies, the liquid runs over two conveyors (one each way)
// onto the floor, and the spawner keeps pouring the drops that expire. Built from the game's own
// templates. Each round warms up until the clone is at its limit, then times 600 frames of 1/60 s.
//
// Reference, in the same run and in lockstep: raw Box2D stepping a copy of the same bodies, shapes
// and welds, taken from our world afresh before each frame (so it follows every weld ours breaks
// and every drop poured again), as many steps as ours took in that frame. The contacts of the
// two must agree within 2 %. The aim: frame p99 of ours at most 4 ms.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "objects/CheeseCloneObstacleController.h"
#include "objects/Liquon_Spawner.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/ObstacleTemplates.h"
#include "stagedata/StageCatalogues.h"
#include "support/FrameTiming.h"
#include "support/BenchLine.h"
#include "support/Lockstep.h"

using namespace engine;
using namespace cheesepot;
using namespace bench_support;

namespace {

constexpr int ROUNDS = 5;
constexpr int FRAMES = 600;
constexpr float FRAME = 1.0f / 60.0f;
constexpr double WARM_UP_LIMIT = 15;  // seconds of game time
// 100 drops, one every 0.05 s, each in play for 10 s: all of them are in play from 5 s to 10 s.
constexpr double FULL_POOL_AT = 6;
constexpr double TARGET_MS = 4.0;
constexpr double CONTACT_TOLERANCE = 0.02;

// ---- ours

struct Stage {
    Engine engine;
    CheeseCloneObstacleController* clone = nullptr;

    Stage() {
        Scene& scene = engine.ActiveScene();
        auto place = [&](const Template& t, Vec2 at, const std::function<void(GameObject&)>& configure = {}) {
            return scene.Instantiate(*t, Vec3{at.x, at.y, 0}, 0, nullptr, [&](GameObject& copy) {
                if (configure) configure(copy);
            });
        };
        auto staticBox = [&](Vec2 at, Vec2 size) {
            auto box = GameObject::CreateTemplate("Wall");
            box->AddComponent<BoxCollider2D>()->size = size;
            place(box, at);
        };
        staticBox({0, -4.8f}, {6, 0.4f});
        staticBox({-2.95f, 0}, {0.3f, 10});
        staticBox({2.95f, 0}, {0.3f, 10});

        auto liquid = MakeCheeseLiquidMaterial();
        clone = place(MakeCheeseCloneTemplate(), {0, 2.6f})->GetComponent<CheeseCloneObstacleController>();
        const Template conveyor = MakeConveyorTemplate();
        place(conveyor, {-1.2f, 0.8f}, [](GameObject& c) {
            c.GetComponent<RotatingObstacle>()->SetRotation(RotateDirection::Left, 100);
        });
        place(conveyor, {1.2f, -1.2f}, [](GameObject& c) {
            c.GetComponent<RotatingObstacle>()->SetRotation(RotateDirection::Right, 100);
        });
        auto* spawner = place(MakeDropSpawnerTemplate(liquid), {0.1f, 4.2f})->GetComponent<Liquon_Spawner>();
        spawner->WaterDropsObjectsLimit = 100;
        engine.Frame(FRAME);
        spawner->Spawn();
    }

    // Runs until the clone has made all its copies and the whole pool is in play (before the
    // first drops expire and are poured again).
    bool WarmUp() {
        engine.RunFor(WARM_UP_LIMIT, FRAME,
                      [&] { return clone->CloneCounter() >= clone->limitCloneCounter; });
        const double poured = FULL_POOL_AT - engine.Time().time;
        if (poured > 0) engine.RunFor(poured, FRAME);
        return clone->CloneCounter() >= clone->limitCloneCounter;
    }

    PhysicsWorld& World() { return engine.ActiveScene().System<PhysicsWorld>(); }
    int Drops() const { return static_cast<int>(engine.FindGameObjectsWithTag("Metaball_liquid").size()); }
};

}  // namespace

int main() {
    Log::SetEcho(false);
    // No drawing: a one-pixel headless surface, and no camera.
    Graphics::UseHeadless(1, 1);
    std::vector<double> oursP99, refP99;
    for (int r = 0; r < ROUNDS; ++r) {
        auto stage = std::make_unique<Stage>();
        if (!stage->WarmUp()) {
            std::printf("round %d: the clone made only %d copies\n", r + 1, stage->clone->CloneCounter());
            return 1;
        }
        std::vector<double> ours, raw;
        ours.reserve(FRAMES);
        raw.reserve(FRAMES);
        ContactTally contacts;
        for (int f = 0; f < FRAMES; ++f) {
            const LockstepFrame frame = RunLockstepFrame(stage->engine, stage->World(), FRAME);
            ours.push_back(frame.oursMs);
            raw.push_back(frame.rawMs);
            contacts.Add(frame);
        }
        if (contacts.steps == 0 || contacts.Apart() > CONTACT_TOLERANCE) {
            std::fprintf(stderr, "obstacles_frame: round %d: the two worlds did not do the same work (contacts %lld against %lld)\n",
                         r + 1, contacts.ours, contacts.raw);
            return 1;
        }
        oursP99.push_back(P99(ours));
        refP99.push_back(P99(raw));
        std::printf("round %d: %d drops (%d copies), %d bodies, %d welds, contacts %lld / %lld; frame p99 ours %.3f ms, "
                    "raw Box2D %.3f ms\n",
                    r + 1, stage->Drops(), stage->clone->CloneCounter(), stage->World().Native().GetBodyCount(),
                    stage->World().Native().GetJointCount(), contacts.ours, contacts.raw, oursP99.back(), refP99.back());
    }
    const double ours = Median(oursP99), raw = Median(refP99);
    std::printf("raw Box2D step of the same bodies: frame p99 %.3f ms (ours / raw = %.2f)\n", raw, ours / raw);
    return PrintBench("obstacles_frame", {ours, raw}, Target::OursAtMost(TARGET_MS),
                      "frame p99, median of " + std::to_string(ROUNDS) + " rounds; ref = raw Box2D")
               ? 0
               : 1;
}
