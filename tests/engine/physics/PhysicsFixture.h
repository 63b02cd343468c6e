/*
 * Provides the engine, the scene helpers and the recording behaviour that the physics tests share.
 * A test builds objects with Box, Ball or Ground, attaches a ContactProbe where it wants to
 * listen, calls Steps and reads the probe's counters and event list. Objects are made in the
 * fixture's engine, which lives for one test, so nothing carries over between tests.
 */
#pragma once
// Shared set-up for the physics tests: an engine whose frames are exactly one physics step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace physics_test {

using namespace engine;

// Seconds per step: 50 steps are one second, and a frame of 2 * STEP runs two.
constexpr float STEP = 0.02f;

// Counts what the physics reports to one object.
class ContactProbe : public BehaviourOf<ContactProbe> {
public:
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    std::vector<std::string> events;  // "CollisionEnter:<other object>" ...
    // A copy of the latest enter or stay. Exits leave it alone, so it still describes the contact
    // as last felt.
    Collision2D lastCollision;
    // Optional; called for collision and trigger enters alike.
    std::function<void(ContactProbe&, GameObject& other)> onEnter;

    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisionEnter;
        Note("CollisionEnter", c.gameObject);
        lastCollision = c;
        // Called last, once the counter, the list and the copy are up to date, because the
        // callback may destroy objects.
        if (onEnter && c.gameObject) onEnter(*this, *c.gameObject);
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        ++collisionStay;
        lastCollision = c;
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        ++collisionExit;
        Note("CollisionExit", c.gameObject);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        ++triggerEnter;
        Note("TriggerEnter", other.gameObject());
        if (onEnter && other.gameObject()) onEnter(*this, *other.gameObject());
    }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStay; }
    void OnTriggerExit2D(Collider2D& other) override {
        ++triggerExit;
        Note("TriggerExit", other.gameObject());
    }

private:
    void Note(const char* what, GameObject* other) {
        // The name is copied at once, so the entry outlives the object. A report without an object
        // is written as "?".
        events.push_back(std::string(what) + ":" + (other ? other->Name() : std::string("?")));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;

    PhysicsWorld& World() { return engine.ActiveScene().System<PhysicsWorld>(); }
    void Steps(int n) {
        // Separate frames, not one long one, so updates and end-of-frame destruction also happen
        // between steps.
        for (int i = 0; i < n; ++i) engine.Frame(STEP);
    }

    GameObject* Box(const std::string& name, Vec2 position, Vec2 size, bool dynamic) {
        GameObject* o = CreateGameObject(name);
        o->transform().SetLocalPosition(position);
        // Without a body the collider is static, and reports about it carry a null rigidbody.
        if (dynamic) o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }
    GameObject* Ball(const std::string& name, Vec2 position, float radius) {
        GameObject* o = CreateGameObject(name);
        o->transform().SetLocalPosition(position);
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    // One unit thick and centred at -0.5, so its top is at y = 0 and a shape rests on it with its
    // centre at half its height.
    GameObject* Ground() { return Box("ground", {0, -0.5f}, {20, 1}, false); }
};

}  // namespace physics_test
