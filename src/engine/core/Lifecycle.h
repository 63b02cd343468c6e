#pragma once
// The rules that call the component hooks: activation, enabling, destruction.

namespace engine {

class Component;
class GameObject;
class Scene;

class Lifecycle {
public:
    // A component just attached to a live object.
    static void Attached(GameObject& object, Component& component);
    // Recomputes active-in-hierarchy below object and runs Awake/OnEnable/OnDisable as needed.
    static void RefreshActive(GameObject& object);
    static void EnabledChanged(Component& component);
    // A subtree entered a scene (Instantiate or scene build).
    static void EnterScene(GameObject& root, Scene& scene);
    // A live subtree changes scenes (survive-load set); no hooks run.
    static void MoveToScene(GameObject& root, Scene& scene);
    // Runs OnDisable/OnDestroy over the subtree and marks everything destroyed.
    static void DestroyTree(GameObject& root);
    static void DestroyComponent(Component& component);

private:
    static void SetComponentLive(Component& component, bool live);
    static void AwakeIfNeeded(Component& component);
};

}  // namespace engine
