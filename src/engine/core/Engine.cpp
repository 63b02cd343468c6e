/*
 * Drives the game one frame at a time over two scenes, a list of started behaviours and queues of
 * starts, loads and destroys. Requests made during a frame mostly wait in a queue until Frame
 * reaches the step that handles it, so hooks can ask for changes while lists are being walked.
 * RunStarts puts behaviours into the update list, Unregister leaves a null in their place, and
 * CompactUpdateList closes the gaps at the end of the frame. The free functions at the bottom
 * forward to the current engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
    if (g_current) Log::Warning("A second engine replaces the current one");
    g_current = this;
    if (m_options.clock) {
        m_clock = m_options.clock;
        // Null for other kinds of clock. Frame moves the clock only when this is set, so a virtual
        // clock passed in by the caller is advanced as well.
        m_virtualClock = dynamic_cast<VirtualClock*>(m_clock.get());
    } else {
        auto virtualClock = std::make_shared<VirtualClock>();
        m_virtualClock = virtualClock.get();
        m_clock = virtualClock;
    }
    m_time.fixedDeltaTime = m_options.fixedDeltaTime;
    m_time.maximumDeltaTime = m_options.maximumDeltaTime;
    m_time.startRealTime = m_clock->Now();
    Random::InitState(m_options.seed);
    m_persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
    m_activeScene = std::make_unique<Scene>("Untitled");
}

Engine::~Engine() {
    // The scenes are torn down while this engine is still current and both scenes exist, so
    // destroy hooks can still reach them. The lists of raw pointers are emptied before the scenes
    // are freed.
    m_activeScene->DestroyAll();
    m_persistentScene->DestroyAll();
    m_routines.StopEverything();
    m_pendingStart.clear();
    m_updateList.clear();
    m_activeScene.reset();
    m_persistentScene.reset();
    m_graveyard.clear();
    m_buriedComponents.clear();
    // An engine that has been replaced leaves the pointer to its successor alone.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    ENGINE_ASSERT(g_current);  // CurrentOrNull where there may be none
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

// ---- scenes

void Engine::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
    m_sceneBuilders[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return m_sceneBuilders.count(name) > 0; }

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    // Between frames the scene is there when this returns. Inside a frame it has to wait, since a
    // single load would destroy the objects whose hooks are running.
    if (!m_inFrame) {
        DoLoad(name, mode);
        return;
    }
    m_pendingLoads.push_back({name, mode, nullptr});
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto progress = std::make_shared<AsyncLoad>();
    // Queued even between frames, so the load is done near the end of the next Frame.
    m_pendingLoads.push_back({name, mode, progress});
    return progress;
}

void Engine::DoLoad(const std::string& name, LoadSceneMode mode) {
    auto it = m_sceneBuilders.find(name);
    if (it == m_sceneBuilders.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded: no scene is registered under that name");
        return;
    }
    // The old scene is freed only after the new one is in place, so m_activeScene is valid while
    // that happens. An additive load skips this and builds into the scene already active.
    if (mode == LoadSceneMode::Single) {
        m_activeScene->DestroyAll();
        auto old = std::move(m_activeScene);
        m_activeScene = std::make_unique<Scene>(name);
        old.reset();
    }
    it->second(*m_activeScene);
}

void Engine::ProcessSceneLoad() {
    if (m_pendingLoads.empty()) return;
    // The queue is taken out first: a builder that loads another scene adds to the fresh queue,
    // which is handled in the next frame.
    auto loads = std::move(m_pendingLoads);
    m_pendingLoads.clear();
    // Of several single loads in one frame, the last one wins.
    for (auto& load : loads) {
        DoLoad(load.name, load.mode);
        if (load.progress) {
            load.progress->isDone = true;
            load.progress->progress = 1;
        }
    }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.IsDestroyed() || !object.scene() || object.scene() == m_persistentScene.get()) return;
    // Only roots can change scene, so a child takes its whole tree along, from the topmost
    // ancestor down.
    Transform* root = &object.transform();
    while (root->Parent()) root = root->Parent();
    GameObject& top = root->gameObject();
    // This pointer owns the tree between leaving one scene and joining the other.
    auto shared = top.scene()->TakeRoot(&top);
    ENGINE_ASSERT(shared);  // a top object is a root of its scene
    if (!shared) return;
    m_persistentScene->AddRoot(shared);
    Lifecycle::MoveToScene(top, *m_persistentScene);
}

// ---- frames

void Engine::Frame(float dt) {
    ENGINE_ASSERT(!m_inFrame);  // a frame never runs inside another
    if (m_inFrame) return;
    m_inFrame = true;
    // The clock moves by the full dt, but game time by the limited and scaled one. With dt 0.5, a
    // maximum of 0.1 and a time scale of 0.5, the clock gains 0.5 and game time 0.05.
    if (m_virtualClock) m_virtualClock->Advance(dt);
    m_time.unscaledDeltaTime = std::min(std::max(dt, 0.0f), m_time.maximumDeltaTime);
    m_time.deltaTime = m_time.unscaledDeltaTime * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    const long long frame = m_time.frameCount;

    // Starts come before the fixed steps and updates, so a behaviour has had its Start before any
    // of its per-frame hooks run.
    MainThreadQueue::Drain();
    RunStarts();
    FixedSteps();
    ForEachSystem([&](SceneSystem& s) { s.BeforeUpdate(m_time.deltaTime); });
    RunUpdates(m_time.deltaTime);
    m_routines.ResumeAfterTicks(frame, m_time.time, RealtimeSinceStartup());
    RunLateUpdates(m_time.deltaTime);
    ForEachSystem([&](SceneSystem& s) { s.AfterLateUpdate(m_time.deltaTime); });
    ForEachSystem([&](SceneSystem& s) { s.Render(); });
    m_routines.ResumeAtEndOfFrame(frame);
    ForEachSystem([&](SceneSystem& s) { s.EndOfFrame(); });
    // Objects are destroyed before scenes are loaded, and the update list is compacted after both
    // because both can leave gaps in it. The graveyards are emptied last, when no hook of this
    // frame is still running.
    ProcessDestroys();
    ProcessSceneLoad();
    CompactUpdateList();
    m_graveyard.clear();
    m_buriedComponents.clear();
    ++m_time.frameCount;
    m_inFrame = false;
}

void Engine::RunFrames(int count, float dt) {
    for (int i = 0; i < count && !m_quitRequested; ++i) Frame(dt);
}

void Engine::RunFor(double seconds, float dt, const std::function<bool()>& stop) {
    double end = m_time.time + seconds;
    // A paused game (time scale 0) still ends by the frame budget.
    long long maxFrames = static_cast<long long>(seconds / std::max(dt, 1e-4f)) * 4 + 10;
    // The frame budget is four times what normal speed needs, plus 10: 2 seconds at a dt of 0.5
    // allow 4 * 4 + 10 = 26 frames. The 1e-9 keeps rounding in the summed time from adding an
    // extra frame.
    for (long long i = 0; i < maxFrames && m_time.time < end - 1e-9 && !m_quitRequested; ++i) {
        // Asked before each frame, so a condition that already holds runs none.
        if (stop && stop()) return;
        Frame(dt);
    }
}

void Engine::ForEachSystem(const std::function<void(SceneSystem&)>& fn) {
    for (Scene* scene : {m_persistentScene.get(), m_activeScene.get()}) {
        // Systems are only ever added: one that a system creates joins from the next call on.
        const size_t count = scene->Systems().size();
        // Indexing stays valid if fn adds a system and the vector reallocates.
        for (size_t i = 0; i < count; ++i) fn(*scene->Systems()[i]);
    }
}

void Engine::ScheduleStart(Behaviour& behaviour) { m_pendingStart.push_back(&behaviour); }

void Engine::Unregister(Behaviour& behaviour) {
    for (auto& p : m_pendingStart)
        if (p == &behaviour) p = nullptr;
    if (behaviour.m_registryIndex >= 0) {
        // The slot is cleared, not erased: the update loops go by index, and a shift would make
        // them skip a behaviour.
        m_updateList[behaviour.m_registryIndex] = nullptr;
        behaviour.m_registryIndex = -1;
        m_updateListDirty = true;
    }
}

void Engine::RunStarts() {
    // Behaviours scheduled by a Start hook land in the emptied list and wait for the next frame.
    auto batch = std::move(m_pendingStart);
    m_pendingStart.clear();
    for (Behaviour* b : batch) {
        // An inactive behaviour drops out of the queue unstarted and has to be scheduled again to
        // get its Start.
        if (!b || b->m_started || !b->IsActiveAndEnabled()) continue;
        // The flag and the index are set before the hook runs, so a Start that gets its own
        // behaviour unregistered clears the right slot.
        b->m_started = true;
        b->m_registryIndex = static_cast<int>(m_updateList.size());
        m_updateList.push_back(b);
        b->Start();
    }
}

void Engine::FixedSteps() {
    m_time.accumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    // Time left over carries into the next frame: with a step of 0.02, a delta of 0.05 runs two
    // steps and keeps 0.01. The tolerance lets a step run when rounding leaves the sum a hair
    // short.
    while (m_time.accumulator >= step - 1e-9) {
        m_time.accumulator -= step;
        const size_t n = m_updateList.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = m_updateList[i];
            if (b && b->m_live) b->FixedUpdate(static_cast<float>(step));
        }
        ForEachSystem([&](SceneSystem& s) { s.FixedStep(static_cast<float>(step)); });
        m_time.fixedTime += step;
    }
}

void Engine::RunUpdates(float dt) {
    const size_t n = m_updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = m_updateList[i];
        // Tested at each behaviour's turn, because an earlier hook in this loop may have disabled
        // or unregistered it.
        if (b && b->m_live) b->Update(dt);
    }
}

void Engine::RunLateUpdates(float dt) {
    const size_t n = m_updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = m_updateList[i];
        if (b && b->m_live) b->LateUpdate(dt);
    }
}

void Engine::CompactUpdateList() {
    if (!m_updateListDirty) return;
    std::erase(m_updateList, nullptr);
    // Unregister finds slots through these indices, so they must follow the move: once slot 1 of
    // three is dropped, the behaviour from slot 2 gets index 1.
    for (size_t i = 0; i < m_updateList.size(); ++i) m_updateList[i]->m_registryIndex = static_cast<int>(i);
    m_updateListDirty = false;
}

// ---- destruction

void Engine::Destroy(GameObject& object, float delay) {
    if (object.IsDestroyed() || object.m_pendingDestroy) return;
    if (object.IsTemplate()) return;  // templates belong to whoever made them
    // A delayed destroy leaves the flag unset, so a later call without delay can still overtake
    // it. The delayed entry is then skipped in ProcessDestroys.
    if (delay <= 0) object.m_pendingDestroy = true;
    // Due in game time, so the delay stands still while the time scale is 0. The weak pointer does
    // not keep the object alive.
    m_pendingDestroys.push_back({object.weak_from_this(), m_time.time + std::max(delay, 0.0f)});
}

void Engine::Destroy(Component& component) { m_pendingComponentDestroys.push_back(component.weak_from_this()); }

void Engine::DestroyImmediate(GameObject& object) {
    if (object.IsDestroyed()) return;
    Scene* scene = object.scene();
    Transform* parent = object.transform().Parent();
    // Taking the object out of its parent or scene can drop the last other owner, so this
    // reference keeps it valid until the end of the function.
    std::shared_ptr<GameObject> keep = object.shared_from_this();
    Lifecycle::DestroyTree(object);
    if (parent) {
        auto& list = parent->m_children;
        std::erase_if(list, [&](auto& c) { return c.get() == &object; });
        object.transform().m_parent = nullptr;
    } else if (scene) {
        scene->TakeRoot(&object);
    }
    Bury(std::move(keep));
}

void Engine::DestroyImmediate(Component& component) {
    GameObject* owner = component.gameObject();
    auto keep = component.shared_from_this();
    Lifecycle::DestroyComponent(component);
    if (owner && std::erase_if(owner->m_components, [&](auto& c) { return c.get() == &component; }))
        owner->ComponentsChanged();
    Bury(std::move(keep));
}

void Engine::ProcessDestroys() {
    // Component requests go first, each list being moved out so that hooks can add to the queue
    // during the loop.
    auto components = std::move(m_pendingComponentDestroys);
    m_pendingComponentDestroys.clear();
    for (auto& weak : components)
        if (auto c = weak.lock(); c && !c->IsDestroyed()) DestroyImmediate(*c);

    std::vector<PendingDestroy> later;
    auto due = std::move(m_pendingDestroys);
    m_pendingDestroys.clear();
    for (auto& d : due) {
        auto object = d.object.lock();
        if (!object || object->IsDestroyed()) continue;
        if (d.at <= m_time.time + 1e-9) {
            DestroyImmediate(*object);
        } else {
            later.push_back(d);
        }
    }
    // Destroys requested by OnDestroy hooks run in the next frame.
    for (auto& d : m_pendingDestroys) later.push_back(d);
    m_pendingDestroys = std::move(later);
}

// ---- finding

void Engine::ForEachLiveObject(const std::function<bool(GameObject&)>& fn) const {
    bool go = true;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        // An inactive object hides its whole subtree. Once fn has returned false, the visits still
        // to come end here.
        if (!go || o.IsDestroyed() || !o.ActiveInHierarchy()) return;
        if (!fn(o)) {
            go = false;
            return;
        }
        // Parents are visited before their children. The loop runs over the child list itself, so
        // fn must not add or remove objects.
        for (auto& child : o.transform().m_children) visit(*child);
    };
    for (Scene* scene : {m_activeScene.get(), m_persistentScene.get()})
        for (auto& root : scene->m_roots) visit(*root);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        // Returning false stops the walk, so the first match wins, with the active scene searched
        // before the persistent one.
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachLiveObject([&](GameObject& o) {
        if (o.CompareTag(tag)) found.push_back(&o);
        return true;
    });
    return found;
}

GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject& o) {
        if (o.Name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// ---- shortcuts

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Engine::Current().ActiveScene().CreateGameObject(std::move(name), parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // The copy goes into its parent's scene, so a child of a persistent object becomes persistent
    // too; without a parent in a scene it goes into the active one.
    Scene* scene = parent && parent->gameObject().scene() ? parent->gameObject().scene() : &Engine::Current().ActiveScene();
    return scene->Instantiate(original, parent);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, float eulerZ, Transform* parent) {
    Scene* scene = parent && parent->gameObject().scene() ? parent->gameObject().scene() : &Engine::Current().ActiveScene();
    return scene->Instantiate(original, position, eulerZ, parent);
}

void Destroy(GameObject* object, float delay) {
    // Null is ignored, and then no engine is needed either.
    if (object) Engine::Current().Destroy(*object, delay);
}

void Destroy(Component* component) {
    if (component) Engine::Current().Destroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (object) Engine::Current().DestroyImmediate(*object);
}

}  // namespace engine
