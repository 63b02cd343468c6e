#include <fstream>
#include <string>

#include "PhysicsFixture.h"
#include "support/OtherProcess.h"

using namespace physics_test;

namespace {

// Drops, welded pairs, concave pieces and a conveyor-like push, in a box: 600 steps.
uint64_t RunScene() {
    struct Push : BehaviourOf<Push> {
        void OnCollisionStay2D(const Collision2D& c) override {
            if (c.rigidbody) c.rigidbody->AddForce({(1.5f - c.rigidbody->Velocity().x) * c.rigidbody->Mass(), 0});
        }
    };
    struct Stick : BehaviourOf<Stick> {
        bool joined = false;
        void OnCollisionEnter2D(const Collision2D& c) override {
            if (joined || !c.rigidbody || !c.gameObject->CompareTag("Drop")) return;
            auto* j = gameObject()->AddComponent<FixedJoint2D>();
            j->breakForce = 70;
            j->SetConnectedBody(c.rigidbody);
            joined = true;
        }
    };
    Engine engine;
    auto box = [](const char* name, Vec2 p, Vec2 size, float angle) {
        GameObject* o = CreateGameObject(name);
        o->transform().SetLocalPosition(p);
        o->transform().SetLocalEulerZ(angle);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    };
    box("floor", {0, -0.5f}, {8, 1}, 0)->AddComponent<Push>();
    box("left", {-4.5f, 4}, {1, 10}, 0);
    box("right", {4.5f, 4}, {1, 10}, 0);
    box("ramp", {1, 3}, {4, 0.2f}, -20);
    for (int i = 0; i < 120; ++i) {
        GameObject* d = CreateGameObject("drop");
        d->SetTag("Drop");
        d->transform().SetLocalPosition({-3.5f + 0.23f * (i % 30), 5 + 0.25f * (i / 30)});
        d->AddComponent<Rigidbody2D>();
        d->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        if (i % 3 == 0) d->AddComponent<Stick>();
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* piece = CreateGameObject("piece");
        piece->transform().SetLocalPosition({-3 + 1.2f * i, 7.5f});
        piece->transform().SetLocalEulerZ(15.0f * i);
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<PolygonCollider2D>()->SetPath({{0, 0}, {0.8f, 0}, {0.8f, 0.6f}, {0.4f, 0.2f}, {0, 0.6f}});
    }
    engine.RunFrames(600, STEP);
    return engine.ActiveScene().TransformHash();
}

constexpr const char* HASH_FILE_ENV = "CHEESEPOT_PHYSICS_HASH_FILE";

}  // namespace

TEST(PhysicsDeterminism, SameHashTwiceInOneProcess) {
    uint64_t first = RunScene();
    uint64_t second = RunScene();
    EXPECT_EQ(first, second);
}

TEST(PhysicsDeterminism, SameHashInAnotherProcess) {
    if (auto out = test_support::ChildResultFile(HASH_FILE_ENV)) {
        std::ofstream(*out) << RunScene();
        return;
    }
    uint64_t here = RunScene();
    auto there = test_support::RunInOtherProcess("PhysicsDeterminism.SameHashInAnotherProcess", HASH_FILE_ENV);
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(std::to_string(here), *there);
}
