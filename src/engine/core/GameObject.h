#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// Objects live in a scene (owned by it, or by their parent) or are templates: detached
// prototypes that are never awoken and only serve to be instantiated.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A detached prototype object for Instantiate (not in any scene; its components never run).
    static std::shared_ptr<GameObject> CreateTemplate(std::string name);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // The scene the object lives in; null for templates and destroyed objects.
    Scene* scene() const { return m_scene; }
    bool IsTemplate() const { return m_scene == nullptr && !m_destroyed; }
    bool IsDestroyed() const { return m_destroyed; }
    // Destroyed, or due to be destroyed at the end of this frame.
    bool IsBeingDestroyed() const { return m_destroyed || m_pendingDestroy; }
    std::weak_ptr<GameObject> Handle() { return weak_from_this(); }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }
    void AttachComponent(std::shared_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : m_components)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed()) found.push_back(t);
        return found;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy && !IsTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : m_transform.Children())
            if (auto* t = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->Parent())
            if (auto* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }
    // Changes whenever a component is attached or removed; no two lists of components, of this
    // object or of any other, share a stamp.
    uint64_t ComponentsStamp() const { return m_componentsStamp; }
    // The stamp given last, to any object: while it stays the same, no object's components change.
    static uint64_t LatestComponentsStamp();
    std::shared_ptr<Component> SharedComponent(const Component* component) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Lifecycle;
    friend class Engine;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy && !IsTemplate()) return;
        for (auto* t : GetComponents<T>()) found.push_back(t);
        for (auto* child : m_transform.Children())
            child->gameObject().template CollectInChildren<T>(found, includeInactive);
    }

    void ComponentsChanged();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    uint64_t m_componentsStamp;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // true only for live objects
    bool m_destroyed = false;
    bool m_pendingDestroy = false;
    Scene* m_scene = nullptr;
    Transform m_transform{*this};
    std::vector<std::shared_ptr<Component>> m_components;
};

}  // namespace engine
