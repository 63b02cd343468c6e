// Frame time with 600 cheese drops in play, without drawing: a drop spawner pours 600 drops
// onto two shelves in a closed box; once all of them are in play, 600 frames of 1/60 s are timed
// (physics and every behaviour). Reference, in the same run and in lockstep: raw Box2D stepping a
// copy of the same bodies, shapes and welds.
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "objects/Liquon_Spawner.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/StageObstacleTemplates.h"
#include "support/FrameTiming.h"

using namespace engine;
using namespace cheesepot;
using namespace bench_support;

namespace {
constexpr int ROUNDS = 3;
constexpr int FRAMES = 600;
constexpr int DROPS = 600;
constexpr float FRAME = 1.0f / 60.0f;
constexpr double TARGET_MS = 4.0;

struct Stage {
    Engine engine;
    Liquon_Spawner* spawner = nullptr;

    Stage() {
        Scene& scene = engine.ActiveScene();
        auto place = [&](const Template& t, Vec2 at, float angle = 0, Vec2 scale = {1, 1}) {
            return scene.Instantiate(*t, Vec3{at.x, at.y, 0}, angle, nullptr, [&](GameObject& copy) {
                copy.transform().SetLocalScale({scale.x, scale.y, 1});
            });
        };
        auto box = [&](Vec2 at, Vec2 size) {
            auto wall = GameObject::CreateTemplate("Wall");
            wall->AddComponent<BoxCollider2D>()->size = size;
            place(wall, at);
        };
        box({0, -4.9f}, {6, 0.3f});
        box({-2.95f, 0}, {0.3f, 10});
        box({2.95f, 0}, {0.3f, 10});
        auto catalogue = MakeObstacleCatalogue({});
        for (auto& t : catalogue)
            if (t->Name() == StageObstacleNames::SHELF) {
                place(t, {-1.0f, 1.0f}, -12, {1, 1});
                place(t, {1.0f, -1.0f}, 12, {1, 1});
            }
        auto liquid = MakeCheeseLiquidMaterial();
        spawner = place(MakeDropSpawnerTemplate(liquid), {-1.2f, 4.2f})->GetComponent<Liquon_Spawner>();
        spawner->WaterDropsObjectsLimit = DROPS;
        spawner->LifeTime = 60;
        spawner->DelayBetweenParticles = 0.01f;
        engine.Frame(FRAME);
        spawner->Spawn();
    }

    int Drops() const { return static_cast<int>(engine.FindGameObjectsWithTag("Metaball_liquid").size()); }
    PhysicsWorld& World() { return engine.ActiveScene().System<PhysicsWorld>(); }
};
}  // namespace

int main() {
    Log::SetEcho(false);
    Graphics::UseHeadless(1, 1);
    Graphics::SetDrawingEnabled(false);
    std::vector<double> oursP99, refP99;
    for (int r = 0; r < ROUNDS; ++r) {
        auto stage = std::make_unique<Stage>();
        stage->engine.RunFor(20, FRAME, [&] { return stage->Drops() >= DROPS; });
        stage->engine.RunFor(1, FRAME);
        RawCopy ref(stage->World().Native());
        std::vector<double> ours, raw;
        const float fixedDt = stage->engine.Time().fixedDeltaTime;
        for (int f = 0; f < FRAMES; ++f) {
            const long long before = stage->World().StepCount();
            auto t0 = WallClock::now();
            stage->engine.Frame(FRAME);
            auto t1 = WallClock::now();
            for (long long s = stage->World().StepCount() - before; s > 0; --s) ref.Step(fixedDt);
            auto t2 = WallClock::now();
            ours.push_back(Milliseconds(t1 - t0));
            raw.push_back(Milliseconds(t2 - t1));
        }
        std::printf("frame median: ours %.3f ms, raw Box2D %.3f ms\n", Median(ours), Median(raw));
        oursP99.push_back(P99(ours));
        refP99.push_back(P99(raw));
        std::printf("round %d: %d drops, %d bodies (awake: ours %d, raw %d), %d welds; frame p99 ours %.3f ms, raw Box2D "
                    "%.3f ms\n",
                    r + 1, stage->Drops(), ref.Bodies(), RawCopy::CountAwake(stage->World().Native()), ref.AwakeBodies(),
                    ref.Welds(), oursP99.back(), refP99.back());
    }
    const double ours = Median(oursP99), raw = Median(refP99);
    std::printf("raw Box2D step of the same bodies: frame p99 %.3f ms (ours / raw = %.2f); target <= %.1f ms\n", raw,
                ours / raw, TARGET_MS);
    std::printf("BENCH drop_stress ours=%.3fms ref=%.3fms ratio=%.3f\n", ours, raw, ours / raw);
    return 0;
}
