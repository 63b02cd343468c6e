/*
 * Drops liquid bodies onto a block with a clone controller and checks how many copies appear, what
 * state they take over and when they stop appearing. SetUp places the block at the origin and
 * keeps the controller of the placed object, so a test can lower its limit just before it releases
 * drops. Each test then runs the clock for the drops to fall and touch, and compares the
 * controller's counter with the tagged drops in the scene. Copies are told from originals by
 * elimination: a tagged drop that the test did not place itself is a copy.
 */
#include <algorithm>
#include <vector>

#include "ObstacleFixture.h"
#include "objects/CheeseCloneObstacleController.h"

namespace cheesepot::obstacles_test {
namespace {

class CloneTest : public ObstacleTest {
protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        auto block = BlockTemplate("CheeseClone", {6, 0.5f});
        block->SetTag(std::string(Consts::OBSTACLE_TAG));
        block->AddComponent<CheeseCloneObstacleController>();
        clone = Place(block, {0, 0})->GetComponent<CheeseCloneObstacleController>();
        drop = DropTemplate();
    }
    CheeseCloneObstacleController* clone = nullptr;
    Template drop;
};

TEST_F(CloneTest, MakesThirtyCopiesInAllThenLetsDropsPass) {
    EXPECT_EQ(clone->limitCloneCounter, 30);
    std::vector<GameObject*> originals;
    // Ten drops more than the limit, spread from x = -2.9 to 2.95 so that they stay above the
    // block, which reaches from -3 to 3.
    for (int i = 0; i < 40; ++i) {
        originals.push_back(Place(drop, {-2.9f + 0.15f * i, 1}));
        eng.RunFor(0.1, STEP);
    }
    eng.RunFor(1, STEP);
    EXPECT_EQ(clone->CloneCounter(), 30);
    EXPECT_EQ(CountDrops(), 40 + 30);
    for (GameObject* copy : eng.FindGameObjectsWithTag(Consts::METABALL_TAG)) {
        if (std::find(originals.begin(), originals.end(), copy) != originals.end()) continue;
        EXPECT_EQ(copy->transform().Parent(), nullptr) << "copies stand at the root";
        auto* particle = copy->GetComponent<MetaballParticleClass>();
        ASSERT_NE(particle, nullptr);
        // This test never calls SetActive(true) on its drops, so the originals are out of play
        // although they fall and collide.
        EXPECT_FALSE(particle->Active()) << "a copy of a drop out of play is out of play too";
    }
    Place(drop, {0, 3});
    eng.RunFor(1, STEP);
    EXPECT_EQ(clone->CloneCounter(), 30);
    EXPECT_EQ(CountDrops(), 71) << "a drop after the limit passes unchanged";
}

TEST_F(CloneTest, CopiesGoOutOfPlayWithTheDropsTheyCopy) {
    // Drops in play, as a spawner releases them, that come to rest on the obstacle in a welded
    // clump: without a life of their own the copies would lie there for ever.
    clone->limitCloneCounter = 6;
    std::vector<GameObject*> originals;
    for (int i = 0; i < 6; ++i) {
        GameObject* d = Place(drop, {-0.3f + 0.12f * i, 0.6f});
        auto* particle = d->GetComponent<MetaballParticleClass>();
        // Three seconds outlast the first run of 1 s, where the copies are inspected, and end
        // within the second: 1 + 2.1 = 3.1 s.
        particle->LifeTime = 3;
        particle->SetActive(true);
        originals.push_back(d);
    }
    eng.RunFor(1, STEP);
    ASSERT_EQ(clone->CloneCounter(), 6);
    for (GameObject* copy : eng.FindGameObjectsWithTag(Consts::METABALL_TAG)) {
        if (std::find(originals.begin(), originals.end(), copy) != originals.end()) continue;
        auto* particle = copy->GetComponent<MetaballParticleClass>();
        EXPECT_TRUE(particle->Active()) << "in play like the drop it copies";
        EXPECT_EQ(particle->LifeTime, 3);
        // The first drop can stand for all six, because they entered play with no frame in between
        // and so have the same age. A copy that counted from zero would lag by the time its
        // original took to fall.
        EXPECT_NEAR(particle->Delta(), originals[0]->GetComponent<MetaballParticleClass>()->Delta(), 0.05f)
            << "as old as the drop it copies";
    }
    eng.RunFor(2.1, STEP);
    EXPECT_EQ(CountDrops(), 0) << "originals and copies went out of play together";
}

TEST_F(CloneTest, CopiesOnlyLiquidDropsAndHonoursItsOwnLimit) {
    clone->limitCloneCounter = 3;
    // The carrot falls alone, before there is a drop in the scene, so a counter above zero could
    // only come from copying it.
    Place(BodyTemplate("Carrot", {0.5f, 0.5f}), {-2, 1});
    eng.RunFor(1, STEP);
    EXPECT_EQ(clone->CloneCounter(), 0);
    EXPECT_EQ(CountDrops(), 0);
    for (int i = 0; i < 5; ++i) {
        Place(drop, {-1.0f + 0.5f * i, 1});
        // A drop may still be in the air after this short wait, so the check below uses the
        // counter's present value instead of assuming one copy per drop.
        eng.RunFor(0.2, STEP);
        // Every copy is one more drop in the scene.
        EXPECT_EQ(CountDrops(), i + 1 + clone->CloneCounter());
    }
    EXPECT_EQ(clone->CloneCounter(), 3);
}

TEST_F(CloneTest, ACopyStartsWithoutTheWeldsOfTheDropItCopies) {
    // A drop held in place by a weld to the world, touching the obstacle from the start.
    clone->limitCloneCounter = 1;
    GameObject* held = Place(drop, {0, 0.35f});
    held->AddComponent<FixedJoint2D>();
    eng.RunFor(1, STEP);
    // The held drop and its one copy; the limit of 1 keeps the number exact while the contact
    // lasts.
    ASSERT_EQ(CountDrops(), 2);
    for (GameObject* d : eng.FindGameObjectsWithTag(Consts::METABALL_TAG)) {
        if (d == held) continue;
        // A copied world weld would show here as a joint with no connected body. A copy without
        // joints passes too.
        for (auto* joint : d->GetComponents<FixedJoint2D>())
            EXPECT_NE(joint->ConnectedBody(), nullptr) << "only welds of its own, to other drops";
    }
    EXPECT_NEAR(held->transform().Position().y, 0.35f, 1e-3f);
}

}  // namespace
}  // namespace cheesepot::obstacles_test
