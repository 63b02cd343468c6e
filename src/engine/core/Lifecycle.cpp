/*
 * Turns changes of active flags, enabled flags and scene membership into Awake, OnEnable,
 * OnDisable and OnDestroy calls. Activation flows from a parent to its children through
 * RefreshActive, and each component passes through SetComponentLive, which lets a hook run only on
 * a real change. Awake always comes before the first OnEnable, and at most once.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

void Lifecycle::AwakeIfNeeded(Component& c) {
    if (c.m_awoken || c.m_destroyed) return;
    c.m_awoken = true;
    c.Awake();
}

// The flag is stored before the hook runs, so a nested call asking for the same state returns at
// once instead of running the hook again.
void Lifecycle::SetComponentLive(Component& c, bool live) {
    if (c.m_live == live || c.m_destroyed) return;
    c.m_live = live;
    auto* behaviour = dynamic_cast<Behaviour*>(&c);
    if (live) {
        c.OnEnable();
        // OnEnable may have switched the component off again, so m_live is read once more before
        // Start is scheduled.
        if (behaviour && !behaviour->m_started && c.m_live) Engine::Current().ScheduleStart(*behaviour);
    } else {
        c.OnDisable();
    }
}

void Lifecycle::Attached(GameObject& object, Component& c) {
    // Components of templates and inactive objects get no hooks here; RefreshActive wakes them
    // once the object becomes active.
    if (!object.m_scene || !object.m_activeInHierarchy) return;
    AwakeIfNeeded(c);
    // Awake may have deactivated the object or destroyed the component, which nulls m_gameObject,
    // so both are checked again.
    if (c.m_enabled && object.m_activeInHierarchy && c.m_gameObject) SetComponentLive(c, true);
}

void Lifecycle::RefreshActive(GameObject& object) {
    if (!object.m_scene || object.m_destroyed) return;
    Transform* parent = object.m_transform.Parent();
    bool active = object.m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy);
    // An unchanged result ends the walk: with an inactive parent, turning m_activeSelf on still
    // gives false, and the children need no visit.
    if (active == object.m_activeInHierarchy) return;
    object.m_activeInHierarchy = active;
    if (active) {
        for (size_t i = 0; i < object.m_components.size(); ++i) {
            auto component = object.m_components[i];  // a hook may add components
            if (!object.m_activeInHierarchy) return;
            AwakeIfNeeded(*component);
            if (component->m_enabled && object.m_activeInHierarchy) SetComponentLive(*component, true);
        }
    } else {
        for (size_t i = 0; i < object.m_components.size(); ++i) {
            auto component = object.m_components[i];
            SetComponentLive(*component, false);
            // Deactivating the object stops routines even for disabled behaviours; EnabledChanged
            // alone does not stop them.
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) Engine::Current().Routines().StopAll(b);
        }
    }
    for (auto* child : object.m_transform.Children()) RefreshActive(child->gameObject());
}

void Lifecycle::EnabledChanged(Component& c) {
    GameObject* object = c.m_gameObject;
    if (!object || !object->m_scene) return;
    if (c.m_enabled && object->m_activeInHierarchy) {
        AwakeIfNeeded(c);
        SetComponentLive(c, true);
    } else {
        SetComponentLive(c, false);
    }
}

void Lifecycle::EnterScene(GameObject& root, Scene& scene) {
    // Mark the whole subtree as belonging to the scene first, so hooks see a consistent tree.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_scene = &scene;
        // Starting from false makes RefreshActive see a change, without which no hooks would run
        // for active objects.
        o->m_activeInHierarchy = false;
        for (auto* child : o->m_transform.Children()) stack.push_back(&child->gameObject());
    }
    RefreshActive(root);
}

void Lifecycle::MoveToScene(GameObject& root, Scene& scene) {
    root.m_scene = &scene;
    for (auto* child : root.m_transform.Children()) MoveToScene(child->gameObject(), scene);
}

void Lifecycle::DestroyComponent(Component& c) {
    if (c.m_destroyed) return;
    SetComponentLive(c, false);
    // Components may be destroyed when no engine exists; the routine and registration steps are
    // then skipped.
    Engine* engine = Engine::CurrentOrNull();
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && engine) {
        engine->Routines().StopAll(b);
        engine->Unregister(*b);
    }
    // A component that never woke gets no OnDestroy. The object pointer is cleared only
    // afterwards, so the hook can still reach its object.
    if (c.m_awoken) c.OnDestroy();
    c.m_destroyed = true;
    c.m_gameObject = nullptr;
}

void Lifecycle::DestroyTree(GameObject& root) {
    if (root.m_destroyed) return;
    // OnDisable over the whole subtree first, then OnDestroy, children before parents.
    if (root.m_scene && root.m_activeInHierarchy) {
        // Clearing the own flag forces an inactive result whatever the parent's state.
        root.m_activeSelf = false;
        RefreshActive(root);
    }
    for (auto* child : root.m_transform.Children()) DestroyTree(child->gameObject());
    for (size_t i = 0; i < root.m_components.size(); ++i) {
        auto component = root.m_components[i];
        DestroyComponent(*component);
    }
    root.m_destroyed = true;
    root.m_scene = nullptr;
    root.m_activeInHierarchy = false;
}

}  // namespace engine
