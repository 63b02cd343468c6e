#pragma once
// The stress stage shared by the frame benchmarks: a drop spawner pours its drops onto two shelves
// in a closed box, built from the game's own templates. With a camera it is drawn as the game draws
// a stage: cream background, the drops as one liquid through the camera's liquid effect.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LiquidEffect.h"
#include "objects/Liquon_Spawner.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/StageObstacleTemplates.h"

namespace bench_support {

struct StressStage {
    static constexpr float FRAME = 1.0f / 60.0f;

    engine::Engine engine;
    cheesepot::Liquon_Spawner* spawner = nullptr;
    int drops = 0;

    StressStage(int dropCount, bool withCamera) : drops(dropCount) {
        using namespace engine;
        using namespace cheesepot;
        Scene& scene = engine.ActiveScene();
        auto place = [&](const Template& t, Vec2 at, float angle = 0) {
            return scene.Instantiate(*t, Vec3{at.x, at.y, 0}, angle, nullptr, [](GameObject&) {});
        };
        auto box = [&](Vec2 at, Vec2 size) {
            auto wall = GameObject::CreateTemplate("Wall");
            wall->AddComponent<BoxCollider2D>()->size = size;
            place(wall, at);
        };
        box({0, -4.9f}, {6, 0.3f});
        box({-2.95f, 0}, {0.3f, 10});
        box({2.95f, 0}, {0.3f, 10});
        for (auto& t : MakeObstacleCatalogue({}))
            if (t->Name() == StageObstacleNames::SHELF) {
                place(t, {-1.0f, 1.0f}, -12);
                place(t, {1.0f, -1.0f}, 12);
            }
        auto liquid = MakeCheeseLiquidMaterial();
        if (withCamera) {
            GameObject* cam = scene.CreateGameObject("Main Camera");
            cam->SetTag(Camera::MAIN_CAMERA_TAG);
            cam->transform().SetPosition({0, 0, -10});
            auto* camera = cam->AddComponent<Camera>();
            camera->orthographicSize = 5;
            camera->backgroundColor = art::CREAM;
            cam->AddComponent<MetaballCameraEffect>()->cutOutMaterial = liquid;
        }
        spawner = place(MakeDropSpawnerTemplate(liquid), {-1.2f, 4.2f})->GetComponent<Liquon_Spawner>();
        spawner->WaterDropsObjectsLimit = dropCount;
        spawner->LifeTime = 60;
        spawner->DelayBetweenParticles = 0.01f;
        engine.Frame(FRAME);
        spawner->Spawn();
    }

    int Drops() const { return static_cast<int>(engine.FindGameObjectsWithTag("Metaball_liquid").size()); }
    engine::PhysicsWorld& World() { return engine.ActiveScene().System<engine::PhysicsWorld>(); }
    // Pours until every drop is in play (at most the given game seconds), then one more second.
    void Fill(double limitSeconds) {
        engine.RunFor(limitSeconds, FRAME, [&] { return Drops() >= drops; });
        engine.RunFor(1, FRAME);
    }
};

}  // namespace bench_support
