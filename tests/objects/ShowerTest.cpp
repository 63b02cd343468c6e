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
    EXPECT_EQ(without->BoxCollider(), nullptr);
}

TEST_F(ShowerTest, PoursThroughASpawnerThatKeepsReleasing) {
    // The shower's pouring comes from its parts: a child spawner started by SpawnExampleController.
    auto head = BlockTemplate("CheeseShower", {1.5f, 0.4f});
    head->AddComponent<CheeseShowerObstacleController>();
    auto nozzle = GameObject::CreateTemplate("Nozzle");
    nozzle->transform().SetLocalPosition({0, -0.5f, 0});
    auto* spawner = nozzle->AddComponent<Liquon_Spawner>();
    spawner->WaterDropObject = DropTemplate();
    spawner->WaterDropsObjectsLimit = 8;
    spawner->LifeTime = 0.5f;
    spawner->DelayBetweenParticles = 0.05f;
    nozzle->AddComponent<SpawnExampleController>();
    nozzle->transform().SetParent(&head->transform(), false);
    Place(head, {0, 3});
    eng.RunFor(0.3, STEP);
    EXPECT_GT(CountDrops(), 2);
    // Drops expire and are poured again, for as long as the shower stands.
    eng.RunFor(3, STEP);
    EXPECT_GT(CountDrops(), 2);
}

}  // namespace
}  // namespace cheesepot::obstacles_test
