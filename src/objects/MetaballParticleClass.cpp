/*
 * Manages a drop's time in play and its welds to other drops. Each update caps the fall and ages
 * the drop, and expiry leaves play through SetActive, the same way a caller would. A weld is known
 * at both ends: its maker keeps it in m_joint and the partner in m_incomingJoints, so whichever
 * leaves play first can destroy it.
 */
#include "objects/MetaballParticleClass.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "stagedata/Consts.h"

namespace cheesepot {

namespace {
constexpr size_t INCOMING_JOINTS_RESERVED = 4;
}

void MetaballParticleClass::Awake() {
    rb = gameObject()->GetComponent<engine::Rigidbody2D>();
    tr = gameObject()->GetComponent<engine::TrailRenderer>();
    m_incomingJoints.reserve(INCOMING_JOINTS_RESERVED);
}

engine::GameObject* MetaballParticleClass::SwitchedObject() { return MObject ? MObject : gameObject(); }

engine::TrailRenderer* MetaballParticleClass::Trail() {
    // The spawner switches drops before they ever woke up.
    if (!tr && gameObject()) tr = gameObject()->GetComponent<engine::TrailRenderer>();
    return tr;
}

void MetaballParticleClass::SetActive(bool value) {
    if (!value) LetGoOfJoints();
    _active = value;
    if (engine::GameObject* switched = SwitchedObject()) {
        switched->SetActive(value);
        if (auto* trail = Trail()) trail->Clear();
    }
}

// Copies the bookkeeping only: the object is not switched and its trail is not cleared. An
// original out of play changes nothing here.
void MetaballParticleClass::ContinueLifeOf(const MetaballParticleClass& original) {
    if (!original._active) return;
    LifeTime = original.LifeTime;
    delta = original.delta;
    _active = true;
}

// Without a current engine nothing is destroyed or reset. Makers of incoming welds keep hasJoint
// set, so they weld again only after leaving play themselves.
void MetaballParticleClass::LetGoOfJoints() {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine) return;
    if (auto* joint = m_joint.Get()) engine->DestroyImmediate(*joint);
    m_joint.Reset();
    hasJoint = false;
    for (auto& incoming : m_incomingJoints)
        if (auto* joint = incoming.Get()) engine->DestroyImmediate(*joint);
    m_incomingJoints.clear();
}

void MetaballParticleClass::Update(float dt) {
    if (!_active) return;
    if (rb) {
        engine::Vec2 velocity = rb->Velocity();
        if (velocity.y < -MAX_FALL_SPEED) rb->SetVelocity({velocity.x, -MAX_FALL_SPEED});
    }
    if (LifeTime >= 0) {
        // The age is compared before dt is added: with LifeTime 1 and steps of 0.5 the third
        // update still sees 1 and goes on, and the fourth sees 1.5 and ends the drop.
        if (delta > LifeTime) {
            delta = 0;
            SetActive(false);
        } else {
            delta += dt;
        }
    }
}

void MetaballParticleClass::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (hasJoint || !collision.gameObject || !collision.gameObject->CompareTag(Consts::METABALL_TAG)) return;
    engine::Rigidbody2D* other = collision.rigidbody;
    if (!other || !rb) return;
    // Configured before it joins the object, so it welds straight to the other drop.
    auto joint = std::make_shared<engine::FixedJoint2D>();
    joint->breakForce = JOINT_BREAK_FORCE;
    joint->SetConnectedBody(other);
    gameObject()->AttachComponent(joint);
    m_joint.Set(joint.get());
    hasJoint = true;
    if (auto* partner = collision.gameObject->GetComponent<MetaballParticleClass>()) {
        auto& list = partner->m_incomingJoints;
        // References to welds that are gone are swept out first, so the list does not keep growing
        // while the partner stays in play.
        std::erase_if(list, [](const engine::ComponentRef<engine::FixedJoint2D>& j) { return !j; });
        list.emplace_back(joint.get());
    }
}

}  // namespace cheesepot
