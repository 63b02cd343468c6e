/*
 * Turns a collider's settings and transform into Box2D fixtures, placed on the body of a usable
 * Rigidbody2D found on the object or a parent, or else on a static body made for this collider
 * alone. OnEnable joins the world and builds, Rebuild tears down and builds again, and OnDisable
 * and OnDestroy both end in Leave. m_inWorld and m_world decide whether building is allowed;
 * m_rigidbody, m_body and m_ownBody record what DestroyFixtures has to undo. The last part caches
 * the behaviours that hear about contacts, so that a report need not search components for each
 * pair.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Smallest polygon area Box2D can take without degenerating.
constexpr float MIN_PART_AREA = 1e-6f;
// Farthest a part's point may lie from its body, in world units. Box2D is tuned for objects of
// 0.1 to 10 units; far beyond, areas and inertias overflow floats and its checks abort.
constexpr float MAX_PART_EXTENT = 1000;

// A NaN coordinate fails its comparison, so it counts as out of reach.
bool WithinReach(b2Vec2 p) { return std::fabs(p.x) <= MAX_PART_EXTENT && std::fabs(p.y) <= MAX_PART_EXTENT; }

// Welds points the way Box2D does, so a part that passes here is never replaced by Box2D's
// fallback box. Returns the number of points kept.
int WeldPoints(const b2Vec2* in, int count, b2Vec2* out) {
    // Squared, to compare with b2DistanceSquared: points closer than half of b2_linearSlop are
    // one.
    const float tolerance = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < kept; ++j)
            if (b2DistanceSquared(in[i], out[j]) < tolerance) {
                unique = false;
                break;
            }
        if (unique) out[kept++] = in[i];
    }
    return kept;
}

// Shoelace formula; fabs makes the winding irrelevant. For the unit square (0,0), (1,0), (1,1),
// (0,1) the cross products are 0, 1, 1, 0, so the area is 1.
float Area(const b2Vec2* v, int n) {
    float a = 0;
    for (int i = 0; i < n; ++i) a += b2Cross(v[i], v[(i + 1) % n]);
    return std::fabs(a) * 0.5f;
}

}  // namespace

Collider2D* Collider2D::FromFixture(b2Fixture* fixture) {
    return fixture ? reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer) : nullptr;
}

// Walks upwards from the collider's own object, so the nearest body wins. One that is not usable
// is passed over and the search goes on.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (auto& c : t->gameObject().Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->IsUsable()) return rb;
    return nullptr;
}

void Collider2D::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Of(*this);
    if (!world) return;
    // Ids are per world: an object that moved to another scene gets a new one there.
    if (m_id == 0 || world != m_world) m_id = world->NextColliderId();
    // Both must be set before BuildFixtures, which builds nothing without them.
    m_world = world;
    m_inWorld = true;
    m_world->Register(*this);
    BuildFixtures();
}

void Collider2D::OnDisable() { Leave(); }

void Collider2D::OnDestroy() { Leave(); }

void Collider2D::Leave() {
    if (!m_inWorld) return;
    // Cleared before the teardown: a second Leave returns at once, and a Rebuild called from an
    // exit hook does nothing.
    m_inWorld = false;
    DestroyFixtures();
    if (m_world) {
        m_world->Unregister(*this);
        // Box2D ends a fixture's contacts as the fixture goes, which only queues the pairs. Their
        // exits are sent here rather than left for the next report.
        m_world->Contacts().FlushExits(*this);
    }
}

void Collider2D::Rebuild() {
    if (m_inWorld && m_world) BuildFixtures();
}

void Collider2D::BuildFixtures() {
    DestroyFixtures();
    if (!m_inWorld || !m_world) return;
    b2World& world = m_world->Native();
    Transform& own = transform();
    Rigidbody2D* rb = FindRigidbody();
    const Transform* frame;
    // A Rigidbody2D without a Box2D body in this same world cannot carry fixtures, so the collider
    // becomes static instead.
    if (rb && rb->m_body && rb->m_world == m_world) {
        m_rigidbody = rb;
        m_body = rb->m_body;
        rb->m_colliders.push_back(this);
        frame = &rb->transform();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 p = own.Position();
        float angle = own.EulerZ();
        def.position.Set(p.x, p.y);
        def.angle = angle * DEG2RAD;
        m_ownBody = world.CreateBody(&def);
        m_body = m_ownBody;
        m_world->RegisterStatic(*this);
        // The pose is kept as the transform gives it, with the angle in degrees, while the body
        // got radians.
        m_syncedPosition = p.xy();
        m_syncedEulerZ = angle;
        frame = &own;
    }
    m_builtScale = own.LossyScale();
    m_builtLayer = gameObject()->Layer();
    m_applied = static_cast<const Collider2DSettings&>(*this);
    ShapeApplied();

    // Local points to the body's frame: the object's own scale when the collider sits on the
    // body's object, the full relative transform for a collider on a child.
    const bool sameObject = frame == &own;
    Vec3 framePos = frame->Position();
    float frameAngle = frame->EulerZ() * DEG2RAD;
    // Turning by minus the body's angle undoes its rotation. With the body at (5, 0) turned 90
    // degrees, the world point (5, 2) has the offset (0, 2) and becomes (2, 0).
    const float c = std::cos(-frameAngle), s = std::sin(-frameAngle);
    auto toBody = [&](Vec2 local) -> b2Vec2 {
        // The body already carries this object's position and rotation, so only the scale is left
        // to apply.
        if (sameObject) return {local.x * m_builtScale.x, local.y * m_builtScale.y};
        Vec3 w = own.TransformPoint({local.x, local.y, 0});
        float dx = w.x - framePos.x, dy = w.y - framePos.y;
        return {dx * c - dy * s, dx * s + dy * c};
    };
    // A Box2D circle stays round, so under uneven scale the larger axis decides: radius 0.5 at
    // scale (2, -3) becomes 1.5.
    const float radiusScale = std::max(std::fabs(m_builtScale.x), std::fabs(m_builtScale.y));

    auto& shapes = m_world->ShapeScratch();
    // The list belongs to the world and may still hold the pieces of the collider built before.
    shapes.clear();
    AppendShapes(shapes);
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = std::max(density, 0.0f);
    def.isSensor = isTrigger;
    // FromFixture reads this address back, so the fixtures must be gone before the collider is.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    bool skipped = false;
    for (const ColliderShape& shape : shapes) {
        if (shape.kind == ColliderShape::Kind::Circle) {
            b2CircleShape circle;
            circle.m_p = toBody(shape.center);
            circle.m_radius = shape.radius * radiusScale;
            // Negated comparisons, so that a NaN radius is left out too.
            if (!(circle.m_radius > b2_linearSlop * 0.5f) || !(circle.m_radius <= MAX_PART_EXTENT) ||
                !WithinReach(circle.m_p)) {
                skipped = true;
                continue;
            }
            // CreateFixture clones the shape, so a pointer to a local is enough.
            def.shape = &circle;
            m_fixtures.push_back(m_body->CreateFixture(&def));
        } else {
            b2Vec2 points[MAX_PART_VERTICES], welded[MAX_PART_VERTICES];
            int n = std::min(shape.count, MAX_PART_VERTICES);
            bool inReach = true;
            for (int i = 0; i < n; ++i) inReach = WithinReach(points[i] = toBody(shape.vertices[i])) && inReach;
            // One point out of reach drops the whole part, since zero kept points fail the next
            // test.
            int kept = inReach ? WeldPoints(points, n, welded) : 0;
            // Welding can leave a triangle with two points, while three points in a line pass the
            // count but enclose no area.
            if (kept < 3 || !(Area(welded, kept) > MIN_PART_AREA)) {
                skipped = true;
                continue;
            }
            b2PolygonShape polygon;
            polygon.Set(welded, kept);
            def.shape = &polygon;
            m_fixtures.push_back(m_body->CreateFixture(&def));
        }
    }
    if (skipped)
        Log::Warning("Collider on '" + gameObject()->Name() + "' has a part too small or too large to simulate; it was left out");
    // Box2D recomputes the body's mass while fixtures with density are added, so the Rigidbody2D
    // applies its own after the last one.
    if (m_rigidbody) m_rigidbody->ApplyMass();
}

// Undoes BuildFixtures. It may be called with nothing built, when the list is empty and the
// pointers are null.
void Collider2D::DestroyFixtures() {
    if (m_world) m_world->Contacts().ForgetUnheardStays();  // the body, and so the receivers, may change
    if (m_body && m_world) {
        // Removed one by one, because a Rigidbody2D's body may carry fixtures of other colliders.
        for (b2Fixture* f : m_fixtures) m_body->DestroyFixture(f);
    }
    m_fixtures.clear();
    if (m_rigidbody) {
        Rigidbody2D* rb = m_rigidbody;
        // Detached before ApplyMass, which then sees the body without this collider.
        m_rigidbody = nullptr;
        std::erase(rb->m_colliders, this);
        if (rb->IsUsable()) rb->ApplyMass();
    }
    if (m_ownBody && m_world) {
        m_world->UnregisterStatic(*this);
        m_world->Native().DestroyBody(m_ownBody);
    }
    m_ownBody = nullptr;
    m_body = nullptr;
}

// Works from the shape's pieces and the present transform rather than from fixtures, so it also
// answers while the collider is disabled.
engine::Bounds Collider2D::Bounds() const {
    std::vector<ColliderShape> shapes;
    AppendShapes(shapes);
    const Transform& t = transform();
    // An inside-out box: the first point sets both corners, and if no point comes, lo.x stays
    // above hi.x, which marks an empty shape below.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    auto add = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    Vec3 scale = t.LossyScale();
    float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    for (const ColliderShape& shape : shapes) {
        if (shape.kind == ColliderShape::Kind::Circle) {
            Vec2 c = t.TransformPoint({shape.center.x, shape.center.y, 0}).xy();
            float r = shape.radius * radiusScale;
            add(c - Vec2{r, r});
            add(c + Vec2{r, r});
        } else {
            for (int i = 0; i < shape.count; ++i) add(t.TransformPoint({shape.vertices[i].x, shape.vertices[i].y, 0}).xy());
        }
    }
    if (lo.x > hi.x) {
        Vec2 p = t.Position().xy();
        return {p, p};
    }
    return {lo, hi};
}

// Asks the fixtures, so it answers for the pose of the Box2D body and the last build, and parts
// left out do not count.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    for (b2Fixture* f : m_fixtures)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return m_world && m_inWorld && m_world->IsTouching(*this, other);
}

void Collider2D::SetTrigger(bool value) {
    isTrigger = value;
    Rebuild();
}

// Changes the fixtures in place, which keeps their contacts alive. Box2D mixes friction when a
// contact forms, so existing contacts keep the old value.
void Collider2D::SetFriction(float value) {
    friction = value;
    for (b2Fixture* f : m_fixtures) f->SetFriction(value);
}

void Collider2D::SetBounciness(float value) {
    bounciness = value;
    for (b2Fixture* f : m_fixtures) f->SetRestitution(value);
}

// Goes through a rebuild so that negative values are raised to zero and the body's mass is applied
// again.
void Collider2D::SetDensity(float value) {
    density = value;
    Rebuild();
}

void Collider2D::SetOffset(Vec2 value) {
    offset = value;
    Rebuild();
}

// Tries the cheapest test first: the same report stamp, then no component change anywhere and the
// same body, then the stamps of the two objects concerned. Only when those differ is the list
// filled again.
const std::vector<std::shared_ptr<Behaviour>>& Collider2D::Receivers(uint64_t stamp) {
    if (stamp != 0 && stamp == m_receiversStamp) return m_receivers;
    // A hook is running over this very list; refilling it would break the loop in Send, so the old
    // one serves until the lock is off.
    if (m_receiverLock > 0) return m_receivers;
    const uint64_t latest = GameObject::LatestComponentsStamp();
    if (m_receiversValid && latest == m_receiversCheckedAt && m_rigidbody == m_receiversBody) {
        m_receiversStamp = stamp;
        return m_receivers;
    }
    GameObject* self = gameObject();
    if (!self) return m_receivers;
    m_receiversStamp = stamp;
    m_receiversCheckedAt = latest;
    m_receiversBody = m_rigidbody;
    GameObject* bodyObject = m_rigidbody ? m_rigidbody->gameObject() : nullptr;
    // Otherwise behaviours beside the Rigidbody2D would be listed, and told, twice.
    if (bodyObject == self) bodyObject = nullptr;
    const ReceiverKey keys[2] = {{self, self->ComponentsStamp()},
                                 {bodyObject, bodyObject ? bodyObject->ComponentsStamp() : 0}};
    if (m_receiversValid && keys[0] == m_receiverKeys[0] && keys[1] == m_receiverKeys[1]) return m_receivers;
    m_receivers.clear();
    for (const ReceiverKey& key : keys) {
        if (!key.object) continue;
        for (const auto& c : key.object->Components())
            if (!c->IsDestroyed())
                if (auto b = std::dynamic_pointer_cast<Behaviour>(c)) m_receivers.push_back(std::move(b));
    }
    m_receiverKeys = {keys[0], keys[1]};
    m_receiversValid = true;
    NoteStayHearers();
    return m_receivers;
}

void Collider2D::NoteStayHearers() {
    m_triggerStayHeard = m_collisionStayHeard = false;
    for (const auto& r : m_receivers) {
        m_triggerStayHeard = m_triggerStayHeard || r->HearsStay(true);
        m_collisionStayHeard = m_collisionStayHeard || r->HearsStay(false);
    }
}

}  // namespace engine
