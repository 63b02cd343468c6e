/*
 * Runs the ingredient spawner on real time and counts the children it makes. Each test places a
 * spawner from a template, gives it one frame of set-up, which also starts its stopwatch, then
 * calls StartRandomSpawn and runs frames of 0.125 s, so the half-second delay is exactly four
 * frames. Timing, batch size, stopping, placement and the cases in which nothing may appear are
 * read from the child count, the names and ShouldSpawn.
 */
#include <cmath>
#include <vector>

#include "ObstacleFixture.h"
#include "engine/core/Time.h"
#include "objects/IngredientSpawner.h"

namespace cheesepot::obstacles_test {
namespace {

class IngredientSpawnerTest : public ObstacleTest {
protected:
    // Leaves delayBetweenEachSpawn at the component's own value, on which the frame counts in the
    // tests rest.
    IngredientSpawner* Spawner(int spawnPerTime = 1, int spawnCount = 4, Vec2 at = {}) {
        auto t = GameObject::CreateTemplate("IngredientSpawner");
        auto* s = t->AddComponent<IngredientSpawner>();
        auto tomato = GameObject::CreateTemplate("Tomato");
        tomato->SetTag(std::string(Consts::INGREDIENT_TAG));
        // A turn other than 0 lets the placement test see that the template's rotation survives
        // the spawn.
        tomato->transform().SetLocalEulerZ(15);
        s->ingredientTemplate = tomato;
        s->spawnPerTime = spawnPerTime;
        s->spawnCount = spawnCount;
        return Place(t, at)->GetComponent<IngredientSpawner>();
    }
    static std::vector<std::string> Names(const IngredientSpawner& s) {
        std::vector<std::string> names;
        for (auto* child : s.gameObject()->transform().Children()) names.push_back(child->gameObject().Name());
        return names;
    }
    // Works as a count because new ingredients become children of the spawner.
    static int Made(const IngredientSpawner& s) { return static_cast<int>(s.gameObject()->transform().ChildCount()); }
};

TEST_F(IngredientSpawnerTest, WithTheDefaultsMakesOneEveryHalfSecondUntilFour) {
    IngredientSpawner* spawner = Spawner();
    EXPECT_EQ(spawner->spawnCount, 4);
    EXPECT_EQ(spawner->spawnPerTime, 1);
    EXPECT_FLOAT_EQ(spawner->delayBetweenEachSpawn, 0.5f);
    eng.Frame(EXACT_FRAME);  // set-up: the stopwatch starts
    const double setUp = Time::RealtimeSinceStartup();
    // One second of idling is longer than the delay, so a spawner that ignored its switch would
    // already have made something.
    eng.RunFrames(8, EXACT_FRAME);
    EXPECT_EQ(Made(*spawner), 0) << "idle until told to start";

    spawner->StartRandomSpawn();
    std::vector<double> madeAt;
    double clearedAt = -1;
    // Forty frames are five seconds, well past the expected end, so a fifth ingredient would be
    // caught as well.
    for (int i = 0; i < 40; ++i) {
        const int before = Made(*spawner);
        const bool wasOn = spawner->ShouldSpawn();
        eng.Frame(EXACT_FRAME);
        const double t = Time::RealtimeSinceStartup() - setUp;
        // Adds one time for each new child; two made in the same frame would show as two equal
        // times.
        for (int n = before; n < Made(*spawner); ++n) madeAt.push_back(t);
        if (wasOn && !spawner->ShouldSpawn()) clearedAt = t;
    }
    // The stopwatch ran since set-up, so the first batch comes at once.
    EXPECT_EQ(madeAt, (std::vector<double>{1.125, 1.625, 2.125, 2.625}));
    // The fourth ingredient fills the total, but the switch is cleared by the next batch, which
    // finds nothing left to make: 2.625 + 0.5 = 3.125.
    EXPECT_DOUBLE_EQ(clearedAt, 3.125) << "half a second after the fourth";
    EXPECT_EQ(spawner->SpawnedCounter(), 4);
    // The number in a name is the index within the batch, not a running count, so batches of one
    // repeat 0.
    EXPECT_EQ(Names(*spawner), (std::vector<std::string>(4, "Ingredient 0")));
}

TEST_F(IngredientSpawnerTest, ABatchMakesHalfOfSpawnPerTimeRoundedUp) {
    struct Case {
        int spawnPerTime;
        std::vector<std::string> names;
    };
    // The index goes up by two while it is below spawnPerTime: for 5 it takes 0, 2 and 4, which
    // makes three.
    const Case cases[] = {
        {1, {"Ingredient 0"}},
        {2, {"Ingredient 0"}},
        {3, {"Ingredient 0", "Ingredient 2"}},
        {4, {"Ingredient 0", "Ingredient 2"}},
        {5, {"Ingredient 0", "Ingredient 2", "Ingredient 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawnPerTime);
        // A total of 100 is out of reach, so the batch size alone decides what is made.
        IngredientSpawner* spawner = Spawner(c.spawnPerTime, 100);
        eng.Frame(EXACT_FRAME);
        spawner->StartRandomSpawn();
        // The fourth frame after set-up brings the stopwatch to 0.5 s, so exactly one batch falls
        // into this run.
        eng.RunFrames(4, EXACT_FRAME);
        EXPECT_EQ(Names(*spawner), c.names);
        DestroyImmediate(spawner->gameObject());
    }
}

TEST_F(IngredientSpawnerTest, StopsInTheFirstBatchThatFindsTheTotalReached) {
    IngredientSpawner* spawner = Spawner(3, 3);
    eng.Frame(EXACT_FRAME);
    spawner->StartRandomSpawn();
    eng.RunFrames(4, EXACT_FRAME);
    // Indices 0 and 2 of the first batch make two, one short of the total of 3, so spawning stays
    // on.
    EXPECT_EQ(Made(*spawner), 2);
    EXPECT_TRUE(spawner->ShouldSpawn());
    eng.RunFrames(4, EXACT_FRAME);
    EXPECT_EQ(Made(*spawner), 3);
    EXPECT_FALSE(spawner->ShouldSpawn()) << "the second one of this batch found the total reached";
    // Starting again does not reset the count: two more batches fall due in this second and
    // neither makes anything.
    spawner->StartRandomSpawn();
    eng.RunFrames(8, EXACT_FRAME);
    EXPECT_EQ(Made(*spawner), 3);
}

TEST_F(IngredientSpawnerTest, PlacesIngredientsAtWholeUnitsFromTheViewsTopLeftCorner) {
    struct Case {
        Vec2 cameraAt;
        IntRange x, y;  // the view point (0, 1) is (camera.x - 2.8125, camera.y + 5), truncated
    };
    // Second case: 10.7 - 2.8125 = 7.8875 gives 7, and -3.2 + 5 = 1.8 gives 1. Third case: -7.5 +
    // 5 = -2.5 gives -2, where rounding down would give -3.
    const Case cases[] = {
        {{0, 0}, {-2, 10}, {5, 10}},
        {{10.7f, -3.2f}, {7, 10}, {1, 10}},
        {{0, -7.5f}, {-2, 10}, {-2, 10}},  // toward zero, not down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cameraAt.x << ", " << c.cameraAt.y);
        camera->transform().SetLocalPosition({c.cameraAt.x, c.cameraAt.y, -10});
        // The spawner stands off the origin while the checks read local positions, so the ranges
        // hold relative to the spawner.
        IngredientSpawner* spawner = Spawner(2, 60, {3, 1});
        eng.Frame(EXACT_FRAME);
        EXPECT_EQ(spawner->XRange(), c.x);
        EXPECT_EQ(spawner->YRange(), c.y);
        // With no delay each frame brings a batch, and a batch size of 2 makes one ingredient,
        // hence 60 in 60 frames.
        spawner->delayBetweenEachSpawn = 0;
        spawner->StartRandomSpawn();
        eng.RunFrames(60, EXACT_FRAME);
        ASSERT_EQ(Made(*spawner), 60);
        bool lowestX = false, highestX = false;
        for (auto* child : spawner->gameObject()->transform().Children()) {
            Vec3 p = child->LocalPosition();
            EXPECT_EQ(p.x, std::trunc(p.x));
            EXPECT_EQ(p.y, std::trunc(p.y));
            EXPECT_EQ(p.z, 0);
            EXPECT_GE(p.x, c.x.start);
            // The end is excluded: a start of -2 with length 10 gives -2 to 7. Sixty draws over
            // ten values make it very likely that both ends turn up.
            EXPECT_LT(p.x, c.x.start + c.x.length);
            EXPECT_GE(p.y, c.y.start);
            EXPECT_LT(p.y, c.y.start + c.y.length);
            lowestX |= p.x == c.x.start;
            highestX |= p.x == c.x.start + c.x.length - 1;
            EXPECT_FLOAT_EQ(child->LocalEulerZ(), 15) << "the template's own turn";
            EXPECT_EQ(child->gameObject().Tag(), Consts::INGREDIENT_TAG);
        }
        EXPECT_TRUE(lowestX && highestX) << "both ends of the range are used";
        DestroyImmediate(spawner->gameObject());
    }
}

TEST_F(IngredientSpawnerTest, RunsOnRealTimeWhileTheGameIsPaused) {
    IngredientSpawner* spawner = Spawner(1, 4);
    eng.Frame(EXACT_FRAME);
    Time::SetTimeScale(0);
    spawner->StartRandomSpawn();
    eng.RunFrames(8, EXACT_FRAME);
    // Batches fall due 0.5 s and 1 s after set-up although game time stands still.
    EXPECT_EQ(Made(*spawner), 2);
    spawner->StopSpawn();
    eng.RunFrames(8, EXACT_FRAME);
    EXPECT_EQ(Made(*spawner), 2);
    // The scale is set through Time and not on the fixture's engine, so the test puts it back
    // itself.
    Time::SetTimeScale(1);
}

TEST_F(IngredientSpawnerTest, MakesNothingWhileThePhysicsWorldStandsStill) {
    IngredientSpawner* spawner = Spawner(1, 4);
    eng.Frame(EXACT_FRAME);
    World().SetAutoSimulation(false);
    spawner->StartRandomSpawn();
    eng.RunFrames(16, EXACT_FRAME);
    EXPECT_EQ(Made(*spawner), 0);
    World().SetAutoSimulation(true);
    eng.Frame(EXACT_FRAME);
    // Four delays went by during the standstill, yet one batch comes: missed batches are not made
    // up.
    EXPECT_EQ(Made(*spawner), 1) << "the batch that was due comes with the first frame the world moves";
}

TEST_F(IngredientSpawnerTest, ANonPositiveBatchSizeMakesNothingAndNeverStops) {
    for (int spawnPerTime : {0, -3}) {
        IngredientSpawner* spawner = Spawner(spawnPerTime, 4);
        eng.Frame(EXACT_FRAME);
        spawner->StartRandomSpawn();
        // Three seconds hold six due batches, enough for a batch size of 1 to reach the total and
        // stop. With 0 or -3 no index is tried, and the check that clears the switch belongs to
        // those tries.
        eng.RunFrames(24, EXACT_FRAME);
        EXPECT_EQ(Made(*spawner), 0);
        EXPECT_TRUE(spawner->ShouldSpawn());
        DestroyImmediate(spawner->gameObject());
    }
}

TEST_F(IngredientSpawnerTest, WithoutATemplateItWarnsOnceAndMakesNothing) {
    // Built by hand because Spawner() would fill in a template.
    auto t = GameObject::CreateTemplate("Empty spawner");
    t->AddComponent<IngredientSpawner>();
    auto* spawner = Place(t, {})->GetComponent<IngredientSpawner>();
    eng.Frame(EXACT_FRAME);
    spawner->StartRandomSpawn();
    // Two seconds make four batches due, so a warning for each batch would be counted more than
    // once.
    eng.RunFrames(16, EXACT_FRAME);
    EXPECT_EQ(Made(*spawner), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "has no ingredient template"), 1u);
}

}  // namespace
}  // namespace cheesepot::obstacles_test
