/*
 * Puts single drops in play and checks their fall speed, their life time and the welds they form
 * on touching other liquid. Drops that must stay put are kinematic, so gravity moves only the ones
 * under test. A weld is a FixedJoint2D on the drop that made it, so two touching drops can hold
 * each other by one joint each. HasJoint and Joint answer different questions: whether the drop
 * has welded since it entered play, and which joint it has now.
 */
#include <vector>

#include "MeltTestKit.h"

namespace melt_test {
namespace {

using engine::FixedJoint2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;

class DropTest : public MeltTest {
protected:
    // A drop put in play at a point, with no life limit unless given one.
    MetaballParticleClass* Drop(Vec2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic, float lifeTime = -1) {
        auto drop = DropTemplate();
        drop->GetComponent<Rigidbody2D>()->bodyType = type;
        GameObject* made = engine::Instantiate(*drop, Vec3{at.x, at.y, 0}, 0);
        // Switched off first, so that it is the particle's own SetActive(true) that brings the
        // object into play, with its life time already set.
        made->SetActive(false);
        auto* particle = made->GetComponent<MetaballParticleClass>();
        particle->LifeTime = lifeTime;
        particle->SetActive(true);
        return particle;
    }
    static Rigidbody2D& Body(MetaballParticleClass& drop) { return *drop.gameObject()->GetComponent<Rigidbody2D>(); }
    // Counts the joints this drop carries, not those that others have made to it.
    static size_t Joints(MetaballParticleClass& drop) {
        return drop.gameObject()->GetComponents<FixedJoint2D>().size();
    }
};

TEST_F(DropTest, FallsAtMostEightUnitsPerSecond) {
    MetaballParticleClass* fast = Drop({0, 0});
    MetaballParticleClass* slow = Drop({3, 0});
    Body(*fast).SetVelocity({1, -20});
    Body(*slow).SetVelocity({0, -2});
    Frames(2);
    EXPECT_FLOAT_EQ(Body(*fast).Velocity().y, -MetaballParticleClass::MAX_FALL_SPEED);
    EXPECT_FLOAT_EQ(Body(*fast).Velocity().x, 1);
    // Gravity still speeds up the slow drop, but two frames are too short to reach -3. The cap
    // must leave it alone, just as it leaves the sideways speed of the fast one.
    EXPECT_GT(Body(*slow).Velocity().y, -3);
    EXPECT_LT(Body(*slow).Velocity().y, -2);
}

TEST_F(DropTest, LeavesPlayAfterItsLifeTime) {
    MetaballParticleClass* brief = Drop({0, 0}, RigidbodyType2D::Kinematic, 0.5f);
    MetaballParticleClass* lasting = Drop({1, 0}, RigidbodyType2D::Kinematic, -1);
    RunFor(0.5);
    EXPECT_TRUE(brief->Active());
    EXPECT_TRUE(brief->gameObject()->ActiveSelf());
    RunFor(0.1);
    EXPECT_FALSE(brief->Active());
    EXPECT_FALSE(brief->gameObject()->ActiveSelf());
    // The age goes back to zero and the trail is emptied, so that a drop used again does not start
    // old or with a streak from its last place.
    EXPECT_EQ(brief->Delta(), 0);
    EXPECT_EQ(brief->gameObject()->GetComponent<engine::TrailRenderer>()->PositionCount(), 0u);

    RunFor(10);
    EXPECT_TRUE(lasting->Active());
}

TEST_F(DropTest, WeldsOnlyToTheFirstDropItTouches) {
    MetaballParticleClass* below = Drop({0, 0}, RigidbodyType2D::Kinematic);
    MetaballParticleClass* middle = Drop({0, 0.15f});
    MetaballParticleClass* above = Drop({0, 0.3f});
    Frames(4);

    ASSERT_TRUE(middle->HasJoint());
    EXPECT_EQ(Joints(*middle), 1u);
    FixedJoint2D* joint = middle->Joint();
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(joint->breakForce, 70);
    // Which neighbour comes first depends on the order of the contacts, so either is accepted.
    EXPECT_TRUE(joint->ConnectedBody() == &Body(*below) || joint->ConnectedBody() == &Body(*above));
    EXPECT_TRUE(joint->IsJoined());
    for (auto* drop : {below, above}) {
        EXPECT_TRUE(drop->HasJoint());
        EXPECT_EQ(Joints(*drop), 1u);
        EXPECT_EQ(drop->Joint()->ConnectedBody(), &Body(*middle));
    }
}

TEST_F(DropTest, AnythingElseItTouchesIsNotJoined) {
    GameObject* ground = engine::CreateGameObject("Ground");
    // The box is 1 high and centred at -0.6, which puts its top at y = -0.1.
    ground->transform().SetLocalPosition({0, -0.6f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({4, 1});
    MetaballParticleClass* drop = Drop({0, 0.5f});
    RunFor(1);
    EXPECT_LT(drop->gameObject()->transform().Position().y, 0.05f);  // it landed
    EXPECT_FALSE(drop->HasJoint());
    EXPECT_EQ(Joints(*drop), 0u);
}

TEST_F(DropTest, WeldHoldsItsWeightAndBreaksUnderAHardPull) {
    // Something tagged as liquid but without a drop behaviour: only the hanging drop welds.
    GameObject* anchor = engine::CreateGameObject("Anchor");
    // The tag alone makes it something to weld to; the anchor has no behaviour that could add a
    // joint from its side.
    anchor->SetTag(std::string(Consts::METABALL_TAG));
    anchor->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    anchor->AddComponent<engine::CircleCollider2D>()->radius = DROP_RADIUS;
    MetaballParticleClass* hanging = Drop({0, -0.15f});
    Frames(2);
    ASSERT_TRUE(hanging->HasJoint());
    // Measured once the weld exists, since the drop may shift a little before it forms.
    const float weldedAt = hanging->gameObject()->transform().Position().y;
    RunFor(1);
    EXPECT_NEAR(hanging->gameObject()->transform().Position().y, weldedAt, 0.01f);
    ASSERT_NE(hanging->Joint(), nullptr);

    Body(*hanging).SetVelocity({0, -100});  // stopping this in one step takes far more than 70
    Frames(3);
    // The broken joint is gone, but HasJoint stays true, and that is what keeps the drop from
    // welding to the anchor again.
    EXPECT_EQ(hanging->Joint(), nullptr);
    EXPECT_TRUE(hanging->HasJoint());  // it joined once and joins no other
    RunFor(0.5);
    EXPECT_LT(hanging->gameObject()->transform().Position().y, -1);
    EXPECT_EQ(Joints(*hanging), 0u);
}

TEST_F(DropTest, LeavingPlayLetsGoOfEveryWeldOnIt) {
    MetaballParticleClass* held = Drop({0, 0}, RigidbodyType2D::Kinematic);
    MetaballParticleClass* hanging = Drop({0, -0.15f});
    Frames(2);
    ASSERT_NE(hanging->Joint(), nullptr);
    // Both directions are needed for this test: one joint on each drop, each leading to the other.
    ASSERT_NE(held->Joint(), nullptr);

    // Has to clear the drop's own joint and also find the one on the other drop. A joint left on
    // either side would tie it to its old place when it returns.
    hanging->SetActive(false);
    EXPECT_FALSE(hanging->HasJoint());
    EXPECT_EQ(Joints(*hanging), 0u);
    EXPECT_EQ(Joints(*held), 0u);  // its weld to the drop that left
    // Only the drop that left may weld afresh; the one that stayed has used up its weld.
    EXPECT_TRUE(held->HasJoint());

    // Back in play elsewhere, it falls freely instead of being tied to where it was.
    hanging->gameObject()->transform().SetPosition({3, 0, 0});
    hanging->SetActive(true);
    RunFor(0.5);
    EXPECT_LT(hanging->gameObject()->transform().Position().y, -0.5f);
    EXPECT_EQ(Joints(*held), 0u);
    EXPECT_FALSE(hanging->HasJoint());
}

}  // namespace
}  // namespace melt_test
