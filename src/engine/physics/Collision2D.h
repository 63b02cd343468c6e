#pragma once
// What a behaviour learns about a solid contact: seen from its own collider, "collider" is the
// other one. Contact points and the relative velocity are worked out when first asked for
// during the report; a copy of a Collision2D holds them worked out, so it can be kept.
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class ContactTracker;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;            // world position
    Vec2 normal;           // unit normal pointing from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
};

struct Collision2D {
    static constexpr int MAX_CONTACTS = 8;

    Collider2D* collider = nullptr;          // the other collider
    Collider2D* otherCollider = nullptr;     // this object's collider
    Rigidbody2D* rigidbody = nullptr;        // the other collider's body; null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;   // this collider's body
    GameObject* gameObject = nullptr;        // the other collider's object

    Collision2D() = default;
    Collision2D(const Collision2D& other);
    Collision2D& operator=(const Collision2D& other);

    // None on exit.
    int ContactCount() const;
    std::span<const ContactPoint2D> Contacts() const;
    // The other body's velocity minus this one's.
    Vec2 RelativeVelocity() const;

private:
    friend class ContactTracker;
    void Fill() const;
    void CopyFrom(const Collision2D& other);

    mutable const void* m_source = nullptr;  // the pair being reported, until filled
    mutable bool m_filled = true;
    mutable int m_contactCount = 0;
    mutable Vec2 m_relativeVelocity;
    mutable std::array<ContactPoint2D, MAX_CONTACTS> m_contacts;
};

}  // namespace engine
