/*
 * Holds one contact report whose points and velocity are worked out on demand. Each accessor first
 * calls Fill, which asks ContactTracker at most once per report and then drops the source. Copying
 * fills the original too, so the copy needs no source.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/ContactTracker.h"

namespace engine {

Collision2D::Collision2D(const Collision2D& other) { CopyFrom(other); }

Collision2D& Collision2D::operator=(const Collision2D& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

void Collision2D::CopyFrom(const Collision2D& other) {
    other.Fill();
    collider = other.collider;
    otherCollider = other.otherCollider;
    rigidbody = other.rigidbody;
    otherRigidbody = other.otherRigidbody;
    gameObject = other.gameObject;
    m_source = nullptr;
    m_filled = true;
    m_contactCount = other.m_contactCount;
    m_relativeVelocity = other.m_relativeVelocity;
    // Only the first m_contactCount entries mean anything; the rest keep what they held.
    for (int i = 0; i < m_contactCount; ++i) m_contacts[i] = other.m_contacts[i];
}

void Collision2D::Fill() const {
    if (m_filled) return;
    // The fields are mutable so that const accessors can fill them.
    m_filled = true;
    if (m_source) ContactTracker::Fill(*this);
    m_source = nullptr;
}

int Collision2D::ContactCount() const {
    Fill();
    return m_contactCount;
}

std::span<const ContactPoint2D> Collision2D::Contacts() const {
    Fill();
    return {m_contacts.data(), static_cast<size_t>(m_contactCount)};
}

Vec2 Collision2D::RelativeVelocity() const {
    Fill();
    return m_relativeVelocity;
}

}  // namespace engine
