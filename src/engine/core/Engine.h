#pragma once
// The engine: the frame loop, the clocks, the loaded scene and the objects that survive loads.
// One engine exists at a time; Engine::Current() reaches it.
//
// One frame, in order:
//   1. posted main-thread work            5. frame ticks (Update), then routines due
//   2. Start of behaviours not started    6. late ticks (LateUpdate), systems' AfterLateUpdate
//   3. fixed steps (physics) from the     7. drawing (systems' Render)
//      accumulator of scaled time         8. end-of-frame routines, systems' EndOfFrame
//   4. systems' BeforeUpdate (input)      9. destroyed objects leave; a requested scene load
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Behaviour;

struct EngineOptions {
    std::shared_ptr<Clock> clock;  // a virtual clock when null
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load: done once the scene has been loaded.
struct AsyncLoad {
    bool isDone = false;
    float progress = 0;
};

struct TimeState {
    double time = 0;           // scaled game time since start
    float deltaTime = 0;       // scaled duration of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    double accumulator = 0;
    long long frameCount = 0;
    double startRealTime = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Scenes
    void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
    bool HasScene(const std::string& name) const;
    // Loads at the end of the current frame (at once when called outside a frame).
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene& ActiveScene() { return *m_activeScene; }
    Scene& PersistentScene() { return *m_persistentScene; }
    // The object (a root) stays when scenes are loaded.
    void DontDestroyOnLoad(GameObject& object);

    // Frames. With a virtual clock, Frame(dt) advances it by dt first.
    void Frame(float dt);
    void RunFrames(int count, float dt = 1.0f / 60.0f);
    // Runs frames of dt until the game time has advanced by seconds (or the predicate holds).
    void RunFor(double seconds, float dt = 1.0f / 60.0f, const std::function<bool()>& stop = {});
    bool InFrame() const { return m_inFrame; }
    // How fast a paced runner shows the frames (2: twice as many a second). The frames themselves
    // and their time step do not change, so the play is the same at any speed.
    void SetPlaybackSpeed(double speed) { m_playbackSpeed = speed > 0 ? speed : 1; }
    double PlaybackSpeed() const { return m_playbackSpeed; }

    // Time and clocks
    TimeState& Time() { return m_time; }
    Clock& GetClock() { return *m_clock; }
    VirtualClock* GetVirtualClock() { return m_virtualClock; }
    double RealtimeSinceStartup() const { return m_clock->Now() - m_time.startRealTime; }

    RoutineScheduler& Routines() { return m_routines; }

    // Destroy at the end of the frame, or after delay seconds of game time.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    // Destroy now: hooks run at once; memory is released at the end of the frame.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Objects of the active scene and of the survive-load set.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    // First / all enabled components of type T (a class or an interface) on active objects.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachLiveObject([&](GameObject& o) {
            for (auto& c : o.Components())
                if (auto* t = ComponentAs<T>(c.get()); t && c->IsActiveAndEnabled()) {
                    found = t;
                    return false;
                }
            return true;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachLiveObject([&](GameObject& o) {
            for (auto& c : o.Components())
                if (auto* t = ComponentAs<T>(c.get()); t && c->IsActiveAndEnabled()) found.push_back(t);
            return true;
        });
        return found;
    }

    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }

    // Called by the lifecycle rules.
    void ScheduleStart(Behaviour& behaviour);
    void Unregister(Behaviour& behaviour);
    void Bury(std::shared_ptr<GameObject> object) { m_graveyard.push_back(std::move(object)); }
    void Bury(std::shared_ptr<Component> component) { m_buriedComponents.push_back(std::move(component)); }
    size_t BehaviourCount() const { return m_updateList.size(); }

private:
    double m_playbackSpeed = 1;
    // Visits active objects of the active and persistent scenes until fn returns false.
    void ForEachLiveObject(const std::function<bool(GameObject&)>& fn) const;
    void RunStarts();
    void FixedSteps();
    void RunUpdates(float dt);
    void RunLateUpdates(float dt);
    void ForEachSystem(const std::function<void(SceneSystem&)>& fn);
    void ProcessDestroys();
    void ProcessSceneLoad();
    void DoLoad(const std::string& name, LoadSceneMode mode);
    void CompactUpdateList();

    EngineOptions m_options;
    std::shared_ptr<Clock> m_clock;
    VirtualClock* m_virtualClock = nullptr;
    TimeState m_time;

    std::map<std::string, std::function<void(Scene&)>> m_sceneBuilders;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_persistentScene;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncLoad> progress;
    };
    std::vector<PendingLoad> m_pendingLoads;

    std::vector<Behaviour*> m_pendingStart;
    std::vector<Behaviour*> m_updateList;
    bool m_updateListDirty = false;
    RoutineScheduler m_routines;

    struct PendingDestroy {
        std::weak_ptr<GameObject> object;
        double at;
    };
    std::vector<PendingDestroy> m_pendingDestroys;
    std::vector<std::weak_ptr<Component>> m_pendingComponentDestroys;
    std::vector<std::shared_ptr<GameObject>> m_graveyard;
    std::vector<std::shared_ptr<Component>> m_buriedComponents;

    bool m_inFrame = false;
    bool m_quitRequested = false;
};

// Shortcuts to the current engine.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, float eulerZ, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);

}  // namespace engine
