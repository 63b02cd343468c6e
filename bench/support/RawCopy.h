#pragma once
// The raw Box2D reference of the physics benchmarks, stepped in lockstep with ours.
#include <box2d/box2d.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/physics/FixedJoint2D.h"

namespace bench_support {

// A raw Box2D copy of a world in the state it is in: bodies, fixtures, their broad-phase boxes,
// welds with their break limits, and the touching contacts with their impulses (so the copy's
// first step warm-starts as the original's does). Each step tests every breakable weld as our world does; FollowBreaks then
// removes the welds that the original broke, so both step the same joints.
class RawCopy {
public:
    explicit RawCopy(b2World& from) : m_world(from.GetGravity()) {
        m_world.SetContinuousPhysics(from.GetContinuousPhysics());
        std::map<b2Body*, b2Body*> copies;
        std::map<const b2Fixture*, b2Fixture*> fixtures;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.gravityScale = b->GetGravityScale();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            def.allowSleep = b->IsSleepingAllowed();
            def.enabled = b->IsEnabled();
            b2Body* copy = m_world.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.density = f->GetDensity();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                fixtures[f] = copy->CreateFixture(&fd);
            }
            b2MassData mass;
            b->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
            copies[b] = copy;
        }
        for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
            if (j->GetType() != e_weldJoint) continue;
            auto* weld = static_cast<b2WeldJoint*>(j);
            b2WeldJointDef def;
            def.bodyA = copies[weld->GetBodyA()];
            def.bodyB = copies[weld->GetBodyB()];
            def.localAnchorA = weld->GetLocalAnchorA();
            def.localAnchorB = weld->GetLocalAnchorB();
            def.referenceAngle = weld->GetReferenceAngle();
            def.stiffness = weld->GetStiffness();
            def.damping = weld->GetDamping();
            def.collideConnected = weld->GetCollideConnected();
            Weld w{j, m_world.CreateJoint(&def)};
            if (auto* owner = reinterpret_cast<const engine::FixedJoint2D*>(j->GetUserData().pointer)) {
                w.breakForce = owner->breakForce;
                w.breakTorque = owner->breakTorque;
            }
            m_welds.push_back(w);
        }
        MatchFatBoxes(from, fixtures);
        // A step of no time finds the contacts; then they take the original's manifolds.
        m_world.Step(0, 6, 2);
        std::map<std::pair<const b2Fixture*, const b2Fixture*>, b2Contact*> theirs;
        for (b2Contact* c = from.GetContactList(); c; c = c->GetNext())
            theirs[{fixtures[c->GetFixtureA()], fixtures[c->GetFixtureB()]}] = c;
        for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext()) {
            auto it = theirs.find({c->GetFixtureA(), c->GetFixtureB()});
            if (it != theirs.end()) {
                if (!it->second->IsTouching()) continue;
                *c->GetManifold() = *it->second->GetManifold();
                ++m_warmContacts;
                continue;
            }
            // The same pair the other way round (shapes of one kind): the impulses by point, the
            // friction impulse turned with the normal.
            it = theirs.find({c->GetFixtureB(), c->GetFixtureA()});
            if (it == theirs.end() || !it->second->IsTouching()) continue;
            b2Manifold* mine = c->GetManifold();
            const b2Manifold* other = it->second->GetManifold();
            if (mine->pointCount != other->pointCount) continue;
            for (int p = 0; p < mine->pointCount; ++p) {
                mine->points[p].normalImpulse = other->points[p].normalImpulse;
                mine->points[p].tangentImpulse = -other->points[p].tangentImpulse;
            }
            ++m_warmContacts;
        }
    }
    // One step, then the break test of every breakable weld (as our world does after its step).
    void Step(float dt) {
        m_world.Step(dt, 6, 2);
        const float invDt = 1.0f / dt;
        for (Weld& w : m_welds) {
            if (!w.copy) continue;
            const bool byForce = std::isfinite(w.breakForce), byTorque = std::isfinite(w.breakTorque);
            if ((byForce && w.copy->GetReactionForce(invDt).Length() > w.breakForce) ||
                (byTorque && std::fabs(w.copy->GetReactionTorque(invDt)) > w.breakTorque))
                ++m_overLimit;
        }
    }
    // Removes the welds that the original no longer has.
    void FollowBreaks(const b2World& original) {
        std::set<const b2Joint*> alive;
        for (const b2Joint* j = original.GetJointList(); j; j = j->GetNext()) alive.insert(j);
        for (Weld& w : m_welds)
            if (w.copy && !alive.count(w.original)) {
                m_world.DestroyJoint(w.copy);
                w.copy = nullptr;
                ++m_broken;
            }
    }
    b2World& World() { return m_world; }
    int Bodies() const { return m_world.GetBodyCount(); }
    int AwakeBodies() const { return CountAwake(m_world); }
    static int CountAwake(const b2World& world) {
        int awake = 0;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsAwake()) ++awake;
        return awake;
    }
    int Welds() const { return m_world.GetJointCount(); }
    int Contacts() const { return m_world.GetContactCount(); }
    int Broken() const { return m_broken; }
    int WarmContacts() const { return m_warmContacts; }

