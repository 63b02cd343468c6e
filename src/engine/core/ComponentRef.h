#pragma once
// A reference to a component that may go away before its holder: Get() is null once the
// component is destroyed, never a dangling pointer. Get() also works where T is only declared;
// Set() needs its definition.
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* component) { Set(component); }  // NOLINT: a reference reads like the pointer

    void Set(T* component) {
        m_raw = component;
        if constexpr (std::is_convertible_v<T*, Component*>) m_base = component;
        else m_base = dynamic_cast<Component*>(component);  // an interface of a component
        m_handle = m_base ? m_base->weak_from_this() : std::weak_ptr<Component>{};
    }
    void Reset() { Set(nullptr); }

    T* Get() const {
        if (!m_raw || m_handle.expired() || m_base->IsDestroyed()) return nullptr;
        return m_raw;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* m_raw = nullptr;
    Component* m_base = nullptr;
    std::weak_ptr<Component> m_handle;
};

}  // namespace engine
