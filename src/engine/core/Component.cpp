/*
 * Gives components their object's transform, which needs an attached object, and reports real
 * changes of the enabled flag to Lifecycle; setting the same value again does nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Lifecycle::EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !m_destroyed;
}

}  // namespace engine
