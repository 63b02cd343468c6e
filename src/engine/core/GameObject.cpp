/*
 * Ties components to the object that owns them, draws a fresh stamp from one shared counter when
 * an object is built or gains a component, and leaves the activation hooks to Lifecycle.
 */
#include "engine/core/GameObject.h"

#include <atomic>

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_componentsStamps{0};
}

GameObject::GameObject(std::string name) : m_name(std::move(name)) { ComponentsChanged(); }

GameObject::~GameObject() {
    // Components outliving their object (held elsewhere) must not reach back to it.
    for (auto& c : m_components)
        if (c->m_gameObject == this) c->m_gameObject = nullptr;
}

std::shared_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
    return std::make_shared<GameObject>(std::move(name));
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Lifecycle::RefreshActive(*this);
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    if (m_destroyed || !component) return;
    component->m_gameObject = this;
    // Taken before the move empties the pointer; the list's shared pointer keeps the component
    // alive.
    Component& attached = *component;
    m_components.push_back(std::move(component));
    // Stamped before Lifecycle runs, so code reached from there already sees the new stamp.
    ComponentsChanged();
    Lifecycle::Attached(*this, attached);
}

// fetch_add returns the old value, hence the + 1: the first object moves the counter from 0 to 1
// and gets stamp 1, equal to LatestComponentsStamp().
void GameObject::ComponentsChanged() { m_componentsStamp = g_componentsStamps.fetch_add(1, std::memory_order_relaxed) + 1; }

uint64_t GameObject::LatestComponentsStamp() { return g_componentsStamps.load(std::memory_order_relaxed); }

std::shared_ptr<Component> GameObject::SharedComponent(const Component* component) const {
    for (auto& c : m_components)
        if (c.get() == component) return c;
    return nullptr;
}

}  // namespace engine
