#pragma once
// Shared set-up for the cheese, drop and spawner tests: a real engine on a virtual clock, frames
// of 1/64 s (exact in binary, so timed waits land on whole frames), the silent audio back end, and templates for drops, spawners, cutters and cheese containers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "services/SoundManager.h"
#include "objects/CheeseController.h"
#include "objects/CheeseCutterController.h"
#include "objects/Liquon_Spawner.h"
#include "objects/MetaballParticleClass.h"
#include "stagedata/Consts.h"

namespace melt_test {

using namespace cheesepot;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float DT = 1.0f / 64;
constexpr float DROP_RADIUS = 0.1f;  // local; 0.045 world units at the spawners' size
// The view point (0, 1.1) of the default view (half height 5, centred on the origin).
constexpr float ABOVE_VIEW_Y = 6.0f;

// A quiet log from before the engine is made.
struct QuietLog {
    QuietLog() { engine::Log::SetEcho(false); }
};

class MeltTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(DT);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / DT + 0.5)); }

    // A drop as the spawners expect it.
    static std::shared_ptr<GameObject> DropTemplate() {
        auto drop = GameObject::CreateTemplate("Drop");
        drop->SetTag(std::string(Consts::METABALL_TAG));
        drop->SetLayer(engine::LIQUID_LAYER);
        drop->AddComponent<engine::Rigidbody2D>();
        drop->AddComponent<engine::CircleCollider2D>()->radius = DROP_RADIUS;
        drop->AddComponent<engine::TrailRenderer>();
        drop->AddComponent<MetaballParticleClass>();
        return drop;
    }
    static std::shared_ptr<GameObject> SpawnerTemplate(int limit = 10, float delay = 1.0f / 16) {
        auto spawner = GameObject::CreateTemplate("Spawner");
        auto* s = spawner->AddComponent<Liquon_Spawner>();
        s->WaterDropObject = DropTemplate();
        s->WaterDropsObjectsLimit = limit;
        s->DelayBetweenParticles = delay;
        s->WaterMaterial = std::make_shared<engine::Material>();
        return spawner;
    }
    static std::shared_ptr<GameObject> CutterTemplate() {
        auto cutter = GameObject::CreateTemplate("CheeseCutter");
        cutter->AddComponent<CheeseCutterController>()->fireBladeTemplate = GameObject::CreateTemplate("FireBlade");
        return cutter;
    }

    // A container at position whose "Cheese" child is a block of the given outline: held
    // (kinematic) or falling, or without a body at all.
    enum class Block { Held, Falling, NoBody };
    CheeseController* Container(const std::vector<Vec2>& outline, Block kind = Block::Held, Vec3 position = {}) {
        GameObject* container = engine::CreateGameObject("CheeseContainer");
        container->transform().SetLocalPosition(position);
        container->SetTag(std::string(Consts::CHEESE_CONTAINER_TAG));
        auto* cheese = container->AddComponent<CheeseController>();
        cheese->spawnerTemplate = SpawnerTemplate(100, 0.05f);
        cheese->cheeseCutterTemplate = CutterTemplate();

        GameObject* block = engine::CreateGameObject("Cheese", &container->transform());
        block->SetTag(std::string(Consts::CHEESE_TAG));
        if (kind != Block::NoBody)
            block->AddComponent<engine::Rigidbody2D>()->bodyType =
                kind == Block::Held ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic;
        block->AddComponent<engine::PolygonCollider2D>()->SetPath(outline);
        block->AddComponent<engine::MeshRenderer>()->SetPolygon(outline);
        block->AddComponent<engine::Sliceable>()->SetOutline(outline);
        return cheese;
    }
    static std::vector<Vec2> Box(float width, float height) {
        return {{-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2}, {-width / 2, height / 2}};
    }
    static std::vector<GameObject*> Pieces(CheeseController& cheese) {
        std::vector<GameObject*> pieces;
        for (auto* child : cheese.transform().Children())
            if (!child->gameObject().IsDestroyed() && child->gameObject().Name() == "Cheese")
                pieces.push_back(&child->gameObject());
        return pieces;
    }
    static GameObject* CheeseBlock(CheeseController& cheese) { return &cheese.transform().Find("Cheese")->gameObject(); }
    static std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> found;
        engine::Engine::Current().ActiveScene().ForEachObject([&](GameObject& o) {
            if (!o.IsDestroyed() && o.Name() == name) found.push_back(&o);
        });
        return found;
    }

    // A sound manager whose cut and burner slots hold named clips, on the silent back end.
    SoundManager* Sounds() {
        GameObject* object = engine::CreateGameObject("SoundManager");
        auto* manager = object->AddComponent<SoundManager>();
        auto* source = object->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        manager->sfxSource = source;
        manager->cheeseCut->clip = engine::AudioClip::Silence("cut", 0.5);
        manager->burnerStart->clip = engine::AudioClip::Silence("burner", 0.5);
        return manager;
    }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& s : silent.History()) n += s.clip == clip;
        return n;
    }

    QuietLog m_quiet;
    engine::Engine engine;
    engine::SilentAudioBackend& silent = engine::Audio::UseSilent();
};

}  // namespace melt_test
