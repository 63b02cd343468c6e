/*
 * Runs a scene's Box2D world and keeps it matched with the components. Bodies, colliders and
 * joints sit in registries that a step walks: transforms and changed shapes go in, waiting welds
 * are made, Box2D simulates, and the new poses come back out. Only then are overloaded joints
 * broken and contacts reported, so listeners see finished poses. A flag held during the whole step
 * turns away nested steps and contact moves. Layer masks decide which colliders may meet, while
 * point and ray queries filter by a mask of their own.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactLayout.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Each world copies these masks when it is constructed, so a changed default reaches worlds made
// afterwards and leaves existing ones as they are.
uint32_t g_defaultLayerMasks[PhysicsWorld::LAYER_COUNT];
bool g_defaultsReady = false;

void EnsureDefaults() {
    if (g_defaultsReady) return;
    for (auto& m : g_defaultLayerMasks) m = PhysicsWorld::ALL_LAYERS;
    g_defaultsReady = true;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT; }

// Both directions are written so that the order in which Box2D names two fixtures makes no
// difference. Turning off 2 and 5 clears bit 5 of masks[2] and bit 2 of masks[5]. Invalid layers
// change nothing.
void SetBit(uint32_t* masks, int a, int b, bool on) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (on) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

// A collider without an object counts as layer 0, and one on a layer outside the range matches any
// mask.
bool InMask(const Collider2D& c, uint32_t mask) {
    int layer = c.gameObject() ? c.gameObject()->Layer() : 0;
    return !ValidLayer(layer) || (mask & (1u << layer)) != 0;
}

}  // namespace

class LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsWorld& world) : m_world(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    const PhysicsWorld& m_world;
};

class JointWatcher final : public b2DestructionListener {
public:
    // A body was destroyed with a joint still on it.
    void SayGoodbye(b2Joint* joint) override {
        // Box2D has already taken charge of freeing this joint. Left in place, the pointer would
        // be destroyed a second time by DestroyJoint.
        if (auto* j = reinterpret_cast<FixedJoint2D*>(joint->GetUserData().pointer)) j->m_joint = nullptr;
    }
    void SayGoodbye(b2Fixture* fixture) override {
        if (auto* c = Collider2D::FromFixture(fixture)) std::erase(c->m_fixtures, fixture);
    }
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& world) : contacts(world), filter(world), b2({DEFAULT_GRAVITY.x, DEFAULT_GRAVITY.y}) {
        b2.SetContactListener(&contacts);
        b2.SetContactFilter(&filter);
        b2.SetDestructionListener(&watcher);
        // Time-of-impact sub-stepping costs more than a third of a step with hundreds of drops
        // resting on the stage, and nothing in the game moves fast enough to pass through a
        // shelf in one step. A body with continuousCollision turns it on for its world.
        b2.SetContinuousPhysics(false);
    }
    ContactTracker contacts;
    LayerFilter filter;
    JointWatcher watcher;
    b2World b2;  // last: destroyed before the listeners
};

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = Collider2D::FromFixture(a);
    Collider2D* cb = Collider2D::FromFixture(b);
    // Fixtures that belong to no collider or object collide with everything. This filter replaces
    // Box2D's default one, so category and mask bits set on a fixture have no say.
    if (!ca || !cb || !ca->gameObject() || !cb->gameObject()) return true;
    return m_world.LayersCollide(ca->gameObject()->Layer(), cb->gameObject()->Layer());
}

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene), m_impl(std::make_unique<Impl>(*this)) {
    EnsureDefaults();
    std::copy(std::begin(g_defaultLayerMasks), std::end(g_defaultLayerMasks), m_layerMasks);
    m_bodies.reserve(256);
    m_colliders.reserve(256);
    m_staticColliders.reserve(64);
    m_shapeScratch.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    if (!m_bodies.empty() || !m_colliders.empty() || !m_joints.empty())
        Log::Warning("Physics objects outlived the world of scene '" + m_scene.Name() + "'");
    // The native world is freed after this body has run. Clearing the pointers and indices here
    // keeps components that live longer from reaching into freed memory when they are disabled or
    // destroyed later.
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_body = nullptr;
        rb->m_world = nullptr;
        rb->m_registryIndex = -1;
        rb->m_colliders.clear();
    }
    for (Collider2D* c : m_colliders) {
        c->m_staticIndex = -1;
        c->m_id = 0;
        c->m_fixtures.clear();
        c->m_body = nullptr;
        c->m_ownBody = nullptr;
        c->m_rigidbody = nullptr;
        c->m_world = nullptr;
        c->m_inWorld = false;
        c->m_registryIndex = -1;
    }
    for (FixedJoint2D* j : m_joints) {
        j->m_joint = nullptr;
        j->m_world = nullptr;
        j->m_registryIndex = -1;
    }
}

PhysicsWorld* PhysicsWorld::Of(const Component& component) {
    GameObject* o = component.gameObject();
    if (!o || !o->scene()) return nullptr;
    return &o->scene()->System<PhysicsWorld>();
}

b2World& PhysicsWorld::Native() const { return m_impl->b2; }
ContactTracker& PhysicsWorld::Contacts() const { return m_impl->contacts; }

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = m_impl->b2.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) { m_impl->b2.SetGravity({gravity.x, gravity.y}); }

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    m_velocityIterations = std::max(1, velocityIterations);
    m_positionIterations = std::max(1, positionIterations);
}

// ---- layers

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return (m_layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    SetBit(m_layerMasks, a, b, collide);
    Refilter();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const { return LayersCollide(a, b); }

void PhysicsWorld::SetDefaultLayerCollision(int a, int b, bool collide) {
    EnsureDefaults();
    SetBit(g_defaultLayerMasks, a, b, collide);
}

void PhysicsWorld::ResetDefaultLayerCollisions() {
    g_defaultsReady = false;
    EnsureDefaults();
}

// Box2D does not ask the filter again about contacts it already has, so a changed mask would leave
// them as they were. Refiltering marks them to be checked in the next step.
void PhysicsWorld::Refilter() {
    for (Collider2D* c : m_colliders)
        for (b2Fixture* f : c->m_fixtures) f->Refilter();
}

// ---- registries

template <class T>
void PhysicsWorld::AddTo(std::vector<T*>& list, T& item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(&item);
}

// Fills the gap with the last entry, so removal takes constant time but changes the order.
// Removing A from A, B, C leaves C, B, with C's index now 0. An item that is not listed has index
// -1 and is ignored.
template <class T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& list, T& item, int T::*index) {
    const int at = item.*index;
    if (at < 0) return;
    const size_t i = static_cast<size_t>(at);
    if (i < list.size() && list[i] == &item) {
        list[i] = list.back();
        list[i]->*index = at;
        list.pop_back();
    }
    // Must come last: when the item is itself the last entry, the swap above has just written its
    // old index back.
    item.*index = -1;
}

void PhysicsWorld::Register(Rigidbody2D& body) { AddTo(m_bodies, body, body.m_registryIndex); }
void PhysicsWorld::Unregister(Rigidbody2D& body) { RemoveFrom(m_bodies, body, &Rigidbody2D::m_registryIndex); }
void PhysicsWorld::Register(Collider2D& collider) { AddTo(m_colliders, collider, collider.m_registryIndex); }
void PhysicsWorld::Unregister(Collider2D& collider) {
    RemoveFrom(m_colliders, collider, &Collider2D::m_registryIndex);
}
void PhysicsWorld::RegisterStatic(Collider2D& collider) {
    AddTo(m_staticColliders, collider, collider.m_staticIndex);
}
void PhysicsWorld::UnregisterStatic(Collider2D& collider) {
    RemoveFrom(m_staticColliders, collider, &Collider2D::m_staticIndex);
}
void PhysicsWorld::Register(FixedJoint2D& joint) { AddTo(m_joints, joint, joint.m_registryIndex); }
void PhysicsWorld::Unregister(FixedJoint2D& joint) { RemoveFrom(m_joints, joint, &FixedJoint2D::m_registryIndex); }

b2Body* PhysicsWorld::GroundBody() {
    if (!m_ground) {
        b2BodyDef def;
        m_ground = m_impl->b2.CreateBody(&def);
    }
    return m_ground;
}

// ---- stepping

void PhysicsWorld::Step(float dt) {
    // The negated test also turns away NaN. A step asked for by a listener during a step returns
    // at once.
    if (!(dt > 0) || m_stepping) return;
    m_stepping = true;
    m_lastDt = dt;
    PushTransforms();
    JoinPending();
    if (m_findNewContacts) {
        // Contacts dropped by a body type switch come back in this step, not the next one.
        const_cast<b2ContactManager&>(m_impl->b2.GetContactManager()).FindNewContacts();
        m_findNewContacts = false;
    }
    m_impl->b2.Step(dt, m_velocityIterations, m_positionIterations);
    // Scatter is measured once in m_layoutPeriod steps, and a period of 0 turns this off. It
    // happens before the report because the tracker holds contact addresses, which have to be
    // brought up to date before Dispatch reads them.
    if (m_layoutPeriod > 0 && ++m_stepsSinceLayout >= m_layoutPeriod) {
        m_stepsSinceLayout = 0;
        if (ContactLayout::Scatter(m_impl->b2) > MAX_CONTACT_SCATTER) RelocateContacts();
    }
    PullTransforms();
    BreakJoints(dt);
    m_impl->contacts.Dispatch();
    ++m_stepCount;
    m_stepping = false;
}

void PhysicsWorld::LayOutContacts() {
    if (!m_stepping) RelocateContacts();  // hooks in a step hold the tracker's pairs
}

void PhysicsWorld::RelocateContacts() {
    if (ContactLayout::Compact(m_impl->b2, m_movedContacts)) m_impl->contacts.Relocate(m_movedContacts);
}

// True means the fixtures must be rebuilt. A change of layer alone needs no new shapes, so it is
// settled here by refiltering.
bool PhysicsWorld::CheckCollider(Collider2D& c) {
    if (!(static_cast<const Collider2DSettings&>(c) == c.m_applied) || c.ShapeChanged() ||
        c.transform().LossyScale() != c.m_builtScale)
        return true;
    const int layer = c.gameObject()->Layer();
    if (layer != c.m_builtLayer) {
        c.m_builtLayer = layer;
        for (b2Fixture* f : c.m_fixtures) f->Refilter();
    }
    return false;
}

void PhysicsWorld::PushTransforms() {
    // Each body with its colliders, so an object's data is read once; what later bodies' checks
    // read is asked for early, in the order the pointers to it come in.
    m_rebuild.clear();
    constexpr size_t AHEAD = PUSH_PREFETCH_AHEAD;
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        // Each stage reads pointers that the stage before it fetched. If AHEAD were 2, body 6
        // would be prefetched at i = 0, 2 and 4 and used at 6.
        if (i + 3 * AHEAD < m_bodies.size()) m_bodies[i + 3 * AHEAD]->PrefetchPushState();
        if (i + 2 * AHEAD < m_bodies.size()) m_bodies[i + 2 * AHEAD]->PrefetchTransformAndColliderList();
        if (i + AHEAD < m_bodies.size()) m_bodies[i + AHEAD]->PrefetchColliders();
        Rigidbody2D* rb = m_bodies[i];
        rb->PushTransform();
        for (Collider2D* c : rb->m_colliders)
            if (CheckCollider(*c)) m_rebuild.push_back(c);
    }
    for (Collider2D* c : m_staticColliders) {
        if (CheckCollider(*c)) {
            m_rebuild.push_back(c);
            continue;
        }
        const Transform& t = c->transform();
        Vec3 p = t.Position();
        float angle = t.EulerZ();
        // Compared with the last pose sent rather than with the body, so a collider that stays put
        // costs no SetTransform and no broad-phase update.
        if (p.x != c->m_syncedPosition.x || p.y != c->m_syncedPosition.y || angle != c->m_syncedEulerZ) {
            c->m_ownBody->SetTransform({p.x, p.y}, angle * DEG2RAD);
            c->m_syncedPosition = p.xy();
            c->m_syncedEulerZ = angle;
        }
    }
    // Left until both walks are over, so a rebuild cannot disturb a list that is still being read.
    for (Collider2D* c : m_rebuild) c->BuildFixtures();
}

void PhysicsWorld::PullTransforms() {
    for (Rigidbody2D* rb : m_bodies) {
        // Static and disabled bodies are not moved by a step, so their transforms stand.
        // Registered bodies must have a native body here.
        b2Body* body = rb->m_body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        rb->PullTransform();
    }
}

void PhysicsWorld::JoinPending() {
    for (size_t i = 0; i < m_joints.size(); ++i)
        if (!m_joints[i]->m_joint) m_joints[i]->TryJoin();
}

void PhysicsWorld::BreakJoints(float dt) {
    // Turns impulses into forces. At a dt of 0.02 an impulse of 1.2 is a force of 60, which breaks
    // a joint with a breakForce of 50.
    const float invDt = 1.0f / dt;
    // Joints are gathered first and broken afterwards, because breaking runs listeners that may
    // unregister joints and so reorder m_joints.
    m_breaking.clear();
    for (FixedJoint2D* j : m_joints) {
        if (!j->m_joint) continue;
        const bool byForce = std::isfinite(j->breakForce);
        const bool byTorque = std::isfinite(j->breakTorque);
        if (!byForce && !byTorque) continue;
        if ((byForce && j->m_joint->GetReactionForce(invDt).Length() > j->breakForce) ||
            (byTorque && std::fabs(j->m_joint->GetReactionTorque(invDt)) > j->breakTorque))
            m_breaking.push_back(j);
    }
    if (m_breaking.empty()) return;
    // Listeners may destroy other joints; every joint in the list is still in memory this frame.
    auto breaking = std::move(m_breaking);
    m_breaking.clear();
    // Checked again for each joint, since an earlier listener may have destroyed it or removed its
    // weld.
    for (FixedJoint2D* j : breaking)
        if (!j->IsDestroyed() && j->m_joint) j->Break();
    // Hands the buffer back so that later breaks can reuse its memory.
    if (m_breaking.capacity() < breaking.capacity()) m_breaking = std::move(breaking);
}

// ---- queries

namespace {

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, uint32_t mask, bool all) : m_point(point), m_mask(mask), m_all(all) {}
    bool ReportFixture(b2Fixture* fixture) override {
        Collider2D* c = Collider2D::FromFixture(fixture);
        // Box2D reports fixtures whose bounding boxes meet the query box, so the exact shape test
        // is still needed. Returning true goes on with the search.
        if (!c || !InMask(*c, m_mask) || !fixture->TestPoint(m_point)) return true;
        // A collider made of several convex parts can be hit through more than one fixture but is
        // listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return m_all;
    }
    std::vector<Collider2D*> found;

private:
    b2Vec2 m_point;
    uint32_t m_mask;
    bool m_all;
};

class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(uint32_t mask) : m_mask(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = Collider2D::FromFixture(fixture);
        // Returning -1 makes the ray pass through this fixture as if it were not there.
        if (!c || !InMask(*c, m_mask)) return -1;
        hit.collider = c;
        hit.point = {point.x, point.y};
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        // Cuts the ray off at this hit. Fixtures come in no particular order, but later reports
        // can only be nearer, so the last one stored is the closest.
        return fraction;
    }
    RaycastHit2D hit;

private:
    uint32_t m_mask;
};

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask) const {
    PointQuery query({point.x, point.y}, layerMask, true);
    b2AABB box;
    box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
    box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
    m_impl->b2.QueryAABB(&query, box);
    return std::move(query.found);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) const {
    // Stops at the first match. Where colliders overlap, which one that is depends on Box2D's
    // search order.
    PointQuery query({point.x, point.y}, layerMask, false);
    b2AABB box;
    box.lowerBound.Set(point.x - 1e-4f, point.y - 1e-4f);
    box.upperBound.Set(point.x + 1e-4f, point.y + 1e-4f);
    m_impl->b2.QueryAABB(&query, box);
    return query.found.empty() ? nullptr : query.found.front();
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) const {
    Vec2 d = direction.Normalized();
    if (d.SqrLength() == 0 || !(distance > 0)) return {};
    // The cap keeps the end point finite when the caller passes an infinite distance.
    const float length = std::min(distance, 1.0e5f);
    ClosestRay ray(layerMask);
    b2Vec2 a{origin.x, origin.y};
    b2Vec2 b{origin.x + d.x * length, origin.y + d.y * length};
    m_impl->b2.RayCast(&ray, a, b);
    // The fraction refers to the capped length: 0.25 of a ray 8 long is a distance of 2.
    if (ray.hit.collider) ray.hit.distance = ray.hit.fraction * length;
    return ray.hit;
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return m_impl->contacts.IsTouching(a, b);
}

int PhysicsWorld::BodyCount() const { return m_impl->b2.GetBodyCount(); }

int PhysicsWorld::TouchingPairCount() const { return m_impl->contacts.TouchingCount(); }

}  // namespace engine
