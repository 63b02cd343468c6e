#include <cmath>

#include "ObstacleFixture.h"
#include "objects/ConveyorController.h"

namespace cheesepot::obstacles_test {
namespace {

class ConveyorForceTest : public ObstacleTest {
protected:
    // A long frictionless belt without rollers, its top at y = 0.5, and gravity off, so the belt
    // is the only thing that changes a body's velocity along x.
    ConveyorController* Belt(RotateDirection direction, float speed) {
        World().SetGravity({0, 0});
        auto belt = BlockTemplate("Conveyor", {40, 1}, 0);
        auto* conveyor = belt->AddComponent<ConveyorController>();
        conveyor->rotateDirection = direction;
        conveyor->rotateSpeed = speed;
        return Place(belt, {0, 0})->GetComponent<ConveyorController>();
    }
    // A body resting on the belt (touching its top), moving at vx.
    Rigidbody2D* BodyOnBelt(float mass, float vx) {
        auto* body = Place(BodyTemplate("Box", {1, 1}, mass, 0), {0, 1})->GetComponent<Rigidbody2D>();
        body->SetVelocity({vx, 0});
        return body;
    }
};

struct ForceCase {
    RotateDirection direction;
    float speed, mass, vx;
    Vec2 force;  // the belt's push on a body touching it at that velocity
};

TEST_F(ConveyorForceTest, PushesTouchingBodiesTowardsTheBeltSpeed) {
    const ForceCase cases[] = {
        {RotateDirection::Right, 100, 1, 0, {2, 0}},
        {RotateDirection::Right, 100, 1, 2, {0, 0}},  // already at the belt's speed
        {RotateDirection::Right, 100, 1, 1, {1, 0}},  // the push fades on the way
        {RotateDirection::Right, 100, 3, 0, {6, 0}},  // proportional to the mass
        {RotateDirection::Left, 100, 1, 0, {-2, 0}},
        {RotateDirection::Left, 100, 1, -2, {0, 0}},  // at the belt's speed: no runaway to the left
        {RotateDirection::Left, 100, 1, -1, {-1, 0}},
        {RotateDirection::Left, 100, 1, 1, {-3, 0}},  // against the belt: pushed back harder
        {RotateDirection::Right, 0, 1, 0, {0, 0}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction) << ", speed " << c.speed
                                        << ", mass " << c.mass << ", vx " << c.vx);
        ConveyorController* belt = Belt(c.direction, c.speed);
        Rigidbody2D* body = BodyOnBelt(c.mass, c.vx);
        // The first push shows in the first step whose velocity differs from the start.
        Vec2 before = body->Velocity();
        Vec2 push;
        for (int i = 0; i < 10 && push == Vec2{}; ++i) {
            eng.Frame(STEP);
            Vec2 now = body->Velocity();
            push = (now - before) * (c.mass / STEP);
            before = now;
        }
        EXPECT_NEAR(push.x, c.force.x, 1e-3f);
        EXPECT_NEAR(push.y, 0, 1e-4f);
        EXPECT_EQ(belt->BeltForce({c.vx, 0}, c.mass), c.force);
        DestroyImmediate(belt->gameObject());
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(ConveyorForceTest, DirectionIsSetAtSetUpFromTheSettings) {
    ConveyorController* right = Belt(RotateDirection::Right, 100);
    auto left = BlockTemplate("Conveyor", {2, 1});
    left->AddComponent<ConveyorController>()->rotateDirection = RotateDirection::Left;
    auto* leftBelt = Place(left, {0, 5})->GetComponent<ConveyorController>();
    eng.Frame(STEP);
    EXPECT_EQ(right->Direction(), (Vec2{1, 0}));
    EXPECT_EQ(right->Dir(), -1);
    EXPECT_EQ(leftBelt->Direction(), (Vec2{-1, 0}));
    EXPECT_EQ(leftBelt->Dir(), 1);
}

TEST_F(ConveyorForceTest, CarriesARestingBodyUpToTheBeltSpeedAndNoFasterBothWays) {
    for (float sense : {1.0f, -1.0f}) {
        SCOPED_TRACE(sense);
        ConveyorController* belt = Belt(sense > 0 ? RotateDirection::Right : RotateDirection::Left, 100);
        World().SetGravity(PhysicsWorld::DEFAULT_GRAVITY);
        Rigidbody2D* body = BodyOnBelt(2, 0);
        eng.RunFor(6, STEP);
        EXPECT_GT(sense * body->Velocity().x, 1.98f);
        EXPECT_LE(sense * body->Velocity().x, 2.0f + 1e-4f);
        EXPECT_GT(sense * body->Position().x, 5.0f);
        DestroyImmediate(belt->gameObject());
        DestroyImmediate(body->gameObject());
    }
}

}  // namespace
}  // namespace cheesepot::obstacles_test
