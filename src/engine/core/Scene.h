#pragma once
// A scene: the root objects of one loaded scene and its systems.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_name; }

    // A new empty object at the root of this scene (or under parent).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Copies a template (or a live object) into this scene: the object tree, names, tags,
    // layers, transforms and each component's public settings. Copies run Awake/OnEnable
    // as they arrive when active.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, float eulerZ, Transform* parent = nullptr);
    // As above; configure runs on the copy before any of its components is awoken.
    GameObject* Instantiate(const GameObject& original, Vec3 position, float eulerZ, Transform* parent,
                            const std::function<void(GameObject&)>& configure);

    // Puts a detached object (made with GameObject::CreateTemplate and filled in) into this scene
    // under parent, keeping its local values, and wakes it.
    GameObject* Adopt(std::shared_ptr<GameObject> detached, Transform* parent = nullptr);

    std::vector<GameObject*> RootObjects() const;
    // Every object, depth first in hierarchy order; inactive ones only when asked.
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

    template <class T>
    T& System() {
        auto& slot = m_systems[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>(*this);
            m_systemOrder.push_back(slot.get());
        }
        return static_cast<T&>(*slot);
    }
    template <class T>
    T* FindSystem() const {
        auto it = m_systems.find(std::type_index(typeid(T)));
        return it == m_systems.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    const std::vector<SceneSystem*>& Systems() const { return m_systemOrder; }

    // Hash of every object's world position, angle and scale bits, in hierarchy order; or of
    // the objects the filter takes.
    uint64_t TransformHash() const;
    uint64_t TransformHash(const std::function<bool(GameObject&)>& include) const;

private:
    friend class Engine;
    friend class Lifecycle;
    friend class GameObject;
    friend class Transform;

    static std::shared_ptr<GameObject> CloneTree(const GameObject& original);
    void AddRoot(std::shared_ptr<GameObject> object);
    std::shared_ptr<GameObject> TakeRoot(GameObject* object);
    void DestroyAll();

    std::string m_name;
    std::vector<std::shared_ptr<GameObject>> m_roots;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> m_systems;
    std::vector<SceneSystem*> m_systemOrder;
};

}  // namespace engine
