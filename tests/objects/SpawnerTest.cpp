/*
 * Drives a spawner that hands out drops from a pool made once and takes them back when they
 * expire. Spawner() places one from a template and runs its set-up frame; a test then changes
 * settings, starts a release and lets frames pass. InPlay counts the drops that are out, and
 * ReleaseFrames turns its changes into the frames at which drops appeared. The releases run as
 * routines over several frames, so a call such as Spawn or SpawnAll shows its drops only after a
 * frame has run. The static Liquon_Spawner::instance is shared by the spawners of a test.
 */
#include <algorithm>
#include <vector>

#include "MeltTestKit.h"
#include "objects/SpawnExampleController.h"

namespace melt_test {
namespace {

using engine::Rigidbody2D;

// Must agree with FRAMES_PER_DROP: four frames in 1/16 s mean a frame of 1/64 s. These fractions
// are exact in binary, so waits do not drift across a frame boundary.
constexpr float DELAY = 1.0f / 16;  // four frames
constexpr int FRAMES_PER_DROP = 4;

class SpawnerTest : public MeltTest {
protected:
    // A spawner made from its template at a point and set up (one frame).
    Liquon_Spawner* Spawner(int limit = 10, float delay = DELAY, Vec3 at = {0, 2, 0}) {
        auto made = SpawnerTemplate(limit, delay);
        GameObject* object = engine::Instantiate(*made, at, 0);
        // Set-up happens in this frame and fills the pool. Settings that set-up reads must
        // therefore be on the template; what a test changes on the returned spawner affects later
        // releases.
        Frames(1);
        return object->GetComponent<Liquon_Spawner>();
    }
    static int InPlay(const Liquon_Spawner& spawner) {
        int n = 0;
        // A destroyed drop keeps its entry in the pool, so it is ruled out before its state is
        // asked for.
        for (auto& drop : spawner.WaterDropsObjects) n += !drop->IsDestroyed() && drop->Active();
        return n;
    }
    static Rigidbody2D& Body(MetaballParticleClass& drop) { return *drop.gameObject()->GetComponent<Rigidbody2D>(); }
    // Frames at which drops came into play, counted from now, over n frames.
    std::vector<int> ReleaseFrames(const Liquon_Spawner& spawner, int n) {
        // Works from the net change in the count, so a drop that expires in the frame of a release
        // hides it. Use it only over spans shorter than the drops' life time.
        std::vector<int> frames;
        int before = InPlay(spawner);
        for (int f = 1; f <= n; ++f) {
            Frames(1);
            const int now = InPlay(spawner);
            // Adds the frame once per new drop, so two drops in one frame give the same number
            // twice.
            for (int k = before; k < now; ++k) frames.push_back(f);
            before = now;
        }
        return frames;
    }
};

TEST_F(SpawnerTest, SetUpFillsThePoolUnderItsOwnRoot) {
    Liquon_Spawner* spawner = Spawner(10);
    ASSERT_EQ(spawner->WaterDropsObjects.size(), 10u);
    EXPECT_EQ(spawner->AllBallsCount(), 10);
    EXPECT_EQ(spawner->DefaultCount, 10);
    EXPECT_FALSE(spawner->IsWaterInScene());
    GameObject* root = spawner->DropsRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "_metaBalls");
    // The root has no parent, so the drops do not hang under the spawner and can remain when it is
    // destroyed.
    EXPECT_EQ(root->transform().Parent(), nullptr);
    for (auto& drop : spawner->WaterDropsObjects) {
        GameObject* object = drop->gameObject();
        EXPECT_FALSE(drop->Active());
        EXPECT_FALSE(object->ActiveSelf());
        EXPECT_EQ(object->transform().Parent(), &root->transform());
        EXPECT_EQ(object->transform().LocalScale(), Vec3(0.45f, 0.45f, 1));
        EXPECT_EQ(object->Layer(), engine::LIQUID_LAYER);
        EXPECT_EQ(object->transform().Position(), Vec3(0, 2, 0));
    }
}

// Registration happens at set-up and just when the place is free. When the first spawner goes, the
// place becomes empty and is not passed to the second, which is still alive; the third takes it at
// its own set-up.
TEST_F(SpawnerTest, FirstLiveSpawnerIsTheRegisteredOne) {
    Liquon_Spawner* first = Spawner();
    Liquon_Spawner* second = Spawner();
    EXPECT_EQ(Liquon_Spawner::instance, first);
    engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Liquon_Spawner::instance, nullptr);
    Liquon_Spawner* third = Spawner();
    EXPECT_EQ(Liquon_Spawner::instance, third);
    EXPECT_NE(third, second);
}

