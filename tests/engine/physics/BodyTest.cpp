/*
 * Checks how rigidbodies and colliders are mirrored into a Box2D world and how the simulated poses
 * come back to the transforms. Settings, forces and moved transforms go into the world by the next
 * step, and each step writes the new pose to the object. A collider belongs to the nearest fitting
 * Rigidbody2D or, lacking one, gets a static body of its own. Tests that compute exact motion
 * first turn gravity off. The expected distances rest on a step of 0.02 s, so 50 steps make one
 * second.
 */
#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using namespace physics_test;

TEST_F(PhysicsTest, FallingBoxLandsOnStaticGround) {
    Ground();
    GameObject* box = Box("box", {0, 5}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    Steps(1);
    EXPECT_LT(box->transform().Position().y, 5.0f) << "gravity pulls";
    EXPECT_NEAR(rb->Velocity().y, -9.81f * STEP, 1e-4);
    // The box falls 4.5 units in a little under a second, about 48 steps. The rest of the 4
    // seconds lets it settle and fall asleep. Its centre ends half its height above the ground,
    // give or take the small gap or overlap Box2D leaves between resting shapes.
    Steps(200);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform().EulerZ(), 0.0f, 0.5f);
    EXPECT_LT(rb->Velocity().Length(), 0.01f);
    EXPECT_FALSE(rb->IsAwake()) << "a body at rest goes to sleep";
    EXPECT_EQ(World().RigidbodyCount(), 1);
    EXPECT_EQ(World().BodyCount(), 2) << "the ground collider has a static body of its own";
}

