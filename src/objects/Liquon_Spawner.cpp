/*
 * Builds a pool of drops once and reuses it from release to release. Initialize makes the first
 * drop from the template and FitPoolToLimit copies it up to the limit, all out of play. The Spawn
 * calls start coroutines that end up in Release, which walks the pool, puts each inactive drop at
 * the spawner and sets it moving, so a drop that has gone inactive is used again on a later walk.
 * Restore ends releases under way through _breakLoop and m_restoreCount, which Release checks as
 * it goes, and puts the drops out of play.
 */
#include "objects/Liquon_Spawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/TrailRenderer.h"
#include "objects/MetaballParticleClass.h"

namespace cheesepot {

namespace {
constexpr engine::Vec2 RESTORED_INIT_SPEED{0, -2};

// Counts a routine as running for as long as its frame lives (it ends, or is stopped).
struct RunningCount {
    explicit RunningCount(int& count) : m_count(count) { ++m_count; }
    ~RunningCount() { --m_count; }
    RunningCount(const RunningCount&) = delete;
    RunningCount& operator=(const RunningCount&) = delete;

private:
    int& m_count;
};
}  // namespace

void Liquon_Spawner::Awake() {
    // The first spawner awake keeps instance until it is destroyed; later ones do not take it
    // over.
    if (!instance) instance = this;
    microSpawns.reserve(MICRO_SPAWNS_RESERVED);
}

void Liquon_Spawner::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Liquon_Spawner::Start() { Initialize(); }

engine::GameObject* Liquon_Spawner::DropsRoot() const { return _parent.lock().get(); }

void Liquon_Spawner::Initialize() {
    // Leaves _initialized false when there is no scene yet, so a later call from Release or
    // Restore tries again.
    if (_initialized || !gameObject() || !gameObject()->scene()) return;
    engine::Scene& scene = *gameObject()->scene();
    engine::GameObject* root = scene.CreateGameObject(DROPS_ROOT_NAME);
    _parent = root->Handle();

    if (!WaterDropObject) {
        engine::Log::Error("Drop spawner '" + gameObject()->Name() + "' has no drop template; it releases nothing");
    } else {
        const engine::Vec3 at = transform().Position();
        const engine::Vec3 scale{size, size, 1};
        // Configured before it wakes, so a drop out of play never builds its body.
        engine::GameObject* first =
            scene.Instantiate(*WaterDropObject, at, 0, &root->transform(), [&](engine::GameObject& drop) {
                drop.transform().SetLocalScale(scale);
                if (auto* particle = drop.GetComponent<MetaballParticleClass>()) particle->SetActive(false);
                if (FixedTrailRendererWidth)
                    if (auto* trail = drop.GetComponent<engine::TrailRenderer>())
                        trail->startWidth = trail->endWidth = TrailRendererWidth;
            });
        if (auto* particle = first->GetComponent<MetaballParticleClass>()) {
            WaterDropsObjects.push_back(
                std::static_pointer_cast<MetaballParticleClass>(particle->shared_from_this()));
            FitPoolToLimit();
        } else {
            engine::Log::Error("The drop template of spawner '" + gameObject()->Name() +
                               "' has no MetaballParticleClass; it releases nothing");
        }
        // Only after the pool is filled: the copies are made from this object while it is still
        // on.
        first->SetActive(false);
    }
    m_allBallsCount = DefaultCount = static_cast<int>(WaterDropsObjects.size());
    microSpawns.clear();
    _initialized = true;
}

void Liquon_Spawner::FitPoolToLimit() {
    // Clamped before the cast: a limit of -1 would become a huge size_t and the filling loop would
    // run on and on.
    const size_t limit = static_cast<size_t>(std::max(WaterDropsObjectsLimit, 0));
    if (WaterDropsObjects.size() > limit) {
        // The surplus drops stay in the scene; only the pool forgets them.
        WaterDropsObjects.resize(limit);
        return;
    }
    // An empty pool has no drop to copy, so it stays empty whatever the limit.
    if (WaterDropsObjects.size() == limit || WaterDropsObjects.empty()) return;
    engine::GameObject* model = WaterDropsObjects.front()->gameObject();
    engine::GameObject* root = DropsRoot();
    if (!model || !root || !gameObject() || !gameObject()->scene()) {
        engine::Log::Warning("Drop spawner '" + (gameObject() ? gameObject()->Name() : std::string("?")) +
                             "' lost its model drop; the pool is not filled up");
        return;
    }
    engine::Scene& scene = *gameObject()->scene();
    const engine::Vec3 at = transform().Position();
    const engine::Vec3 scale{size, size, 1};
    const int layer = model->Layer();
    WaterDropsObjects.reserve(limit);
    while (WaterDropsObjects.size() < limit) {
        engine::GameObject* copy = scene.Instantiate(*model, at, 0, &root->transform(), [&](engine::GameObject& drop) {
            if (auto* particle = drop.GetComponent<MetaballParticleClass>()) particle->SetActive(false);
            drop.transform().SetLocalScale(scale);
            drop.SetLayer(layer);
        });
        auto* particle = copy->GetComponent<MetaballParticleClass>();
        WaterDropsObjects.push_back(std::static_pointer_cast<MetaballParticleClass>(particle->shared_from_this()));
    }
}

void Liquon_Spawner::Spawn() { Spawn(DefaultCount); }

void Liquon_Spawner::Spawn(int count) {
    // Queued micro spawns start with the next Spawn, ahead of its own release.
    RunQueuedMicroSpawns();
    if (DelayBetweenParticles == 0) {
        SpawnAll(true);
        return;
    }
    StartCoroutine(loop(initSpeed, count, 0, true));
}

void Liquon_Spawner::Spawn(int count, engine::Vec3 /*pos*/) {
    RunQueuedMicroSpawns();
    StartCoroutine(loop(initSpeed, count, 0, true));
}

void Liquon_Spawner::Spawn(int count, engine::Vec3 /*pos*/, engine::Vec2 InitVelocity, float delay) {
    RunQueuedMicroSpawns();
    StartCoroutine(loop(InitVelocity, count, delay, true));
}

void Liquon_Spawner::SpawnAll(bool waitBetweenDropSpawn) {
    StartCoroutine(SpawnAllParticles(initSpeed, DefaultCount, 0, waitBetweenDropSpawn));
}

void Liquon_Spawner::addMicroSpawn(engine::Vec3 pos, int amount, engine::Vec2 initVel) {
    microSpawns.push_back({pos, amount, initVel});
}

void Liquon_Spawner::RunMicroSpawn(engine::Vec3 pos, int amount, engine::Vec2 initVel) {
    addMicroSpawn(pos, amount, initVel);
    RunQueuedMicroSpawns();
}

void Liquon_Spawner::RunQueuedMicroSpawns() {
    if (microSpawns.empty()) return;
    for (const microSpawn& micro : microSpawns) {
        // With DynamicChanges on, Release would use initSpeed instead of the queued velocity. It
        // stays off for later releases too, until it is set again.
        DynamicChanges = false;
        StartCoroutine(loop(micro.initVel, micro.amount, 0, true));
    }
    // The list can be cleared at once: amount and velocity went into the coroutines by value.
    microSpawns.clear();
}

void Liquon_Spawner::Restore() {
    // A Restore that comes before Start still needs the pool and its root.
    Initialize();
    m_isWaterInScene = false;
    _breakLoop = true;
    // A release begun after this clears _breakLoop again; a routine still suspended in mid-release
    // then sees that the count has changed and ends.
    ++m_restoreCount;
    microSpawns.clear();
    // Out of play first, so the copies made to fill the pool take over no weld of the model.
    for (auto& drop : WaterDropsObjects) {
        // Destroyed drops keep their places in the pool and count towards its size; Release passes
        // over them.
        if (drop->IsDestroyed()) continue;
        if (drop->Active()) drop->SetActive(false);
        drop->witinTarget = false;
    }
    FitPoolToLimit();
    m_allBallsCount = static_cast<int>(WaterDropsObjects.size());
    transform().SetLocalEulerZ(0);
    initSpeed = RESTORED_INIT_SPEED;
    DefaultCount = m_allBallsCount;
}

void Liquon_Spawner::SetWaterColor(engine::Color fill, engine::Color stroke) {
    if (!WaterMaterial) return;
    WaterMaterial->SetColor(engine::Material::COLOR, fill);
    WaterMaterial->SetColor(engine::Material::STROKE_COLOR, stroke);
}

engine::Routine Liquon_Spawner::loop(engine::Vec2 initVel, int count, float delay, bool waitBetweenDropSpawn) {
    return Release(initVel, count, delay, waitBetweenDropSpawn, true);
}

engine::Routine Liquon_Spawner::SpawnAllParticles(engine::Vec2 initVel, int count, float delay,
                                                 bool waitBetweenDropSpawn) {
    return Release(initVel, count, delay, waitBetweenDropSpawn, false);
}

bool Liquon_Spawner::WorldStandsStill() const {
    return engine::PhysicsWorld::StandsStill(*this);
}

void Liquon_Spawner::ReleaseDrop(MetaballParticleClass& drop, engine::Vec2 velocity) {
    // Handed over at each release, so a reused drop gets the spawner's present LifeTime.
    drop.LifeTime = LifeTime;
    engine::GameObject& object = *drop.gameObject();
    object.transform().SetPosition(transform().Position());
    // Sized before it is switched on, so its collider is built once at that size.
    if (DynamicChanges) object.transform().SetLocalScale({size, size, 1});
    drop.SetActive(true);
    drop.witinTarget = false;
    if (DynamicChanges) SetWaterColor(FillColor, StrokeColor);
    // Looked up after the switch-on, since a drop out of play may have no body yet.
    engine::Rigidbody2D* body = drop.Body() ? drop.Body() : object.GetComponent<engine::Rigidbody2D>();
    if (body) body->SetVelocity(velocity);
}

engine::Routine Liquon_Spawner::Release(engine::Vec2 v, int count, float delay, bool waitBetweenDropSpawn,
                                       bool repeat) {
    const RunningCount running(m_runningReleases);
    // Always waits (at least to the next frame), so a spawner made in this frame is set up first.
    co_await engine::WaitForSeconds(delay);
    Initialize();
    _breakLoop = false;
    m_isWaterInScene = true;
    const unsigned restoreCount = m_restoreCount;
    int released = 0;
    for (;;) {
        for (size_t i = 0; i < WaterDropsObjects.size(); ++i) {
            if (_breakLoop || restoreCount != m_restoreCount) co_return;
            MetaballParticleClass* drop = WaterDropsObjects[i].get();
            if (drop->IsDestroyed() || drop->Active()) continue;
            // A drop let go into a world that stands still would hang at the spawner, and every
            // later one on it; they wait until the world moves.
            while (WorldStandsStill()) {
                co_await engine::NextFrame();
                // Checked before drop is used again: Restore may have shrunk the pool and let go
                // of the drop behind this bare pointer.
                if (_breakLoop || restoreCount != m_restoreCount) co_return;
            }
            // Another release waiting on the same drop may have let it go first.
            if (drop->IsDestroyed() || drop->Active()) continue;
            // A zero velocity stands for initSpeed, and v keeps that value for the rest of this
            // routine.
            if (v == engine::Vec2{}) v = initSpeed;
            // Read for each drop, so a change of initSpeed shows in the next one.
            if (DynamicChanges) v = initSpeed;
            ReleaseDrop(*drop, v);
            if (count >= 0) {
                ++released;
                // Tested after the drop, so a count of 0 still lets one go. While _dynamic is on,
                // reaching the count ends nothing; once it is off, the routine ends with the next
                // drop.
                if (released >= count && !_dynamic) co_return;
            }
            if (waitBetweenDropSpawn) co_await engine::WaitForSeconds(DelayBetweenParticles);
        }
        // Without this wait, a repeating pass that finds every drop in play would spin forever
        // inside one frame.
        co_await engine::WaitForEndOfFrame();
        // Without _dynamic there is one pass: a count of 5 with 3 drops in the pool lets at most 3
        // go.
        if (!repeat || !_dynamic || _breakLoop || restoreCount != m_restoreCount) co_return;
    }
}

}  // namespace cheesepot