TEST_F(SpawnerTest, SpawnAllReleasesOneDropPerDelayThenEnds) {
    Liquon_Spawner* spawner = Spawner(10);
    for (auto& drop : spawner->WaterDropsObjects) drop->gameObject()->GetComponent<Rigidbody2D>()->gravityScale = 0;
    spawner->SpawnAll(true);
    // The tenth drop is due in frame 1 + 9 * 4 = 37, so the 44 frames leave time in which an
    // eleventh would show.
    const auto frames = ReleaseFrames(*spawner, 10 * FRAMES_PER_DROP + 4);
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(frames.front(), 1);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], FRAMES_PER_DROP) << i;
    // The two flags part here: the release has ended, but its drops are still out.
    EXPECT_TRUE(spawner->IsWaterInScene());
    EXPECT_FALSE(spawner->IsReleasing());
    // Released where the spawner is, with its initial speed and life time.
    MetaballParticleClass& last = *spawner->WaterDropsObjects.back();
    EXPECT_FLOAT_EQ(last.LifeTime, 5);
    EXPECT_FALSE(last.witinTarget);
}

TEST_F(SpawnerTest, ReleasesWaitWhileThePhysicsWorldStandsStill) {
    Liquon_Spawner* spawner = Spawner(10);
    auto& world = engine.ActiveScene().System<engine::PhysicsWorld>();
    // Stands for a held stage: frames go on, but physics does not step by itself.
    world.SetAutoSimulation(false);
    spawner->SpawnAll(true);
    EXPECT_TRUE(ReleaseFrames(*spawner, 6 * FRAMES_PER_DROP).empty()) << "no drop hangs at the spawner";
    world.SetAutoSimulation(true);
    // Then they come at their own pace, the first at once.
    const auto frames = ReleaseFrames(*spawner, 2 * FRAMES_PER_DROP + 1);
    // Frames 1, 5 and 9: the six releases missed during the hold are not made up in a burst.
    EXPECT_EQ(frames, (std::vector<int>{1, 1 + FRAMES_PER_DROP, 1 + 2 * FRAMES_PER_DROP}));
}

TEST_F(SpawnerTest, ReleasedDropStartsAtTheSpawnerWithItsSpeedSizeAndColours) {
    Liquon_Spawner* spawner = Spawner(3);
    // Place, size and colours are changed after the pool was filled, so the checks show that they
    // are applied at release.
    spawner->gameObject()->transform().SetPosition({1, 3, 0});
    spawner->size = 0.3f;
    spawner->FillColor = engine::Color(1, 0.5f, 0, 1);
    spawner->StrokeColor = engine::Color(0.5f, 0.2f, 0, 1);
    spawner->SpawnAll(false);
    Frames(1);
    for (auto& drop : spawner->WaterDropsObjects) {
        EXPECT_TRUE(drop->Active());
        EXPECT_EQ(drop->gameObject()->transform().Position(), Vec3(1, 3, 0));
        EXPECT_EQ(drop->gameObject()->transform().LocalScale(), Vec3(0.3f, 0.3f, 1));
        EXPECT_EQ(Body(*drop).Velocity(), Vec2(1, -1.8f));
    }
    // The colours are read from the spawner's material, not from the single drops.
    EXPECT_EQ(spawner->WaterMaterial->GetColor(engine::Material::COLOR), spawner->FillColor);
    EXPECT_EQ(spawner->WaterMaterial->GetColor(engine::Material::STROKE_COLOR), spawner->StrokeColor);
}

TEST_F(SpawnerTest, SpawnAllWithoutWaitingReleasesEveryInactiveDropInOneFrame) {
    Liquon_Spawner* spawner = Spawner(10);
    // One drop is already out, so the release has nine left to bring out and the total is still
    // ten.
    spawner->WaterDropsObjects[3]->SetActive(true);
    spawner->SpawnAll(false);
    Frames(1);
    EXPECT_EQ(InPlay(*spawner), 10);
}