TEST_F(PhysicsTest, KinematicAndStaticBodiesIgnoreGravityAndPushes) {
    struct Case {
        RigidbodyType2D type;
        bool movesWithVelocity;
    };
    for (Case c : {Case{RigidbodyType2D::Kinematic, true}, Case{RigidbodyType2D::Static, false}}) {
        GameObject* box = Box("box", {0, 5}, {1, 1}, true);
        auto* rb = box->GetComponent<Rigidbody2D>();
        // Lets the box fall as a dynamic body first, so the test covers a change of type on a
        // moving body.
        Steps(5);
        ASSERT_LT(box->transform().Position().y, 5.0f);
        rb->SetBodyType(c.type);
        // Replaces the falling speed from those five steps too, which a kinematic body would
        // otherwise carry on with.
        rb->SetVelocity({1, 0});
        rb->AddForce({0, 1000});
        Vec3 before = box->transform().Position();
        Steps(10);
        Vec3 after = box->transform().Position();
        EXPECT_FLOAT_EQ(after.y, before.y);
        if (c.movesWithVelocity)
            EXPECT_NEAR(after.x - before.x, 10 * STEP * 1.0f, 1e-4);
        else
            EXPECT_FLOAT_EQ(after.x, before.x);
        // Back to dynamic: gravity again.
        rb->SetBodyType(RigidbodyType2D::Dynamic);
        Steps(2);
        EXPECT_LT(box->transform().Position().y, after.y);
        // The next case puts its box in the same place, where a leftover one would collide with
        // it.
        DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, SleepStopsABodyUntilWokenOrTouched) {
    GameObject* box = Box("box", {0, 5}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    Steps(3);
    rb->Sleep();
    EXPECT_FALSE(rb->IsAwake());
    // Sleep also clears the velocity, so after waking the box falls from rest.
    EXPECT_EQ(rb->Velocity().Length(), 0.0f);
    float y = box->transform().Position().y;
    Steps(20);
    // Exact equality is right here: a sleeping body is not integrated at all, so not even rounding
    // may change its position.
    EXPECT_EQ(box->transform().Position().y, y) << "a sleeping body hangs where it is";
    rb->WakeUp();
    Steps(1);
    EXPECT_LT(box->transform().Position().y, y);

    // A falling body that hits a sleeping one wakes it.
    rb->Sleep();
    y = box->transform().Position().y;
    // Both boxes are 1 high, so centres 3 apart leave a gap of 2. After 30 steps the hammer has
    // fallen about 1.8, and it hits around step 32, between the two checks below.
    Box("hammer", {0, y + 3}, {1, 1}, true);
    Steps(30);
    EXPECT_EQ(box->transform().Position().y, y) << "still asleep before the hit";
    Steps(30);
    EXPECT_LT(box->transform().Position().y, y - 0.1f);
}

TEST_F(PhysicsTest, StartAsleepAndNeverSleepModes) {
    // StartAsleep has to be in place when the body is built. A template has no body, so the mode
    // can be set there and is copied to the instance before its body exists.
    auto prototype = GameObject::CreateTemplate("asleep");
    prototype->transform().SetLocalPosition({0, 5});
    prototype->AddComponent<Rigidbody2D>()->sleepMode = RigidbodySleepMode2D::StartAsleep;
    prototype->AddComponent<BoxCollider2D>();
    GameObject* asleep = Instantiate(*prototype);
    EXPECT_FALSE(asleep->GetComponent<Rigidbody2D>()->IsAwake());
    Steps(10);
    EXPECT_EQ(asleep->transform().Position().y, 5.0f);

    Ground();
    // Starts at the height where a 1 x 1 box rests, so it lies still for 4 seconds, long enough
    // for an ordinary body to fall asleep.
    GameObject* restless = CreateGameObject("restless");
    restless->transform().SetLocalPosition({3, 0.5f});
    // Set on a live body: applied at the next step.
    restless->AddComponent<Rigidbody2D>()->sleepMode = RigidbodySleepMode2D::NeverSleep;
    restless->AddComponent<BoxCollider2D>();
    Steps(200);
    EXPECT_TRUE(restless->GetComponent<Rigidbody2D>()->IsAwake());
}

TEST_F(PhysicsTest, ContinuousForceActsForOneStepAndImpulseAtOnce) {
    World().SetGravity({0, 0});
    GameObject* box = Box("box", {0, 0}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    // The 1 x 1 box has area 1, so a mass of 2 can only come from this call.
    rb->SetMass(2);
    EXPECT_FLOAT_EQ(rb->Mass(), 2.0f) << "the given mass, not the area";
    rb->AddForce({4, 0});
    Steps(1);
    // 4 / 2 * 0.02 = 0.04. The second step must leave the velocity there; a force that stayed on
    // would double it to 0.08.
    EXPECT_NEAR(rb->Velocity().x, 4.0f / 2.0f * STEP, 1e-6) << "a = F / m over one step";
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, 4.0f / 2.0f * STEP, 1e-6) << "the force is gone after its step";
    rb->AddImpulse({0, 2});
    // Checked without a step: an impulse changes the velocity at once, by 2 / 2 = 1.
    EXPECT_NEAR(rb->Velocity().y, 1.0f, 1e-6);
}

TEST_F(PhysicsTest, ConveyorStyleForceDrivesTowardATargetSpeed) {
    // Pushing with (target - vx) * mass every step drives vx to the target.
    struct Belt : BehaviourOf<Belt> {
        Rigidbody2D* body = nullptr;
        void FixedUpdate(float) override {
            // The mass cancels out, so each step closes 0.02 of the remaining gap to the target of
            // 2. After 400 steps the gap is 2 * 0.98^400, about 0.0006, which is inside the
            // tolerance. The force has to be given again in every FixedUpdate because it lasts for
            // one step only.
            body->AddForce(Vec2{1, 0} * ((100.0f / 50.0f - body->Velocity().x) * body->Mass()));
        }
    };
    World().SetGravity({0, 0});
    GameObject* box = Box("box", {0, 0}, {1, 1}, true);
    // The pointer is set before the first step, since FixedUpdate uses it without a check.
    box->AddComponent<Belt>()->body = box->GetComponent<Rigidbody2D>();
    Steps(400);
    EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->Velocity().x, 2.0f, 1e-3);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsTheBody) {
    World().SetGravity({0, 0});
    GameObject* box = Box("box", {0, 0}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Steps(1);
    box->transform().SetPosition({10, 3, 0});
    box->transform().SetEulerZ(90);
    Steps(1);
    // The new pose is taken over before the step moves the body, so one step of travel, 0.02, is
    // added to the 10. Velocity is in world space: the quarter turn does not redirect it, and y
    // stays 3.
    EXPECT_NEAR(rb->Position().x, 10 + STEP, 1e-5) << "teleported, and the velocity kept";
    EXPECT_NEAR(rb->Position().y, 3, 1e-5);
    EXPECT_NEAR(rb->Rotation(), 90, 1e-3);
    EXPECT_NEAR(box->transform().Position().x, 10 + STEP, 1e-5);
}

TEST_F(PhysicsTest, ParentedBodyWritesWorldPose) {
    World().SetGravity({0, 0});
    GameObject* parent = CreateGameObject("parent");
    parent->transform().SetLocalPosition({5, 5});
    parent->transform().SetLocalEulerZ(90);
    GameObject* child = CreateGameObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    auto* rb = child->AddComponent<Rigidbody2D>();
    child->AddComponent<CircleCollider2D>();
    // The parent's quarter turn takes the local (1, 0) to (0, 1), and adding its position (5, 5)
    // gives (5, 6). The body has this pose as soon as it is added, without a step.
    EXPECT_NEAR(rb->Position().x, 5, 1e-5);
    EXPECT_NEAR(rb->Position().y, 6, 1e-5);
    rb->SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(child->transform().Position().x, 6, 1e-4);
    EXPECT_NEAR(child->transform().Position().y, 6, 1e-4);
    // One second at speed 1 moves the child to (6, 6), which is (1, 1) from the parent. Turned
    // back by 90 degrees that is the local position (1, -1).
    EXPECT_NEAR(child->transform().LocalPosition().y, -1, 1e-4) << "local space follows the parent's turn";
    // Moving the parent carries the body along.
    parent->transform().SetLocalPosition({0, 0});
    Steps(1);
    // With the parent at the origin the local (1, -1) becomes the world point (1, 1), and the step
    // then adds its own 0.02.
    EXPECT_NEAR(rb->Position().x, 1 + STEP, 1e-4);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndScaleShapes) {
    World().SetGravity({0, 0});
    GameObject* root = CreateGameObject("root");
    root->transform().SetLocalScale({2, 2, 1});
    // Until the rigidbody comes this collider has a static body of its own. Adoption must give
    // that up, or the body count below would be more than 1.
    auto* box = root->AddComponent<BoxCollider2D>();  // before the body: adopted when it comes
    GameObject* arm = CreateGameObject("arm", &root->transform());
    arm->transform().SetLocalPosition({1, 0});
    arm->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* rb = root->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    EXPECT_EQ(arm->GetComponent<CircleCollider2D>()->AttachedRigidbody(), rb);
    EXPECT_EQ(rb->AttachedColliders().size(), 2u);
    EXPECT_EQ(World().BodyCount(), 1);
    EXPECT_TRUE(World().OverlapPoint({0.9f, 0.9f}) == box) << "scaled box reaches 1";
    EXPECT_TRUE(World().OverlapPoint({2.4f, 0}) == arm->GetComponent<CircleCollider2D>());
    // The root's scale of 2 applies to the offset and the radius: the circle sits at x = 2 with
    // radius 0.5 and spans 1.5 to 2.5.
    Bounds b = arm->GetComponent<CircleCollider2D>()->Bounds();
    EXPECT_NEAR(b.min.x, 1.5f, 1e-5);
    EXPECT_NEAR(b.max.x, 2.5f, 1e-5);

    // Rescaling rebuilds the shape.
    root->transform().SetLocalScale({1, 1, 1});
    // The change of scale is picked up by the step. The box then reaches only 0.5, so (0.9, 0.9)
    // is outside it.
    Steps(1);
    EXPECT_EQ(World().OverlapPoint({0.9f, 0.9f}), nullptr);

    DestroyImmediate(root);
    EXPECT_EQ(World().BodyCount(), 0) << "destroying the object removes its body";
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesStaticColliders) {
    GameObject* box = Box("box", {0, 3}, {1, 1}, true);
    auto* collider = box->GetComponent<BoxCollider2D>();
    // Destroys the component alone. The object and its collider live on, and the collider goes
    // back to a static body, which is why the box hangs at exactly 3 afterwards.
    engine.DestroyImmediate(*box->GetComponent<Rigidbody2D>());
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);
    EXPECT_EQ(World().BodyCount(), 1);
    Steps(10);
    EXPECT_EQ(box->transform().Position().y, 3.0f);
    EXPECT_EQ(World().OverlapPoint({0, 3}), collider);
}

TEST_F(PhysicsTest, TemplateCopiesSettingsButBuildTheirOwnBodies) {
    auto prototype = GameObject::CreateTemplate("piece");
    auto* rb = prototype->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    rb->mass = 3;
    auto* poly = prototype->AddComponent<PolygonCollider2D>();
    // A concave outline whose notch reaches down to (1, 1). At y = 1.6 it is open from x = 0.4 to
    // 1.6, so a query at 1 finds nothing while 0.3 is in the left arm. For the copy at x = 5, 6.7
    // is in the right arm.
    poly->SetPath({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
    poly->isTrigger = true;
    EXPECT_EQ(rb->NativeBody(), nullptr) << "templates never touch the world";

    GameObject* a = Instantiate(*prototype, Vec3{0, 0}, 0);
    GameObject* b = Instantiate(*prototype, Vec3{5, 0}, 0);
    auto* ra = a->GetComponent<Rigidbody2D>();
    auto* rbb = b->GetComponent<Rigidbody2D>();
    ASSERT_NE(ra->NativeBody(), nullptr);
    // Settings are copied from the template, but two instances sharing one native body would move
    // as one.
    EXPECT_NE(ra->NativeBody(), rbb->NativeBody());
    EXPECT_EQ(ra->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(ra->mass, 3.0f);
    auto* pa = a->GetComponent<PolygonCollider2D>();
    EXPECT_TRUE(pa->isTrigger);
    EXPECT_EQ(pa->Path().size(), 5u);
    EXPECT_GE(pa->NativeFixtures().size(), 2u) << "a concave path is several convex parts";
    EXPECT_EQ(World().OverlapPoint({1, 1.6f}), nullptr) << "the notch is empty";
    EXPECT_EQ(World().OverlapPoint({0.3f, 1.6f}), pa);
    EXPECT_EQ(World().OverlapPoint({6.7f, 1.6f}), b->GetComponent<PolygonCollider2D>());
}

TEST_F(PhysicsTest, VelocitySetBeforeTheBodyExistsIsKept) {
    World().SetGravity({0, 0});
    GameObject* o = CreateGameObject("o");
    // Deactivated before the components are added, so no body is built yet and the rigidbody
    // itself has to hold the velocity until activation.
    o->SetActive(false);
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>();
    rb->SetVelocity({3, 0});
    EXPECT_EQ(rb->NativeBody(), nullptr);
    o->SetActive(true);
    Steps(1);
    EXPECT_NEAR(o->transform().Position().x, 3 * STEP, 1e-5);
    // Deactivated, the body keeps its velocity but does not move.
    o->SetActive(false);
    Steps(5);
    EXPECT_NEAR(o->transform().Position().x, 3 * STEP, 1e-5);
    // Read while the object is inactive, so the velocity has to survive the body leaving the
    // simulation.
    EXPECT_NEAR(rb->Velocity().x, 3, 1e-5);
}

TEST_F(PhysicsTest, SimulatedFlagTakesTheBodyOutOfTheWorld) {
    GameObject* box = Box("box", {0, 5}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    // Called before any step, so the box must stay at exactly 5. Point queries must not find it
    // either, because its shapes are out of the world and not merely still.
    rb->SetSimulated(false);
    Steps(10);
    EXPECT_EQ(box->transform().Position().y, 5.0f);
    EXPECT_EQ(World().OverlapPoint({0, 5}), nullptr);
    rb->SetSimulated(true);
    Steps(1);
    EXPECT_LT(box->transform().Position().y, 5.0f);
}

TEST_F(PhysicsTest, QueriesFindCollidersByPointAndRay) {
    auto* ground = Ground()->GetComponent<Collider2D>();
    // Spans x 4.5 to 5.5 and y -0.5 to 3.5. The ray at y = 2 therefore meets its left face after
    // 4.5, and its foot overlaps the ground, so (5, -0.2) lies in both colliders.
    GameObject* wall = Box("wall", {5, 1.5f}, {1, 4}, false);
    wall->SetLayer(3);
    RaycastHit2D hit = World().Raycast({0, 2}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider2D>());
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_FALSE(World().Raycast({0, 2}, {1, 0}, 4.0f)) << "too short";
    // The mask has a bit for each layer to include; inverting the wall's bit keeps all the others.
    EXPECT_FALSE(World().Raycast({0, 2}, {1, 0}, INFINITY, ~(1u << 3))) << "layer left out";
    EXPECT_EQ(World().OverlapPoint({0, -0.5f}), ground);
    EXPECT_EQ(World().OverlapPointAll({5, -0.2f}).size(), 2u) << "the wall stands in the ground";
    EXPECT_EQ(World().OverlapPointAll({5, -0.2f}, 1u << 3).size(), 1u);
    EXPECT_EQ(World().OverlapPoint({0, 10}), nullptr);
}

TEST_F(PhysicsTest, FieldsChangedOnALiveBodyApplyAtTheNextStep) {
    GameObject* box = Box("box", {0, 5}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    auto* collider = box->GetComponent<BoxCollider2D>();
    // Plain field writes, with no setter to pass them on: the next step has to notice the
    // difference and update the body and the shape.
    rb->bodyType = RigidbodyType2D::Static;
    collider->size = {4, 1};
    Steps(10);
    EXPECT_EQ(box->transform().Position().y, 5.0f);
    // The original box reached x = 0.5 and the resized one reaches 2, so a hit at 1.9 proves that
    // the shape was rebuilt.
    EXPECT_EQ(World().OverlapPoint({1.9f, 5}), collider);
    collider->isTrigger = true;
    Steps(1);
    EXPECT_TRUE(collider->NativeFixtures().front()->IsSensor());
}

TEST_F(PhysicsTest, ManySidedPolygonLandsFlat) {
    Ground();
    std::vector<Vec2> ring;
    for (int i = 0; i < 24; ++i) {
        float a = 2 * PI * i / 24;
        float r = i % 2 ? 0.6f : 1.0f;  // a star: concave, more than 8 corners
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    GameObject* star = CreateGameObject("star");
    star->transform().SetLocalPosition({0, 3});
    star->AddComponent<Rigidbody2D>();
    auto* poly = star->AddComponent<PolygonCollider2D>();
    poly->SetPath(ring);
    // Checked right after SetPath: a live collider splits its path and builds the fixtures without
    // waiting for a step.
    EXPECT_GE(poly->NativeFixtures().size(), 3u);
    // Each part becomes one Box2D polygon, which holds a limited number of vertices, so splitting
    // into convex pieces is not enough; they must be small as well.
    for (const auto& part : poly->Parts()) EXPECT_LE(part.size(), static_cast<size_t>(MAX_PART_VERTICES));
    // Six seconds, to fall, rock over the tips and come to rest.
    Steps(300);
    Bounds b = poly->Bounds();
    EXPECT_NEAR(b.min.y, 0, 0.03f) << "rests on the ground";
    EXPECT_LT(star->GetComponent<Rigidbody2D>()->Velocity().Length(), 0.01f);
}

TEST_F(PhysicsTest, AWorldThatDoesNotSimulateStandsStillUntilItDoesAgain) {
    Ground();
    GameObject* box = Box("box", {0, 5}, {1, 1}, true);
    auto* rb = box->GetComponent<Rigidbody2D>();
    Steps(3);
    // Taken in mid-fall, with a velocity of about -0.59, so the checks below show that the motion
    // is frozen and not lost.
    const Vec3 held = box->transform().Position();
    const Vec2 velocity = rb->Velocity();
    const long long steps = World().StepCount();
    World().SetAutoSimulation(false);
    Steps(50);
    EXPECT_EQ(box->transform().Position(), held);
    EXPECT_EQ(rb->Velocity(), velocity);
    EXPECT_EQ(World().StepCount(), steps);
    // A hand step still steps it.
    World().Step(STEP);
    // The switch governs only the stepping done by the frame loop; a direct call to Step moves the
    // world regardless.
    EXPECT_LT(box->transform().Position().y, held.y);
    World().SetAutoSimulation(true);
    Steps(200);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.02f);
}

// Parts Box2D cannot take (its checks abort on overflowing areas and masses) never reach it: the
// collider leaves them out with a warning and the world steps on.
TEST_F(PhysicsTest, PartsTooLargeOrTooSmallForBox2DAreLeftOut) {
    // A float ends near 3.4e38. A side of 5e19 is still finite, but its square, 2.5e39, is not, so
    // the area overflows long before the coordinates do. At the other end, 1e-9 squared leaves an
    // area of only 1e-18.
    struct Case {
        const char* name;
        bool circle;
        float scale;
        bool dynamic;
    };
    const Case cases[] = {
        {"box of scale 1e25", false, 1e25f, false}, {"dynamic box of scale 5e19", false, 5e19f, true},
        {"circle of scale 5e19", true, 5e19f, true}, {"box of scale 1e-9", false, 1e-9f, true},
        {"circle of scale 1e-9", true, 1e-9f, false},
    };
    Ground();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of 1 below means this collider warned exactly once.
        Log::Clear();
        GameObject* o = CreateGameObject(c.name);
        o->transform().SetLocalPosition({0, 2});
        o->transform().SetLocalScale({c.scale, c.scale, 1});
        // The rigidbody goes on first, so the collider is built directly for its final body. Added
        // the other way round it would be built again on adoption, which could repeat the warning.
        if (c.dynamic) o->AddComponent<Rigidbody2D>();
        // The two results are unrelated pointer types, so one is cast to the base class to give
        // the conditional a common type.
        Collider2D* collider = c.circle ? static_cast<Collider2D*>(o->AddComponent<CircleCollider2D>())
                                        : o->AddComponent<BoxCollider2D>();
        EXPECT_TRUE(collider->NativeFixtures().empty());
        EXPECT_EQ(Log::Count(LogLevel::Warning, "too small or too large to simulate"), 1u);
        // The objects stay in the world, so these steps show that it still runs with all the
        // refused colliders so far present.
        Steps(2);
    }
    GameObject* fine = Box("fine", {0, 3}, {1, 1}, true);
    // Guards the limit from the other side: a box 900 wide and 1 high must keep its fixture.
    fine->transform().SetLocalScale({900, 1, 1});
    EXPECT_EQ(fine->GetComponent<BoxCollider2D>()->NativeFixtures().size(), 1u) << "large but within reach";
}
