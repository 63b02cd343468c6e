/*
 * Binds a component to one Box2D body: enabling creates the body or switches it on, disabling
 * switches it off, and destruction frees it. Setting changes are found by comparing the wanted
 * settings with the last applied ones, so the setters and the step's push share one path. Poses
 * travel both ways: the push teleports the body when the transform differs from its last synced
 * values, the pull writes the transform when the body differs from its own. Both then record the
 * two poses, so neither mistakes the other's write for a new move. Angles are degrees on the
 * component side and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Box2D replaces a mass of zero or less with 1 kg, so a setting of 0 is lifted to this small value
// instead.
constexpr float MIN_MASS = 0.0001f;

// Colliders of this object and of descendants that have no body of their own.
void CollectColliders(GameObject& object, const Rigidbody2D& body, std::vector<Collider2D*>& out, bool isRoot) {
    // A descendant with a live body of its own ends the walk for its whole branch, since what lies
    // below belongs to that body. The root is exempt because it carries the body being collected
    // for.
    if (!isRoot)
        for (auto& c : object.Components())
            if (auto* other = dynamic_cast<Rigidbody2D*>(c.get()); other && other != &body && !other->IsDestroyed())
                return;
    for (auto* collider : object.GetComponents<Collider2D>()) out.push_back(collider);
    for (auto* child : object.transform().Children()) CollectColliders(child->gameObject(), body, out, false);
}

}  // namespace

void Rigidbody2D::OnEnable() {
    m_live = true;
    if (m_body && PhysicsWorld::Of(*this) != m_world) {
        // The object moved to another scene: its body moves to that scene's world.
        m_pendingVelocity = Velocity();
        m_pendingAngularVelocity = AngularVelocity() * DEG2RAD;
        // The velocities have to be saved before this call, because without a body the getters
        // return the pending values. CreateBody starts the next body with them.
        DestroyBody();
    }
    if (!m_body) {
        CreateBody();
    } else {
        UpdateEnabled();
    }
}

// The body is only switched off, so its velocity and fixtures are still there when the component
// is enabled again.
void Rigidbody2D::OnDisable() {
    m_live = false;
    UpdateEnabled();
}

void Rigidbody2D::OnDestroy() {
    m_live = false;
    // Set before the teardown, so IsUsable already answers false while DestroyBody rebuilds the
    // colliders that stay.
    m_dying = true;
    DestroyBody();
}

void Rigidbody2D::CreateBody() {
    m_world = PhysicsWorld::Of(*this);
    // Outside a scene there is no world to hold a body; the pending velocities and sleep request
    // wait for a later enable.
    if (!m_world) return;
    Transform& t = transform();
    Vec3 p = t.Position();
    float angle = t.EulerZ();
    b2BodyDef def;
    def.type = ToBox2D(bodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle * DEG2RAD;
    def.linearVelocity.Set(m_pendingVelocity.x, m_pendingVelocity.y);
    def.angularVelocity = m_pendingAngularVelocity;
    // Box2D asserts that damping in a body definition is not negative, hence the clamps here and
    // in ApplySettings.
    def.linearDamping = std::max(linearDamping, 0.0f);
    def.angularDamping = std::max(angularDamping, 0.0f);
    def.gravityScale = gravityScale;
    def.allowSleep = sleepMode != RigidbodySleepMode2D::NeverSleep;
    def.awake = !m_sleepRequested && sleepMode != RigidbodySleepMode2D::StartAsleep;
    def.fixedRotation = fixedRotation;
    def.bullet = continuousCollision;
    def.enabled = simulated && m_live;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_body = m_world->Native().CreateBody(&def);
    // This switch belongs to the whole world, and clearing the setting on one body does not turn
    // it off again.
    if (continuousCollision) m_world->Native().SetContinuousPhysics(true);
    // The definition already carries these settings, so the next ApplySettings finds nothing to do
    // until a field changes.
    m_applied = settings();
    m_syncedBodyPosition = p.xy();
    m_syncedBodyAngle = def.angle;
    m_syncedPosition = p.xy();
    m_syncedEulerZ = angle;
    m_world->Register(*this);
    AdoptColliders();
    // Has to follow the adoption of colliders: their fixtures supply the mass and its
    // distribution, and adding a fixture with density makes Box2D recompute the mass, which would
    // undo a given one.
    ApplyMass();
}

void Rigidbody2D::AdoptColliders() {
    std::vector<Collider2D*> found;
    CollectColliders(*gameObject(), *this, found, true);
    // Colliders not yet in the world are skipped. Those that were static or hung on a body further
    // up are built anew.
    for (Collider2D* c : found)
        if (c->m_inWorld && c->m_rigidbody != this) c->BuildFixtures();
}

void Rigidbody2D::DestroyBody() {
    if (!m_body || !m_world) {
        m_body = nullptr;
        return;
    }
    // The list is moved out first, so the loops below do not depend on m_colliders, which is empty
    // from here on. Fixtures go while the body still exists, and exits are told once the body is
    // gone but before the remaining colliders are rebuilt.
    std::vector<Collider2D*> colliders = std::move(m_colliders);
    m_colliders.clear();
    for (Collider2D* c : colliders) {
        c->m_rigidbody = nullptr;
        c->DestroyFixtures();
    }
    m_world->Native().DestroyBody(m_body);
    m_body = nullptr;
    m_world->Unregister(*this);
    for (Collider2D* c : colliders) m_world->Contacts().FlushExits(*c);
    // Colliders that stay (only the body went) become static or join a body further up.
    for (Collider2D* c : colliders)
        if (c->m_inWorld && !c->IsDestroyed()) c->BuildFixtures();
}

void Rigidbody2D::UpdateEnabled() {
    if (!m_body) return;
    const bool enable = m_live && simulated;
    if (m_body->IsEnabled() == enable) return;
    m_body->SetEnabled(enable);
    if (!enable && m_world && !m_world->m_stepping) {
        // Its contacts ended just now. (Within a step, the step's report tells them.)
        auto colliders = m_colliders;
        // Walks a copy, so a change to m_colliders while exits are being told cannot invalidate
        // the loop.
        for (Collider2D* c : colliders) m_world->Contacts().FlushExits(*c);
    }
}

void Rigidbody2D::ApplyMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    // Returns to the mass given by the fixtures' densities, so repeated calls scale from the same
    // base and do not compound.
    m_body->ResetMassData();
    if (useAutoMass) return;
    b2MassData data;
    m_body->GetMassData(&data);
    const float target = std::max(mass, MIN_MASS);
    // Without fixtures any mass reported here comes from no shape, so there is no distribution to
    // scale and the body is treated as a point mass.
    if (data.mass > 0 && !m_body->GetFixtureList()) data.mass = 0;
    if (data.mass > 0) {
        // Keep the shape's distribution of mass, scaled to the given total.
        const float centerTerm = b2Dot(data.center, data.center);
        // Box2D gives inertia about the body's origin, so the centre's share is taken out, the
        // rest scaled, and the share added back for the new mass. With mass 2, centre (1, 0) and I
        // = 3, the inertia about the centre is 1; for a target of 4 the result is 1 * 2 + 4 * 1 =
        // 6.
        const float inertiaAboutCenter = data.I - data.mass * centerTerm;
        data.I = inertiaAboutCenter * (target / data.mass) + target * centerTerm;
    } else {
        data.center.SetZero();
        data.I = 0;
    }
    data.mass = target;
    m_body->SetMassData(&data);
}

// ---- settings

void Rigidbody2D::ApplySettings() {
    if (!m_body) return;
    const Rigidbody2DSettings& want = settings();
    // Runs at every push, so the usual case of unchanged settings ends here.
    if (want == m_applied) return;
    const Rigidbody2DSettings had = m_applied;
    m_applied = want;
    bool massChanged = want.mass != had.mass || want.useAutoMass != had.useAutoMass;
    if (want.bodyType != had.bodyType && m_body->GetType() != ToBox2D(want.bodyType)) {
        m_body->SetType(ToBox2D(want.bodyType));
        // SetType recomputes the mass from the fixtures, so a given mass must be put back by
        // ApplyMass. SetFixedRotation does the same.
        massChanged = true;
        if (m_world) m_world->RequestNewContacts();
    }
    if (want.fixedRotation != had.fixedRotation) {
        m_body->SetFixedRotation(want.fixedRotation);
        massChanged = true;
    }
    if (massChanged) ApplyMass();
    if (want.gravityScale != had.gravityScale) m_body->SetGravityScale(want.gravityScale);
    if (want.linearDamping != had.linearDamping) m_body->SetLinearDamping(std::max(want.linearDamping, 0.0f));
    if (want.angularDamping != had.angularDamping) m_body->SetAngularDamping(std::max(want.angularDamping, 0.0f));
    if (want.sleepMode != had.sleepMode) m_body->SetSleepingAllowed(want.sleepMode != RigidbodySleepMode2D::NeverSleep);
    if (want.continuousCollision != had.continuousCollision) {
        m_body->SetBullet(want.continuousCollision);
        if (want.continuousCollision) m_world->Native().SetContinuousPhysics(true);
    }
    // Comes last because switching off may report exits, and by then the other settings are in
    // place.
    if (want.simulated != had.simulated) UpdateEnabled();
}

// Like the other setters, writes the field and then applies all fields that differ, including ones
// written directly before. Without a body the field alone is kept, and CreateBody reads it.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    ApplySettings();
}

void Rigidbody2D::SetMass(float value) {
    mass = value;
    ApplySettings();
}

void Rigidbody2D::SetGravityScale(float value) {
    gravityScale = value;
    ApplySettings();
}

void Rigidbody2D::SetLinearDamping(float value) {
    linearDamping = value;
    ApplySettings();
}

void Rigidbody2D::SetAngularDamping(float value) {
    angularDamping = value;
    ApplySettings();
}

void Rigidbody2D::SetFixedRotation(bool value) {
    fixedRotation = value;
    ApplySettings();
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode = mode;
    ApplySettings();
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    ApplySettings();
}

// ---- state

Vec2 Rigidbody2D::Velocity() const {
    if (!m_body) return m_pendingVelocity;
    const b2Vec2& v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (!m_body) {
        m_pendingVelocity = velocity;
        return;
    }
    m_body->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
    // The pending value is in radians as well, so one conversion serves both cases.
    return (m_body ? m_body->GetAngularVelocity() : m_pendingAngularVelocity) * RAD2DEG;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!m_body) {
        m_pendingAngularVelocity = degreesPerSecond * DEG2RAD;
        return;
    }
    m_body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

float Rigidbody2D::Mass() const {
    if (m_body && m_body->GetType() == b2_dynamicBody) return m_body->GetMass();
    // Box2D reports zero mass for static and kinematic bodies, so these return the mass setting,
    // even with useAutoMass.
    return std::max(mass, MIN_MASS);
}

Vec2 Rigidbody2D::Position() const {
    if (!m_body) return gameObject() ? transform().Position().xy() : Vec2{};
    return {m_body->GetPosition().x, m_body->GetPosition().y};
}

float Rigidbody2D::Rotation() const {
    if (!m_body) return gameObject() ? transform().EulerZ() : 0.0f;
    return m_body->GetAngle() * RAD2DEG;
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    if (!m_body) return Position();
    return {m_body->GetWorldCenter().x, m_body->GetWorldCenter().y};
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Without a body a force or impulse is dropped, unlike a velocity, which is kept for later.
    if (!m_body) return;
    // A zero force leaves a sleeping body asleep, so calling this every step with nothing to push
    // does not keep it awake.
    const bool wake = force.x != 0 || force.y != 0;
    if (mode == ForceMode2D::Force) {
        m_body->ApplyForceToCenter({force.x, force.y}, wake);
    } else {
        m_body->ApplyLinearImpulseToCenter({force.x, force.y}, wake);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    if (!m_body) return;
    const bool wake = force.x != 0 || force.y != 0;
    if (mode == ForceMode2D::Force) {
        m_body->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, wake);
    } else {
        m_body->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, wake);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!m_body) return;
    if (mode == ForceMode2D::Force) {
        m_body->ApplyTorque(torque, torque != 0);
    } else {
        m_body->ApplyAngularImpulse(torque, torque != 0);
    }
}

void Rigidbody2D::Sleep() {
    // Remembered so that a body made later starts asleep.
    m_sleepRequested = true;
    if (m_body) m_body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    m_sleepRequested = false;
    if (m_body) m_body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const {
    if (m_body) return m_body->IsAwake();
    // Mirrors the awake value CreateBody would choose.
    return !m_sleepRequested && sleepMode != RigidbodySleepMode2D::StartAsleep;
}

// ---- transform sync

void Rigidbody2D::PushTransform() {
    if (!m_body) return;
    // Comes before the pose check, so plain field changes are applied even when the transform
    // stayed put.
    ApplySettings();
    const Transform& t = transform();
    Vec3 p = t.Position();
    float angle = t.EulerZ();
    // Exact comparison works because the synced values were read from this same transform; any
    // difference means it was moved since.
    if (p.x == m_syncedPosition.x && p.y == m_syncedPosition.y && angle == m_syncedEulerZ) return;
    m_body->SetTransform({p.x, p.y}, angle * DEG2RAD);
    // SetTransform does not wake a body, so one moved while asleep would otherwise hang in its new
    // place.
    if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
    m_syncedBodyPosition = {m_body->GetPosition().x, m_body->GetPosition().y};
    m_syncedBodyAngle = m_body->GetAngle();
    m_syncedPosition = p.xy();
    m_syncedEulerZ = angle;
}

void Rigidbody2D::PrefetchTransformAndColliderList() const {
    if (const GameObject* o = gameObject()) {
        const Transform& t = o->transform();
        __builtin_prefetch(&t);
        // The last byte is asked for too, since the transform may reach into another cache line.
        __builtin_prefetch(reinterpret_cast<const char*>(&t) + sizeof(Transform) - 1);
    }
    __builtin_prefetch(m_colliders.data());
}

void Rigidbody2D::PrefetchColliders() const {
    for (const Collider2D* c : m_colliders) c->PrefetchCheckState();
}

void Rigidbody2D::PullTransform() {
    // Needs an existing body; there is no null check here.
    const b2Vec2& p = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    if (p.x == m_syncedBodyPosition.x && p.y == m_syncedBodyPosition.y && angle == m_syncedBodyAngle) return;
    Transform& t = transform();
    t.SetPositionAndEulerZ({p.x, p.y}, angle * RAD2DEG);
    m_syncedBodyPosition = {p.x, p.y};
    m_syncedBodyAngle = angle;
    // The pose is read back because conversion through a parent, or to and from Euler angles, may
    // change the last bits. Storing the written values instead could make the next push see a
    // move, and so teleport and wake the body.
    Vec3 back = t.Position();
    m_syncedPosition = back.xy();
    m_syncedEulerZ = t.EulerZ();
}

}  // namespace engine