// The count of 3 ends the routine when dynamic is off. When it is on, the routine goes on through
// the whole pool of ten; 1 s holds 16 delays, enough for that.
TEST_F(SpawnerTest, CountStopsARoutineOnlyWhenNotDynamic) {
    struct Case {
        bool dynamic;
        int released;
    };
    for (const Case c : {Case{false, 3}, Case{true, 10}}) {
        Liquon_Spawner* spawner = Spawner(10);
        spawner->SetDynamic(c.dynamic);
        spawner->Spawn(3);
        RunFor(1);
        EXPECT_EQ(InPlay(*spawner), c.released) << "dynamic " << c.dynamic;
        engine::DestroyImmediate(spawner->gameObject());
    }
}

// With no delay the pool is emptied in one go, and the count of 2 is not looked at even though
// dynamic is off.
TEST_F(SpawnerTest, ZeroDelayIgnoresTheCountLikeSpawnAll) {
    Liquon_Spawner* spawner = Spawner(6, 0);
    spawner->SetDynamic(false);
    spawner->Spawn(2);
    RunFor(0.5);
    EXPECT_EQ(InPlay(*spawner), 6);
}

// Four drops are out after about 0.2 s and live 0.3 s, so by 1.5 s the first round has long
// expired. Spawn() keeps taking them again, while SpawnAll goes through the pool once and ends.
TEST_F(SpawnerTest, LoopReleasesExpiredDropsAgainWhileSpawnAllDoesNot) {
    for (bool keepPouring : {true, false}) {
        SCOPED_TRACE(keepPouring);
        Liquon_Spawner* spawner = Spawner(4);
        spawner->LifeTime = 0.3f;
        if (keepPouring) {
            spawner->Spawn();
        } else {
            spawner->SpawnAll(true);
        }
        RunFor(1.5);
        EXPECT_EQ(InPlay(*spawner) > 0, keepPouring);
        EXPECT_EQ(spawner->IsReleasing(), keepPouring);
        engine::DestroyImmediate(spawner->gameObject());
    }
}

TEST_F(SpawnerTest, MicroReleaseUsesItsOwnVelocityAndTurnsDynamicChangesOff) {
    Liquon_Spawner* spawner = Spawner(6);
    spawner->SetDynamic(false);
    spawner->RunMicroSpawn({5, 5, 0}, 2, {-3, 0});
    // Read before a frame has run: the call itself empties the queue and switches the changes off,
    // and the drops come later.
    EXPECT_TRUE(spawner->microSpawns.empty());
    EXPECT_FALSE(spawner->DynamicChanges);
    Frames(1);
    MetaballParticleClass& micro = *spawner->WaterDropsObjects[0];
    EXPECT_EQ(Body(micro).Velocity(), Vec2(-3, 0));
    // Drops come out at the spawner, whatever position the release names.
    EXPECT_EQ(micro.gameObject()->transform().Position(), Vec3(0, 2, 0));
    // Eight delays pass, so a release that missed its count of 2 would have emptied the pool of
    // six.
    RunFor(0.5);
    EXPECT_EQ(InPlay(*spawner), 2);

    // Later releases keep DynamicChanges off: a new size is not applied.
    spawner->size = 0.9f;
    spawner->Spawn(1, {0, 0, 0}, {0, 0}, 0);  // a zero velocity takes the spawner's
    Frames(1);
    // The first two drops are still out, so the next free one is the third.
    MetaballParticleClass& later = *spawner->WaterDropsObjects[2];
    EXPECT_TRUE(later.Active());
    EXPECT_EQ(Body(later).Velocity(), spawner->initSpeed);
    EXPECT_EQ(later.gameObject()->transform().LocalScale(), Vec3(0.45f, 0.45f, 1));
}

TEST_F(SpawnerTest, QueuedMicroReleasesRunWithTheNextSpawn) {
    Liquon_Spawner* spawner = Spawner(6);
    spawner->SetDynamic(false);
    spawner->addMicroSpawn({0, 0, 0}, 1, {2, 2});
    spawner->addMicroSpawn({0, 0, 0}, 1, {-2, 2});
    EXPECT_EQ(spawner->microSpawns.size(), 2u);
    // Queued releases do not start by themselves; they wait for a call to Spawn.
    Frames(2);
    EXPECT_EQ(InPlay(*spawner), 0);
    spawner->Spawn(1);
    EXPECT_TRUE(spawner->microSpawns.empty());
    RunFor(0.5);
    // One drop from each of the two queued releases and one from Spawn itself.
    EXPECT_EQ(InPlay(*spawner), 3);
}

