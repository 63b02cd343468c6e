#pragma once
// Component: a part attached to a scene object. Every component has an enabled flag and the
// life hooks Awake / OnEnable / OnDisable / OnDestroy, called by the engine in this order:
//   Awake (once, when its object is first active in a scene)
//   OnEnable (each time it becomes enabled and active)
//   OnDisable (each time it stops being enabled and active)
//   OnDestroy (once, when it or its object is destroyed, if it was awoken)
// Clone() makes the copy a template instance gets: public settings copied, everything else at
// its default.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Null once the component or its object is destroyed.
    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    bool IsDestroyed() const { return m_destroyed; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual std::shared_ptr<Component> Clone() const = 0;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Copies the fields every component shares (the enabled flag) into a clone.
    void CopyBaseInto(Component& copy) const { copy.m_enabled = m_enabled; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Engine;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_destroyed = false;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable has run without a matching OnDisable
};

struct NoSettings {};

// Base for components whose public settings are one struct: the component derives from the
// struct, so settings read as plain fields, and Clone() copies exactly them.
template <class Derived, class SettingsT = NoSettings, class Base = Component>
class ComponentOf : public Base, public SettingsT {
public:
    using SettingsType = SettingsT;
    std::shared_ptr<Component> Clone() const override {
        auto copy = std::make_shared<Derived>();
        static_cast<SettingsT&>(*copy) = static_cast<const SettingsT&>(*this);
        this->CopyBaseInto(*copy);
        return copy;
    }
    SettingsT& settings() { return *this; }
    const SettingsT& settings() const { return *this; }
};

// The component as a T, or null: what dynamic_cast gives, faster. The component's own type is
// tested first by the address of its type_info (components are classes of the program, each with
// one type_info), which for a final T is the whole test. Otherwise whether the component's class
// has T among its bases is a fact of the class, learned once per class (and thread) with
// dynamic_cast: its failures, the common case, compare type names as text.
template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, T>) {
        if (type == &typeid(T)) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) return nullptr;
    }
    // A few dozen classes: a small table indexed by the type's address answers most calls
    // without hashing; the map holds what the table has no room for.
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    thread_local Slot slots[64];
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type != type) {
        thread_local std::unordered_map<const std::type_info*, bool> isT;
        auto [known, added] = isT.try_emplace(type, false);
        if (added) known->second = dynamic_cast<T*>(c) != nullptr;
        slot = Slot{type, known->second};
    }
    return slot.is ? dynamic_cast<T*>(c) : nullptr;
}

}  // namespace engine
