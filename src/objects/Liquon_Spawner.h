#pragma once
// The drop spawner: keeps a pool of drop objects under a root object "_metaBalls" of its own
// (so drops outlive the spawner) and releases them one by one from its position, each with a
// velocity, a size, a life time and the liquid's colours. The pool is filled once at set-up
// (and topped up by Restore); releasing only moves, switches on and pushes existing drops. While
// the physics world stands still the releases wait.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/LiquidEffect.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace cheesepot {

class MetaballParticleClass;

// A small release queued for later.
struct microSpawn {
    engine::Vec3 pos;
    int amount = 0;
    engine::Vec2 initVel;
};

struct Liquon_SpawnerSettings {
    // One drop: tagged "Metaball_liquid", with a physics body, a collider, a trail renderer and
    // MetaballParticleClass.
    Template WaterDropObject;
    int WaterDropsObjectsLimit = 100;
    float size = 0.45f;
    float LifeTime = 5;
    float DelayBetweenParticles = 0.05f;
    // Carries the liquid's colours as "_Color" and "_StrokeColor".
    std::shared_ptr<engine::Material> WaterMaterial;
    engine::Color FillColor = engine::MetaballCameraEffect::DefaultFill();
    engine::Color StrokeColor = engine::MetaballCameraEffect::DefaultStroke();
    engine::Vec2 initSpeed{1, -1.8f};
    bool FixedTrailRendererWidth = false;
    float TrailRendererWidth = 0.05f;
    // At each release, apply initSpeed, size and the colours again.
    bool DynamicChanges = true;
};

class Liquon_Spawner : public engine::BehaviourOf<Liquon_Spawner, Liquon_SpawnerSettings> {
public:
    static constexpr const char* DROPS_ROOT_NAME = "_metaBalls";
    static constexpr size_t MICRO_SPAWNS_RESERVED = 5;

    // The first spawner that woke while no other live spawner was registered.
    static inline Liquon_Spawner* instance = nullptr;

    // The pool, as the drops' behaviours; the first entry is the model the others are copied
    // from. A drop whose object was removed from the scene stays in the list and is passed over.
    std::vector<std::shared_ptr<MetaballParticleClass>> WaterDropsObjects;
    // Count used by Spawn() and SpawnAll: the pool size after set-up or Restore.
    int DefaultCount = 0;
    std::vector<microSpawn> microSpawns;

    void Spawn();
    void Spawn(int count);
    void Spawn(int count, engine::Vec3 pos);
    void Spawn(int count, engine::Vec3 pos, engine::Vec2 InitVelocity, float delay);
    void SpawnAll(bool waitBetweenDropSpawn);
    void addMicroSpawn(engine::Vec3 pos, int amount, engine::Vec2 initVel);
    void RunMicroSpawn(engine::Vec3 pos, int amount, engine::Vec2 initVel);
    // Takes every drop out of play, tops the pool up to the limit, stops the release routines
    // and resets initSpeed to (0, -2).
    void Restore();
    void SetWaterColor(engine::Color fill, engine::Color stroke);

    // Keep releasing: a release routine does not stop after its count, and a loop sweeps the
    // pool again and again.
    bool Dynamic() const { return _dynamic; }
    void SetDynamic(bool value) { _dynamic = value; }
    int AllBallsCount() const { return m_allBallsCount; }
    bool IsWaterInScene() const { return m_isWaterInScene; }
    bool Initialized() const { return _initialized; }
    // A release routine is running (or waiting to begin).
    bool IsReleasing() const { return m_runningReleases > 0; }
    engine::GameObject* DropsRoot() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();
    void FitPoolToLimit();
    void RunQueuedMicroSpawns();
    engine::Routine loop(engine::Vec2 initVel, int count, float delay, bool waitBetweenDropSpawn);
    engine::Routine SpawnAllParticles(engine::Vec2 initVel, int count, float delay, bool waitBetweenDropSpawn);
    // Both release routines; a loop repeats its sweeps while Dynamic holds.
    engine::Routine Release(engine::Vec2 initVel, int count, float delay, bool waitBetweenDropSpawn, bool repeat);
    void ReleaseDrop(MetaballParticleClass& drop, engine::Vec2 velocity);
    // Whether the physics world is held (it does not simulate by itself).
    bool WorldStandsStill() const;

    bool _dynamic = true;
    bool _breakLoop = false;
    bool _initialized = false;
    bool m_isWaterInScene = false;
    int m_allBallsCount = 0;
    // Bumped by Restore: a release routine stops once it sees a newer value than it began with,
    // even when another routine has begun since and cleared _breakLoop.
    unsigned m_restoreCount = 0;
    int m_runningReleases = 0;
    std::weak_ptr<engine::GameObject> _parent;
};

}  // namespace cheesepot