TEST_F(SpawnerTest, RestoreTakesEveryDropBackAndStopsTheRelease) {
    Liquon_Spawner* spawner = Spawner(8);
    spawner->Spawn();  // a loop that keeps pouring
    RunFor(0.2);
    ASSERT_GT(InPlay(*spawner), 0);
    // Set by hand to show that Restore clears it on the drops it takes back.
    spawner->WaterDropsObjects[0]->witinTarget = true;

    spawner->Restore();
    EXPECT_EQ(InPlay(*spawner), 0);
    EXPECT_FALSE(spawner->IsWaterInScene());
    EXPECT_FALSE(spawner->WaterDropsObjects[0]->witinTarget);
    // Restore puts this speed in place of the one a new spawner has, (1, -1.8), so releases before
    // and after it differ.
    EXPECT_EQ(spawner->initSpeed, Vec2(0, -2));
    EXPECT_EQ(spawner->DefaultCount, 8);
    // Eight delays pass, enough for a routine that survived Restore to show itself.
    RunFor(0.5);
    EXPECT_EQ(InPlay(*spawner), 0);
    EXPECT_FALSE(spawner->IsReleasing());

    // Later releases take the restored speed.
    spawner->SpawnAll(false);
    Frames(1);
    EXPECT_EQ(InPlay(*spawner), 8);
    EXPECT_EQ(Body(*spawner->WaterDropsObjects[5]).Velocity(), Vec2(0, -2));
}

TEST_F(SpawnerTest, RestoreStopsOldRoutinesEvenWhenANewOneBeginsAtOnce) {
    Liquon_Spawner* spawner = Spawner(20);
    for (auto& drop : spawner->WaterDropsObjects) drop->gameObject()->GetComponent<Rigidbody2D>()->gravityScale = 0;
    spawner->Spawn();
    Frames(2);
    spawner->Restore();
    spawner->Spawn();
    // One routine: one drop per delay, not two.
    const auto frames = ReleaseFrames(*spawner, 5 * FRAMES_PER_DROP);
    // Twenty frames hold five delays. If the old routine went on beside the new one, about twice
    // as many drops would appear.
    EXPECT_EQ(frames.size(), 5u);
}

// Shrinking drops the surplus from the pool without destroying it, and growing makes new drops and
// does not pick up the old surplus. From 6 to 3 to 9 that leaves 3 + 3 + 6 = 12 objects in the
// scene.
TEST_F(SpawnerTest, RestoreFitsThePoolToANewLimit) {
    Liquon_Spawner* spawner = Spawner(6);
    spawner->WaterDropsObjectsLimit = 3;
    spawner->Restore();
    EXPECT_EQ(spawner->WaterDropsObjects.size(), 3u);
    EXPECT_EQ(spawner->AllBallsCount(), 3);
    EXPECT_EQ(Named("Drop").size(), 6u);  // the surplus stays in the scene

    spawner->WaterDropsObjectsLimit = 9;
    spawner->Restore();
    EXPECT_EQ(spawner->WaterDropsObjects.size(), 9u);
    EXPECT_EQ(spawner->DefaultCount, 9);
    EXPECT_EQ(Named("Drop").size(), 12u);
}

TEST_F(SpawnerTest, EmptyPoolReleasesNothing) {
    Liquon_Spawner* spawner = Spawner(0);
    EXPECT_TRUE(spawner->WaterDropsObjects.empty());
    // The model exists even with an empty pool. It does not come on top of a filled one: a pool of
    // six shows six such objects, not seven.
    ASSERT_EQ(Named("Drop").size(), 1u);  // the model, switched off
    EXPECT_FALSE(Named("Drop")[0]->ActiveSelf());
    spawner->SpawnAll(true);
    spawner->Spawn();
    RunFor(0.5);
    EXPECT_FALSE(Named("Drop")[0]->ActiveSelf());
}

