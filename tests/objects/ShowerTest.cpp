/*
 * Checks the cheese shower: that it picks up its own box collider at set-up, and that it pours for
 * pourSeconds and then runs dry. The pouring tests build a head with a child nozzle holding the
 * spawner, run the engine in frames of one physics step, and compare RanDry() with the number of
 * drops in play.
 */
#include "ObstacleFixture.h"
#include "objects/CheeseShowerObstacleController.h"
#include "objects/Liquon_Spawner.h"
#include "objects/SpawnExampleController.h"

namespace cheesepot::obstacles_test {
namespace {

using ShowerTest = ObstacleTest;

TEST_F(ShowerTest, TakesItsOwnBoxColliderAtSetUp) {
    auto head = BlockTemplate("CheeseShower", {1.5f, 0.4f});
    head->AddComponent<CheeseShowerObstacleController>();
    auto* shower = Place(head, {0, 3})->GetComponent<CheeseShowerObstacleController>();
    EXPECT_EQ(shower->BoxCollider(), nullptr);
    eng.Frame(STEP);
    EXPECT_EQ(shower->BoxCollider(), shower->gameObject()->GetComponent<BoxCollider2D>());

    auto bare = GameObject::CreateTemplate("Bare");
    bare->AddComponent<CheeseShowerObstacleController>();
    auto* without = Place(bare, {3, 3})->GetComponent<CheeseShowerObstacleController>();
    eng.Frame(STEP);
    // A shower without a box collider still sets up; the pointer simply stays null.
    EXPECT_EQ(without->BoxCollider(), nullptr);
}

class PouringShowerTest : public ShowerTest {
protected:
    // The shower's pouring comes from its parts: a child spawner started by SpawnExampleController.
    CheeseShowerObstacleController* PlaceShower(float pourSeconds) {
        auto head = BlockTemplate("CheeseShower", {1.5f, 0.4f});
        head->AddComponent<CheeseShowerObstacleController>()->pourSeconds = pourSeconds;
        auto nozzle = GameObject::CreateTemplate("Nozzle");
        nozzle->transform().SetLocalPosition({0, -0.5f, 0});
        auto* spawner = nozzle->AddComponent<Liquon_Spawner>();
        spawner->WaterDropObject = DropTemplate();
        spawner->WaterDropsObjectsLimit = 8;
        spawner->LifeTime = 0.5f;
        spawner->DelayBetweenParticles = 0.05f;
        nozzle->AddComponent<SpawnExampleController>();
        // Keeping the local offset puts the nozzle 0.5 below the head, at y 2.5 once the head is
        // placed at y 3.
        nozzle->transform().SetParent(&head->transform(), false);
        return Place(head, {0, 3})->GetComponent<CheeseShowerObstacleController>();
    }
};

TEST_F(PouringShowerTest, PoursDropAfterDropUntilItRunsDry) {
    EXPECT_EQ(CheeseShowerObstacleController().pourSeconds, 12) << "the default";
    auto* shower = PlaceShower(2);
    eng.RunFor(0.3, STEP);
    EXPECT_GT(CountDrops(), 2);
    // Drops expire and are poured again while the shower pours.
    eng.RunFor(1.5, STEP);
    EXPECT_GT(CountDrops(), 2);
    // The runs add up to 1.8 s here and 2.1 s below, either side of the 2 s pour time.
    EXPECT_FALSE(shower->RanDry());
    eng.RunFor(0.3, STEP);
    EXPECT_TRUE(shower->RanDry());
    // The last drops go out of play after their life time, and none follows.
    eng.RunFor(0.7, STEP);
    EXPECT_EQ(CountDrops(), 0);
    eng.RunFor(2, STEP);
    EXPECT_EQ(CountDrops(), 0);
}

TEST_F(PouringShowerTest, ItsPourTimeWaitsWhileTheStageIsHeld) {
    auto* shower = PlaceShower(2);
    World().SetAutoSimulation(false);  // as the opening holds the stage
    // Frames go on but physics does not step; 3 s would be more than the whole pour time if they
    // counted.
    eng.RunFor(3, STEP);
    EXPECT_FALSE(shower->RanDry());
    World().SetAutoSimulation(true);
    eng.RunFor(1.8, STEP);
    EXPECT_FALSE(shower->RanDry()) << "the held seconds were not counted";
    eng.RunFor(0.4, STEP);
    EXPECT_TRUE(shower->RanDry());
}

TEST_F(PouringShowerTest, ANegativePourTimeNeverRunsDry) {
    auto* shower = PlaceShower(-1);
    // Thirty seconds is well past the default of 12 too, so a fallback to the default would show
    // here.
    eng.RunFor(30, STEP);
    EXPECT_GT(CountDrops(), 2);
    EXPECT_FALSE(shower->RanDry());
}

}  // namespace
}  // namespace cheesepot::obstacles_test
