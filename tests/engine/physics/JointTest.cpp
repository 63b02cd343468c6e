/*
 * Tests fixed joints: when a weld is made, what load it carries, when it breaks and what happens
 * once its partner is gone. Hang builds the usual rig, a weight under a static anchor, and other
 * tests weld balls directly. A joint is only requested when the component is configured; it comes
 * into being as the next step starts, so each test has to run steps before it can see an effect.
 */
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {
// A weight hanging from a fixed anchor by a weld that breaks above 70.
struct Rig {
    GameObject* anchor;
    GameObject* weight;
    FixedJoint2D* joint;
};

// The joint sits on the weight and names the anchor as its partner. Body type and mass are plain
// fields, set here before any step has run.
Rig Hang(float mass) {
    GameObject* anchor = CreateGameObject("anchor");
    anchor->transform().SetLocalPosition({0, 5});
    anchor->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    anchor->AddComponent<BoxCollider2D>();
    GameObject* weight = CreateGameObject("weight");
    weight->transform().SetLocalPosition({0, 4});
    weight->AddComponent<Rigidbody2D>()->mass = mass;
    weight->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.9f});
    auto* joint = weight->AddComponent<FixedJoint2D>();
    joint->breakForce = 70;
    joint->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
    return {anchor, weight, joint};
}
}  // namespace

TEST_F(PhysicsTest, WeldHoldsASmallLoad) {
    Rig rig = Hang(1);
    EXPECT_FALSE(rig.joint->IsJoined()) << "welded when the next step starts";
    int broken = 0;
    rig.joint->jointBroken.Add([&](FixedJoint2D&) { ++broken; });
    Steps(100);
    EXPECT_EQ(broken, 0);
    EXPECT_TRUE(rig.joint->IsJoined());
    EXPECT_NEAR(rig.weight->transform().Position().y, 4, 0.01f);
    // At rest the weld has to cancel gravity: mass 1 gives a force of 9.81, far below the limit of
    // 70.
    EXPECT_NEAR(rig.joint->ReactionForce().Length(), 9.81f, 0.1f) << "it carries the weight";
}

TEST_F(PhysicsTest, WeldBreaksInTheStepItIsOverloaded) {
    Rig rig = Hang(10);  // 98.1 > 70
    int broken = 0;
    rig.joint->jointBroken.Add([&](FixedJoint2D& j) {
        ++broken;
        EXPECT_TRUE(j.IsBroken());
        EXPECT_FALSE(j.IsJoined());
    });
    Steps(1);
    EXPECT_EQ(broken, 1);
    // The component is looked up again through the weight, since rig.joint no longer refers to a
    // live joint after this frame.
    EXPECT_EQ(rig.weight->GetComponent<FixedJoint2D>(), nullptr) << "a broken joint goes at the end of its frame";
    Steps(30);
    // Free for 30 steps, 0.6 s, the weight drops about 1.8 units from y = 4.
    EXPECT_LT(rig.weight->transform().Position().y, 3.0f) << "the weight falls";
    EXPECT_EQ(broken, 1);
}

TEST_F(PhysicsTest, WeldedPairMovesAsOne) {
    World().SetGravity({0, 0});
    GameObject* a = Ball("a", {0, 0}, 0.1f);
    GameObject* b = Ball("b", {0.2f, 0}, 0.1f);
    a->AddComponent<FixedJoint2D>()->SetConnectedBody(b->GetComponent<Rigidbody2D>());
    // Only a gets a velocity. With equal masses the pair shares it, so the common centre climbs at
    // about 0.5 per second and is near y = 0.5 after 50 steps. Each ball stays within about 0.1 of
    // that centre however the pair turns, which keeps b above 0.3.
    a->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
    Steps(50);
    Vec2 pa = a->transform().Position().xy(), pb = b->transform().Position().xy();
    EXPECT_NEAR(Vec2::Distance(pa, pb), 0.2f, 1e-3);
    EXPECT_GT(pb.y, 0.3f) << "b is carried along";
}

TEST_F(PhysicsTest, JointWithoutConnectedBodyPinsToTheWorld) {
    GameObject* a = Ball("a", {2, 2}, 0.1f);
    a->AddComponent<FixedJoint2D>();
    Steps(50);
    // Without the pin the ball would have fallen almost 5 units in this second.
    EXPECT_NEAR(a->transform().Position().y, 2, 1e-3);
}

TEST_F(PhysicsTest, JointGoesWithItsConnectedBody) {
    Rig rig = Hang(1);
    // The anchor goes before the first step, so before the weld is made. The joint must not then
    // pin the weight to the world, as one that was never given a partner does.
    DestroyImmediate(rig.anchor);
    Steps(30);
    EXPECT_FALSE(rig.joint->IsJoined());
    EXPECT_LT(rig.weight->transform().Position().y, 3.0f) << "falls instead of hanging in the air";
}

TEST_F(PhysicsTest, DropsJoinTheFirstDropTheyTouch) {
    // The liquid-drop rule: on the first contact with another drop, weld to it.
    struct Drop : BehaviourOf<Drop> {
        bool hasJoint = false;
        void OnCollisionEnter2D(const Collision2D& c) override {
            // An inner drop touches two neighbours and hears both, so the flag keeps it to one
            // joint. The ground has no tag and is passed over.
            if (hasJoint || !c.gameObject || !c.gameObject->CompareTag("Drop")) return;
            auto* joint = gameObject()->AddComponent<FixedJoint2D>();
            joint->breakForce = 70;
            joint->SetConnectedBody(c.rigidbody);
            hasJoint = true;
        }
    };
    Ground();
    std::vector<GameObject*> drops;
    for (int i = 0; i < 6; ++i) {
        // The centres are one diameter apart, from x = 0 to 1.0, which is the span the last check
        // expects to find unchanged.
        GameObject* d = Ball("drop", {0.2f * i, 0.1f}, 0.1f);  // a row, each touching the next
        d->SetTag("Drop");
        d->AddComponent<Drop>();
        drops.push_back(d);
    }
    Steps(50);
    for (GameObject* d : drops) {
        auto joints = d->GetComponents<FixedJoint2D>();
        ASSERT_EQ(joints.size(), 1u) << "one joint each, to the first drop touched";
        EXPECT_TRUE(joints[0]->IsJoined());
        EXPECT_TRUE(joints[0]->ConnectedBody()->gameObject()->CompareTag("Drop"));
    }
    EXPECT_NEAR(drops.back()->transform().Position().x - drops.front()->transform().Position().x, 1.0f, 0.01f);
}