// The entry of a destroyed drop stays in the list, so both the release and Restore must step over
// it. Four of five drops come out, and the list still has five entries after Restore.
TEST_F(SpawnerTest, RemovedDropsArePassedOver) {
    Liquon_Spawner* spawner = Spawner(5);
    engine::DestroyImmediate(spawner->WaterDropsObjects[1]->gameObject());
    spawner->SpawnAll(false);
    Frames(1);
    EXPECT_EQ(InPlay(*spawner), 4);
    spawner->Restore();
    EXPECT_EQ(InPlay(*spawner), 0);
    EXPECT_EQ(spawner->WaterDropsObjects.size(), 5u);
}

TEST_F(SpawnerTest, PouringMakesNoObjectsAndDropsOutliveTheSpawner) {
    Liquon_Spawner* spawner = Spawner(12);
    spawner->LifeTime = 0.2f;
    size_t objects = 0;
    engine.ActiveScene().ForEachObject([&](GameObject&) { ++objects; });
    spawner->Spawn();
    // Two seconds hold 32 delays for 12 drops, so the pouring depends on reuse; the equal object
    // counts show that no new drops were made for it.
    RunFor(2);
    size_t during = 0;
    engine.ActiveScene().ForEachObject([&](GameObject&) { ++during; });
    EXPECT_EQ(during, objects);

    // Taken before the spawner is destroyed, because it can no longer be asked for its root
    // afterwards.
    GameObject* root = spawner->DropsRoot();
    spawner->LifeTime = -1;
    engine::DestroyImmediate(spawner->gameObject());
    Frames(1);
    EXPECT_FALSE(root->IsDestroyed());
    EXPECT_EQ(Named("Drop").size(), 12u);
}

TEST_F(SpawnerTest, FixedTrailWidthReachesEveryDrop) {
    auto made = SpawnerTemplate(4);
    auto* settings = made->GetComponent<Liquon_Spawner>();
    // Set on the template, since the drops get their trail width while set-up makes them.
    settings->FixedTrailRendererWidth = true;
    settings->TrailRendererWidth = 0.07f;
    engine::Instantiate(*made, Vec3{0, 0, 0}, 0);
    Frames(1);
    for (auto* drop : Named("Drop")) {
        auto* trail = drop->GetComponent<engine::TrailRenderer>();
        EXPECT_FLOAT_EQ(trail->startWidth, 0.07f);
        EXPECT_FLOAT_EQ(trail->endWidth, 0.07f);
    }
}

TEST_F(SpawnerTest, ExampleControllerKeepsTheRegisteredSpawnerPouring) {
    Liquon_Spawner* spawner = Spawner(4);
    // Switched off first, so finding it on at the end shows that the controller did it. With a
    // life time of 0.3 s, drops still out after 2 s must have been released again.
    spawner->SetDynamic(false);
    spawner->LifeTime = 0.3f;
    engine::CreateGameObject("Example")->AddComponent<SpawnExampleController>();
    RunFor(2);
    EXPECT_TRUE(spawner->Dynamic());
    EXPECT_TRUE(spawner->IsReleasing());
    EXPECT_GT(InPlay(*spawner), 0);
}

// With several spawners, a controller on a spawner's object starts that one; one standing alone
// starts the registered spawner, the first, and no other.
TEST_F(SpawnerTest, ExampleControllerStartsItsOwnSpawnerElseTheRegisteredOne) {
    // Set up first, so this one gets registered; the order of these three lines matters.
    Liquon_Spawner* registered = Spawner(4, DELAY, {-2, 2, 0});
    Liquon_Spawner* own = Spawner(4, DELAY, {0, 2, 0});
    Liquon_Spawner* idle = Spawner(4, DELAY, {2, 2, 0});
    ASSERT_EQ(Liquon_Spawner::instance, registered);
    // This controller shares its object with a spawner and starts that one, which leaves the
    // registered spawner at rest until the second controller comes.
    own->gameObject()->AddComponent<SpawnExampleController>();
    RunFor(1);
    EXPECT_TRUE(own->IsReleasing());
    EXPECT_FALSE(registered->IsReleasing());
    engine::CreateGameObject("Example")->AddComponent<SpawnExampleController>();
    RunFor(1);
    EXPECT_TRUE(registered->IsReleasing());
    EXPECT_FALSE(idle->IsReleasing());
    EXPECT_EQ(InPlay(*idle), 0);
}

}  // namespace
}  // namespace melt_test
