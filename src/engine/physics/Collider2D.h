#pragma once
// Collider2D: the shape of an object for physics. It belongs to the nearest Rigidbody2D on its
// object or a parent; without one it is static. A trigger collider (isTrigger) only reports
// overlaps. Settings are plain fields: a change takes effect at the next physics step, or at
// once through a setter or Rebuild(). Box2D fixtures are made when the collider is enabled in a scene and removed when it
// is disabled or destroyed; a copy made from a template builds its own.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/geometry/ConvexDecomposition.h"

class b2Body;
class b2Fixture;

namespace engine {

// Box2D polygons hold at most this many vertices.
constexpr int MAX_PART_VERTICES = BOX2D_MAX_POLYGON_VERTICES;

class Behaviour;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;

struct Collider2DSettings {
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;  // restitution
    float density = 1;     // used for the body's mass only with useAutoMass
    Vec2 offset;           // in the object's local space
    bool operator==(const Collider2DSettings&) const = default;
};

// One convex piece of a collider, in the object's local space (offset applied, scale not).
struct ColliderShape {
    enum class Kind { Circle, Convex };
    Kind kind = Kind::Convex;
    Vec2 center;
    float radius = 0;
    std::array<Vec2, MAX_PART_VERTICES> vertices{};
    int count = 0;
};

class Collider2D : public Component, public Collider2DSettings {
public:
    // The body this collider moves with; null for a static collider.
    Rigidbody2D* AttachedRigidbody() const { return m_rigidbody; }
    // World bounding box of the shape as the transform places it now.
    engine::Bounds Bounds() const;
    // Whether a world point lies inside the simulated shape (false while not in a world).
    bool OverlapPoint(Vec2 worldPoint) const;
    // Whether this collider touches (or overlaps) the other one now.
    bool IsTouching(const Collider2D& other) const;

    void SetTrigger(bool value);
    void SetFriction(float value);
    void SetBounciness(float value);
    void SetDensity(float value);
    void SetOffset(Vec2 value);
    // Rebuilds the shape after its settings were changed directly.
    void Rebuild();

    // The pieces of the shape, in local space.
    void GetShapes(std::vector<ColliderShape>& out) const { AppendShapes(out); }
    const std::vector<b2Fixture*>& NativeFixtures() const { return m_fixtures; }
    // The collider a Box2D fixture belongs to.
    static Collider2D* FromFixture(b2Fixture* fixture);
    bool InWorld() const { return m_inWorld; }

protected:
    virtual void AppendShapes(std::vector<ColliderShape>& out) const = 0;
    // Whether the shape's own settings differ from those the fixtures were built with.
    virtual bool ShapeChanged() const { return false; }
    virtual void ShapeApplied() {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class JointWatcher;

    Rigidbody2D* FindRigidbody() const;
    void BuildFixtures();
    void DestroyFixtures();
    void Leave();
    // Behaviours that hear about this collider's contacts: those of its object, then those of
    // its body's object. Rebuilt when either object's components change (looked at only when
    // some object's have); a non-zero stamp that matches the last check skips the check (one
    // report checks each collider once).
    const std::vector<std::shared_ptr<Behaviour>>& Receivers(uint64_t stamp);
    // Whether a receiver may hear stays of overlaps (trigger) or of solid contacts. Receivers
    // learn that they do not when a stay reaches them: NoteStayHearers, after reporting one,
    // looks again.
    bool StayHeard(bool trigger) const { return trigger ? m_triggerStayHeard : m_collisionStayHeard; }
    void NoteStayHearers();
    // The settings and what they were built with, which each step compares.
    void PrefetchCheckState() const {
        __builtin_prefetch(&isTrigger);
        __builtin_prefetch(&m_applied);
    }
    void PrefetchReportState() const {
        __builtin_prefetch(&m_receiversStamp);
        __builtin_prefetch(&m_collisionStayHeard);
    }

    // Read for every reported contact, from m_receiversStamp to m_collisionStayHeard: kept
    // together (PrefetchReportState asks for them).
    uint64_t m_receiversStamp = 0;
    uint64_t m_receiversCheckedAt = 0;  // the latest components stamp at the last check
    const Rigidbody2D* m_receiversBody = nullptr;
    Rigidbody2D* m_rigidbody = nullptr;
    int m_receiverLock = 0;
    uint32_t m_id = 0;
    bool m_receiversValid = false;
    bool m_triggerStayHeard = false;
    bool m_collisionStayHeard = false;
    std::vector<std::shared_ptr<Behaviour>> m_receivers;
    PhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;  // the body the fixtures are on

    b2Body* m_ownBody = nullptr;  // a static body of its own, when there is no Rigidbody2D
    std::vector<b2Fixture*> m_fixtures;
    int m_registryIndex = -1;
    int m_staticIndex = -1;  // in the world's list of colliders with a static body of their own
    bool m_inWorld = false;
    Vec3 m_builtScale{1, 1, 1};
    int m_builtLayer = 0;
    Collider2DSettings m_applied;
    Vec2 m_syncedPosition;  // transform pose of the own static body at the last sync
    float m_syncedEulerZ = 0;
    struct ReceiverKey {
        GameObject* object = nullptr;
        uint64_t components = 0;  // the object's components stamp
        bool operator==(const ReceiverKey&) const = default;
    };
    std::array<ReceiverKey, 2> m_receiverKeys;
};

// Base for the concrete colliders: Clone copies the common settings and the shape's own.
template <class Derived, class ShapeSettings>
class ColliderOf : public Collider2D, public ShapeSettings {
public:
    std::shared_ptr<Component> Clone() const override {
        auto copy = std::make_shared<Derived>();
        static_cast<Collider2DSettings&>(*copy) = static_cast<const Collider2DSettings&>(*this);
        static_cast<ShapeSettings&>(*copy) = static_cast<const ShapeSettings&>(*this);
        this->CopyBaseInto(*copy);
        return copy;
    }

protected:
    bool ShapeChanged() const override { return !(static_cast<const ShapeSettings&>(*this) == m_appliedShape); }
    void ShapeApplied() override { m_appliedShape = static_cast<const ShapeSettings&>(*this); }

private:
    ShapeSettings m_appliedShape;
};

}  // namespace engine
