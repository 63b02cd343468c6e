#pragma once
// Shared set-up for the obstacle, ingredient-spawner and smoke tests: a real engine on its
// virtual clock, a small headless screen with the portrait aspect, a main camera, and helpers
// that make bodies and drops from templates as the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/TrailRenderer.h"
#include "objects/MetaballParticleClass.h"
#include "stagedata/Consts.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot::obstacles_test {

using namespace engine;

// Frames of exactly one physics step.
constexpr float STEP = 0.02f;
// A frame length that adds up exactly in binary, so real-time thresholds fall on known frames.
constexpr float EXACT_FRAME = 0.125f;

class ObstacleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // 9:16 like the game; small, since these tests read positions, not pixels.
        Graphics::UseHeadless(54, 96);
        camera = Scene().CreateGameObject("Main Camera");
        camera->SetTag(Camera::MAIN_CAMERA_TAG);
        camera->transform().SetLocalPosition({0, 0, -10});
        camera->AddComponent<Camera>()->orthographicSize = 5;
    }

    engine::Scene& Scene() { return eng.ActiveScene(); }
    PhysicsWorld& World() { return Scene().System<PhysicsWorld>(); }

    GameObject* Place(const Template& original, Vec2 at, Transform* parent = nullptr) {
        return Scene().Instantiate(*original, Vec3{at.x, at.y, 0}, 0, parent);
    }

    // A solid block without a body (static), optionally with a behaviour added by the caller.
    Template BlockTemplate(const std::string& name, Vec2 size, float friction = 0.4f) {
        auto block = GameObject::CreateTemplate(name);
        auto* box = block->AddComponent<BoxCollider2D>();
        box->size = size;
        box->friction = friction;
        return block;
    }
    // A dynamic box of the given mass.
    Template BodyTemplate(const std::string& name, Vec2 size, float mass = 1, float friction = 0.4f) {
        auto body = GameObject::CreateTemplate(name);
        body->AddComponent<Rigidbody2D>()->mass = mass;
        auto* box = body->AddComponent<BoxCollider2D>();
        box->size = size;
        box->friction = friction;
        return body;
    }
    // One drop as the spawner expects it: tagged, with a body, a circle, a trail and the drop
    // behaviour.
    Template DropTemplate(float radius = 0.1f) {
        auto drop = GameObject::CreateTemplate("Drop");
        drop->SetTag(std::string(Consts::METABALL_TAG));
        drop->AddComponent<Rigidbody2D>();
        drop->AddComponent<CircleCollider2D>()->radius = radius;
        drop->AddComponent<TrailRenderer>();
        drop->AddComponent<MetaballParticleClass>();
        return drop;
    }

    int CountTagged(std::string_view tag) const {
        return static_cast<int>(eng.FindGameObjectsWithTag(tag).size());
    }
    int CountDrops() const { return CountTagged(Consts::METABALL_TAG); }

    Engine eng;
    GameObject* camera = nullptr;
};

}  // namespace cheesepot::obstacles_test
