/*
 * Runs one crowded physics scene several times and demands bit-equal results. RunScene builds the
 * scene in a fresh engine, runs it and returns a hash of the final transforms together with a
 * running hash of the contact reports. The tests compare two runs in one process, runs with and
 * without the contacts being laid out anew in memory, and a run in a second process. Anything that
 * changes the order in which objects are created or reports are heard changes the hashes, so the
 * runs being compared have to build the scene alike.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/ContactLayout.h"
#include "support/OtherProcess.h"

using namespace physics_test;

namespace {

// Automatic leaves the world's own layout period alone. The other two set it to 0; EveryFrame then
// adds a behaviour that asks for a layout in each update.
enum class Layout { Automatic, Never, EveryFrame };

struct SceneRun {
    uint64_t transforms = 0;
    uint64_t events = 0;      // every contact report the drops heard, in order
    double mostGathered = 0;  // the most a layout lowered the contact list's scatter (EveryFrame)
};

// Drops, welded pairs, concave pieces and a conveyor-like push, in a box, and drops resting on a
// ledge until one falls on them: 600 steps.
SceneRun RunScene(Layout layout = Layout::Automatic) {
    SceneRun run;
    struct Listen : BehaviourOf<Listen> {
        SceneRun* run = nullptr;
        uint64_t index = 0;
        void Hear(uint64_t what, const Collision2D& c) {
            // The shifts bind tighter than ^, so the kind sits from bit 56 up, the listener's
            // index from bit 40 and the name's hash, with a 64-bit size_t, in the low 40 bits,
            // where the contact count is mixed in. std::hash need only repeat within one run of a
            // program, so this hash can be compared inside a process but not between two.
            const uint64_t heard = what << 56 ^ index << 40 ^ std::hash<std::string>()(c.gameObject->Name()) >> 24 ^
                                   static_cast<uint64_t>(c.ContactCount());
            // Multiplying after each XOR makes the result depend on the order of the reports, not
            // just on their set. Unsigned overflow simply wraps.
            run->events = (run->events ^ heard) * 1099511628211ull;
        }
        void OnCollisionEnter2D(const Collision2D& c) override { Hear(1, c); }
        void OnCollisionStay2D(const Collision2D& c) override { Hear(2, c); }
        void OnCollisionExit2D(const Collision2D& c) override { Hear(3, c); }
    };
    struct LayOut : BehaviourOf<LayOut> {
        SceneRun* run = nullptr;
        void Update(float) override {
            // Scatter is measured on both sides of the call, and the largest drop is kept. It
            // starts from 0, so a layout that gathers nothing leaves it unchanged.
            b2World& b2 = PhysicsWorld::Of(*this)->Native();
            const double before = ContactLayout::Scatter(b2);
            PhysicsWorld::Of(*this)->LayOutContacts();
            run->mostGathered = std::max(run->mostGathered, before - ContactLayout::Scatter(b2));
        }
    };
    struct Push : BehaviourOf<Push> {
        void OnCollisionStay2D(const Collision2D& c) override {
            // Mass cancels out, leaving an acceleration of 1.5 minus the current speed: a resting
            // body of mass 2 gets a force of 3. The push fades as the speed nears 1.5 and reverses
            // above it.
            if (c.rigidbody) c.rigidbody->AddForce({(1.5f - c.rigidbody->Velocity().x) * c.rigidbody->Mass(), 0});
        }
    };
    struct Stick : BehaviourOf<Stick> {
        bool joined = false;
        void OnCollisionEnter2D(const Collision2D& c) override {
            // One joint per drop at most. Walls have no rigidbody, and the pieces and resting
            // drops lack the tag, so none of them is welded to.
            if (joined || !c.rigidbody || !c.gameObject->CompareTag("Drop")) return;
            auto* j = gameObject()->AddComponent<FixedJoint2D>();
            j->breakForce = 70;
            j->SetConnectedBody(c.rigidbody);
            joined = true;
        }
    };
    Engine engine;
    if (layout != Layout::Automatic) engine.ActiveScene().System<PhysicsWorld>().SetContactLayoutPeriod(0);
    // Made in every mode, so the scenes hold the same objects in the same order and their
    // transform hashes stay comparable. Only its component differs.
    GameObject* layoutObject = CreateGameObject("layout");
    if (layout == Layout::EveryFrame) layoutObject->AddComponent<LayOut>()->run = &run;
    uint64_t listeners = 0;
    auto listen = [&](GameObject* o) {
        auto* l = o->AddComponent<Listen>();
        l->run = &run;
        l->index = ++listeners;
    };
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
    // Four rows of 30, from x = -3.5 to 3.17 and y = 5 to 5.75. The gaps of 0.23 and 0.25 exceed
    // the diameter of 0.2, so no two drops start in contact. Every third one, 40 in all, can weld.
    for (int i = 0; i < 120; ++i) {
        GameObject* d = CreateGameObject("drop");
        d->SetTag("Drop");
        d->transform().SetLocalPosition({-3.5f + 0.23f * (i % 30), 5 + 0.25f * (i / 30)});
        d->AddComponent<Rigidbody2D>();
        d->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        if (i % 3 == 0) d->AddComponent<Stick>();
        listen(d);
    }
    box("ledge", {3, 9}, {1.6f, 0.2f}, 0);
    for (int i = 0; i < 4; ++i) {  // asleep within a second, woken by the one from above
        GameObject* d = CreateGameObject("resting");
        // The ledge's top is at y = 9.1, so a centre at 9.2 starts just touching it. The first
        // three stand at x = 2.7, 2.9 and 3.1, one diameter apart; the fourth starts at x = 3.35
        // and y = 25 and needs about 1.8 s to come down.
        d->transform().SetLocalPosition({2.7f + 0.2f * i + (i == 3 ? 0.05f : 0.0f), i == 3 ? 25.0f : 9.2f});
        d->AddComponent<Rigidbody2D>();
        d->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        listen(d);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* piece = CreateGameObject("piece");
        piece->transform().SetLocalPosition({-3 + 1.2f * i, 7.5f});
        piece->transform().SetLocalEulerZ(15.0f * i);
        piece->AddComponent<Rigidbody2D>();
        // The point at (0.4, 0.2) makes a notch in the upper edge. A Box2D polygon is convex, so
        // this outline cannot be a single shape.
        piece->AddComponent<PolygonCollider2D>()->SetPath({{0, 0}, {0.8f, 0}, {0.8f, 0.6f}, {0.4f, 0.2f}, {0, 0.6f}});
    }
    engine.RunFrames(600, STEP);
    run.transforms = engine.ActiveScene().TransformHash();
    return run;
}

constexpr const char* HASH_FILE_ENV = "CHEESEPOT_PHYSICS_HASH_FILE";

}  // namespace

TEST(PhysicsDeterminism, SameHashTwiceInOneProcess) {
    SceneRun first = RunScene(), second = RunScene();
    EXPECT_EQ(first.transforms, second.transforms);
    EXPECT_EQ(first.events, second.events);
}

// Box2D's contacts made again in fresh memory, after every frame, against never: the same poses
// and the same reports.
TEST(PhysicsDeterminism, LayingOutContactsChangesNothing) {
    SceneRun never = RunScene(Layout::Never), everyFrame = RunScene(Layout::EveryFrame);
    // Guards the two comparisons below: had the layouts moved nothing, equal hashes would prove
    // nothing.
    EXPECT_GT(everyFrame.mostGathered, 0.02);
    EXPECT_EQ(never.transforms, everyFrame.transforms);
    EXPECT_EQ(never.events, everyFrame.events);
}

TEST(PhysicsDeterminism, SameHashInAnotherProcess) {
    // This test plays both roles. In the child process a result file is given, so it writes its
    // hash there and returns; the temporary stream is closed at the end of the statement, before
    // the process ends.
    if (auto out = test_support::ChildResultFile(HASH_FILE_ENV)) {
        std::ofstream(*out) << RunScene().transforms;
        return;
    }
    uint64_t here = RunScene().transforms;
    // The text has to match this suite and test name exactly, because the child has to run this
    // very test to produce the file.
    auto there = test_support::RunInOtherProcess("PhysicsDeterminism.SameHashInAnotherProcess", HASH_FILE_ENV);
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(std::to_string(here), *there);
}