private:
    // The broad phase's proxies with their fixtures.
    struct ProxyList {
        const b2BroadPhase* broadPhase;
        std::vector<std::pair<const b2Fixture*, int32>> found;
        bool QueryCallback(int32 proxyId) {
            found.emplace_back(static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture, proxyId);
            return true;
        }
    };
    static std::vector<std::pair<const b2Fixture*, int32>> Proxies(const b2BroadPhase& broadPhase) {
        ProxyList list{&broadPhase, {}};
        b2AABB all;
        all.lowerBound.Set(-FLT_MAX, -FLT_MAX);
        all.upperBound.Set(FLT_MAX, FLT_MAX);
        broadPhase.Query(&list, all);
        return std::move(list.found);
    }
    // A value that, less the margin, gives the bound (within a few steps of rounding).
    static float Shrunk(float bound, float margin) {
        float v = bound + margin;
        for (int i = 0; i < 8 && v - margin != bound; ++i) v = std::nextafter(v, v - margin < bound ? INFINITY : -INFINITY);
        return v;
    }
    // Gives each copied fixture the enlarged box it has in the original's broad phase (to a
    // rounding), so the copy keeps the contacts the original keeps: a fresh world's boxes hug
    // its shapes, while the original's still stretch the way its drops fell.
    void MatchFatBoxes(const b2World& from, const std::map<const b2Fixture*, b2Fixture*>& fixtures) {
        auto& mine = const_cast<b2BroadPhase&>(m_world.GetContactManager().m_broadPhase);
        const b2BroadPhase& theirs = from.GetContactManager().m_broadPhase;
        std::map<const b2Fixture*, int32> myProxy;
        for (auto [fixture, proxy] : Proxies(mine)) myProxy[fixture] = proxy;
        const float r = b2_aabbExtension;
        for (auto [fixture, proxy] : Proxies(theirs)) {
            const int32 id = myProxy.at(fixtures.at(fixture));
            const b2AABB& fat = theirs.GetFatAABB(proxy);
            b2AABB core;
            core.lowerBound.Set(Shrunk(fat.lowerBound.x, r), Shrunk(fat.lowerBound.y, r));
            core.upperBound.Set(-Shrunk(-fat.upperBound.x, r), -Shrunk(-fat.upperBound.y, r));
            b2AABB away = core;  // out of the way first, so the box is set anew
            away.lowerBound.x += 1e6f;
            away.upperBound.x += 1e6f;
            mine.MoveProxy(id, away, b2Vec2_zero);
            mine.MoveProxy(id, core, b2Vec2_zero);
        }
    }
    struct Weld {
        const b2Joint* original = nullptr;
        b2Joint* copy = nullptr;
        float breakForce = INFINITY, breakTorque = INFINITY;
    };
    b2World m_world;
    std::vector<Weld> m_welds;
    int m_broken = 0;
    int m_warmContacts = 0;
    long long m_overLimit = 0;
};

}  // namespace bench_support
