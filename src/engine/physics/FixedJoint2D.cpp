/*
 * Makes and removes the Box2D weld between two bodies. Enabling just registers the component; the
 * world then calls TryJoin before each step until a weld exists, so a body that is not ready yet
 * is simply tried again. Disabling, destroying, reconnecting and breaking all drop the weld
 * through DestroyJoint. A broken or lost joint is no longer tried, and setting a connected body
 * again clears the lost state but not the broken one.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

std::shared_ptr<Component> FixedJoint2D::Clone() const {
    auto copy = std::static_pointer_cast<FixedJoint2D>(ComponentOf::Clone());
    copy->m_connected = m_connected;
    copy->m_hasConnected = m_hasConnected;
    return copy;
}

Rigidbody2D* FixedJoint2D::ConnectedBody() const {
    if (!m_hasConnected) return nullptr;
    auto locked = m_connected.lock();
    // A destroyed component can stay in memory while something still holds it, so a successful
    // lock is not enough.
    if (!locked || locked->IsDestroyed()) return nullptr;
    return static_cast<Rigidbody2D*>(locked.get());
}

void FixedJoint2D::SetConnectedBody(Rigidbody2D* body) {
    DestroyJoint();
    m_hasConnected = body != nullptr;
    m_connected = body ? std::weak_ptr<Component>(body->shared_from_this()) : std::weak_ptr<Component>();
    m_lost = false;
}

Rigidbody2D* FixedJoint2D::AttachedRigidbody() const {
    GameObject* o = gameObject();
    return o ? o->GetComponent<Rigidbody2D>() : nullptr;
}

Vec2 FixedJoint2D::ReactionForce() const {
    if (!m_joint || !m_world) return {};
    // Box2D keeps the impulse of the last step, and multiplying it by one over that step's length
    // gives a force.
    b2Vec2 f = m_joint->GetReactionForce(1.0f / m_world->m_lastDt);
    return {f.x, f.y};
}

float FixedJoint2D::ReactionTorque() const {
    if (!m_joint || !m_world) return 0;
    return m_joint->GetReactionTorque(1.0f / m_world->m_lastDt);
}

void FixedJoint2D::OnEnable() {
    m_live = true;
    m_world = PhysicsWorld::Of(*this);
    if (!m_world) return;
    m_world->Register(*this);
}

void FixedJoint2D::OnDisable() {
    m_live = false;
    DestroyJoint();
    if (m_world) m_world->Unregister(*this);
}

void FixedJoint2D::OnDestroy() {
    m_live = false;
    DestroyJoint();
    if (m_world) m_world->Unregister(*this);
}

void FixedJoint2D::TryJoin() {
    if (m_joint || m_broken || m_lost || !m_live || !m_world) return;
    Rigidbody2D* own = AttachedRigidbody();
    if (!own || !own->m_body) {
        // A Rigidbody2D without a native body is waited for quietly. Having none at all is warned
        // about once, as this runs before each step.
        if (!own && !m_warnedNoBody) {
            m_warnedNoBody = true;
            Log::Warning("FixedJoint2D on '" + gameObject()->Name() + "' needs a Rigidbody2D on the same object");
        }
        return;
    }
    b2Body* other;
    Rigidbody2D* connected = nullptr;
    if (m_hasConnected) {
        connected = ConnectedBody();
        if (!connected) {
            // Remembered for good, so a joint whose partner is gone is never welded to the ground
            // instead.
            m_lost = true;
            return;
        }
        if (!connected->m_body || connected->m_world != m_world) return;
        other = connected->m_body;
    } else {
        other = m_world->GroundBody();
    }
    if (other == own->m_body) return;
    // Weld at the poses the transforms show now.
    own->PushTransform();
    if (connected) connected->PushTransform();
    b2WeldJointDef def;
    def.Initialize(own->m_body, other, own->m_body->GetPosition());
    def.collideConnected = enableCollision;
    if (frequency > 0) b2AngularStiffness(def.stiffness, def.damping, frequency, dampingRatio, own->m_body, other);
    // JointWatcher finds the component through this pointer and clears m_joint when Box2D destroys
    // the joint along with a body.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_joint = m_world->Native().CreateJoint(&def);
}

void FixedJoint2D::DestroyJoint() {
    if (m_joint && m_world) m_world->Native().DestroyJoint(m_joint);
    m_joint = nullptr;
}

void FixedJoint2D::Break() {
    m_broken = true;
    DestroyJoint();
    // A listener may let go of the last other reference, and the event being raised is a member of
    // this object.
    auto keep = shared_from_this();
    jointBroken.Raise(*this);
    if (Engine* engine = Engine::CurrentOrNull(); engine && !IsDestroyed()) engine->Destroy(*this);
}

}  // namespace engine
