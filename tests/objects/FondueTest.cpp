/*
 * Lets drops from a spawner, and one carrot, fall into a trigger volume that destroys liquid and
 * ignores the rest. The spawner keeps a fixed pool, so the main test follows what a destroyed drop
 * means for later releases: its entry stays and counts, but nothing comes back for it.
 */
#include "ObstacleFixture.h"
#include "objects/FondueObstacleController.h"
#include "objects/Liquon_Spawner.h"

namespace cheesepot::obstacles_test {
namespace {

class FondueTest : public ObstacleTest {
protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        auto pot = GameObject::CreateTemplate("Fondue");
        pot->SetTag(std::string(Consts::OBSTACLE_TAG));
        auto* volume = pot->AddComponent<BoxCollider2D>();
        volume->size = {3, 1};
        // A trigger lets bodies sink in instead of landing on top, which the carrot test relies
        // on.
        volume->isTrigger = true;
        pot->AddComponent<FondueObstacleController>();
        fondue = Place(pot, {0, 0});
    }

    Liquon_Spawner* Spawner(int drops) {
        auto t = GameObject::CreateTemplate("Spawner");
        auto* s = t->AddComponent<Liquon_Spawner>();
        s->WaterDropObject = DropTemplate();
        s->WaterDropsObjectsLimit = drops;
        // No life limit, so a drop that disappears was taken by the pot and did not just expire.
        s->LifeTime = -1;
        s->initSpeed = {0, -1};
        return Place(t, {0, 2})->GetComponent<Liquon_Spawner>();
    }
    static int Removed(const Liquon_Spawner& spawner) {
        int n = 0;
        // Destroyed drops can still be asked, because the pool goes on holding their entries.
        for (auto& d : spawner.WaterDropsObjects) n += d->IsDestroyed();
        return n;
    }

    GameObject* fondue = nullptr;
};

TEST_F(FondueTest, SwallowsDropsForGoodAndTheSpawnerSkipsThem) {
    Liquon_Spawner* spawner = Spawner(5);
    eng.Frame(STEP);
    spawner->SetDynamic(false);
    spawner->Spawn(2);
    eng.RunFor(1.5, STEP);
    EXPECT_EQ(Removed(*spawner), 2);
    EXPECT_EQ(CountDrops(), 0) << "the pool's idle drops are switched off";

    // With the pot gone, a full release brings back only the three drops still there.
    DestroyImmediate(fondue);
    spawner->SpawnAll(false);
    eng.RunFrames(3, STEP);
    // Five in the pool less the two swallowed. The pot had to go first, or it would take these as
    // well.
    EXPECT_EQ(CountDrops(), 3);
    spawner->Restore();
    EXPECT_EQ(spawner->AllBallsCount(), 5) << "removed drops keep their place in the pool";
    spawner->SpawnAll(false);
    eng.RunFrames(3, STEP);
    EXPECT_EQ(CountDrops(), 3);
    EXPECT_EQ(Removed(*spawner), 2);
}

TEST_F(FondueTest, LeavesEverythingButDropsInPlace) {
    GameObject* carrot = Place(BodyTemplate("Carrot", {0.4f, 0.4f}), {0, 1});
    carrot->SetTag(std::string(Consts::INGREDIENT_TAG));
    eng.RunFor(1, STEP);
    EXPECT_FALSE(carrot->IsDestroyed());
    // The volume is 1 high around y = 0, so 0.5 is its upper edge.
    EXPECT_LT(carrot->transform().Position().y, 0.5f) << "it fell into the volume";
}

}  // namespace
}  // namespace cheesepot::obstacles_test
