#pragma once
// Shared by the frame benchmarks: wall-clock helpers and a raw Box2D copy of a world (the
// reference stepped in lockstep with ours).
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace bench_support {

using WallClock = std::chrono::steady_clock;
inline double Milliseconds(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
inline double MillisecondsSince(WallClock::time_point start) { return Milliseconds(WallClock::now() - start); }

inline double P99(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const size_t index = static_cast<size_t>(0.99 * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A raw Box2D copy of a world: bodies, fixtures and welds.

class RawCopy {
public:
    explicit RawCopy(b2World& from) : m_world(from.GetGravity()) {
        m_world.SetContinuousPhysics(from.GetContinuousPhysics());
        std::map<b2Body*, b2Body*> copies;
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
                copy->CreateFixture(&fd);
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
            m_world.CreateJoint(&def);
            ++m_welds;
        }
    }
    void Step(float dt) { m_world.Step(dt, 6, 2); }
    int Bodies() const { return m_world.GetBodyCount(); }
    int AwakeBodies() const { return CountAwake(m_world); }
    static int CountAwake(const b2World& world) {
        int awake = 0;
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() != b2_staticBody && b->IsAwake()) ++awake;
        return awake;
    }
    int Welds() const { return m_welds; }

private:
    b2World m_world;
    int m_welds = 0;
};


}  // namespace bench_support
