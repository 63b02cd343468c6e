// The obstacle templates do what their look promises once the stage builder has placed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/CheeseCloneObstacleController.h"
#include "objects/ConveyorController.h"
#include "objects/IngredientSpawner.h"
#include "objects/SmokeController.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/ObstacleTemplates.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot::test {
namespace {

using namespace engine;

constexpr float STEP = 0.02f;

// Each test gets its own engine and scene. The usual course is to place obstacles with Build, add
// bodies or drops, advance time in STEP slices, then look the obstacle up with Built and read its
// state.
class ObstacleTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Graphics::UseHeadless(54, 96);
        GameObject* camera = eng.ActiveScene().CreateGameObject("Main Camera");
        camera->SetTag(Camera::MAIN_CAMERA_TAG);
        camera->transform().SetLocalPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        auto* managerObject = eng.ActiveScene().CreateGameObject("ObstacleManager");
        obstacles = managerObject->AddComponent<ObstacleManager>();
        obstacles->obstacles = MakeObstacleTemplates();
    }

    // Builds a stage of obstacles only, through the stage builder.
    void Build(const std::string& obstacleList) {
        // The level number inside the entry matches the 7 given to LoadObject. Only the obstacle
        // manager is passed, so the list must name nothing but obstacles.
        const std::string entry = R"({"levelNumber":7,"listObstacleData":[)" + obstacleList + "]}";
        LevelManager::LoadObject(7, {entry}, nullptr, nullptr, nullptr, obstacles, nullptr);
    }
    // Gives one obstacle as level-file JSON, with identity rotation and unit scale, so only
    // position, direction and speed vary between tests. Several records must be joined with commas
    // before they go to Build.
    static std::string Record(const char* id, Vec2 at, int direction = 0, float speed = 0) {
        return std::string(R"({"id":")") + id + R"(","position":{"x":)" + std::to_string(at.x) + R"(,"y":)" +
               std::to_string(at.y) + R"(},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":1,"y":1},)" +
               R"("rotateDirection":)" + std::to_string(direction) + R"(,"rotatingSpeed":)" + std::to_string(speed) +
               "}";
    }
    // Finds the first tagged object whose name starts with the id and an opening bracket, or null.
    // The bracket keeps one id from matching a longer one: "Cheese" would not find "CheeseClone(".
    GameObject* Built(const char* id) {
        GameObject* found = nullptr;
        eng.ActiveScene().ForEachObject([&](GameObject& o) {
            if (!found && o.CompareTag(Consts::OBSTACLE_TAG) && o.Name().rfind(std::string(id) + "(", 0) == 0)
                found = &o;
        });
        return found;
    }
    // The template lives only for this call; the pointer returned is to the scene's own copy.
    GameObject* Body(Vec2 at, const char* tag = "Untagged") {
        auto t = GameObject::CreateTemplate("Body");
        t->SetTag(tag);
        t->AddComponent<Rigidbody2D>();
        t->AddComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
        return eng.ActiveScene().Instantiate(*t, Vec3{at.x, at.y, 0}, 0);
    }
    // The drop is scaled on the instance, after placing, so the template's own scale is left
    // alone.
    GameObject* Drop(Vec2 at) {
        auto drop = MakeDropTemplate();
        GameObject* d = eng.ActiveScene().Instantiate(*drop, Vec3{at.x, at.y, 0}, 0);
        d->transform().SetLocalScale({DROP_SCALE, DROP_SCALE, 1});
        return d;
    }
    int Drops() const { return static_cast<int>(eng.FindGameObjectsWithTag(Consts::METABALL_TAG).size()); }

    Engine eng;
    ObstacleManager* obstacles = nullptr;
};

// The vectors are compared whole, so a change in the catalogue's order fails this as surely as a
// missing name.
TEST_F(ObstacleTemplatesTest, TheCatalogueNamesEveryObstacleByItsLevelFileId) {
    std::vector<std::string> names;
    for (const Template& t : obstacles->obstacles) {
        names.push_back(t->Name());
        EXPECT_EQ(t->Tag(), Consts::OBSTACLE_TAG);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Conveyor", "CheeseClone", "Fondue", "CheeseShower", "IngredientSpawner"}));
}

// At 100 degrees a second for 1.5 seconds a roller turns about 150 degrees, past the 100 checked
// and short of a full turn, where the angle could wrap.
TEST_F(ObstacleTemplatesTest, AConveyorRunsTheWayAndSpeedOfItsRecord) {
    Build(Record("Conveyor", {0, -1}, 1, 100));
    GameObject* belt = Built("Conveyor");
    ASSERT_NE(belt, nullptr);
    ASSERT_EQ(belt->transform().ChildCount(), static_cast<size_t>(CONVEYOR_ROLLERS));
    GameObject* box = Body({0.8f, -0.6f});
    eng.RunFor(1.5, STEP);
    for (Transform* roller : belt->transform().Children()) {
        EXPECT_EQ(roller->gameObject().Name(), ObstacleTemplateNames::ROLLER);
        EXPECT_GT(roller->LocalEulerZ(), 100) << "Left: counter-clockwise, 100 degrees a second";
    }
    auto* body = box->GetComponent<Rigidbody2D>();
    EXPECT_LT(body->Velocity().x, -1.2f) << "carried to the left";
    // The small margin allows for rounding in the physics step.
    EXPECT_GT(body->Velocity().x, -2.0f - 1e-3f) << "no faster than the belt";
}

TEST_F(ObstacleTemplatesTest, ACheeseCloneCopiesTheDropsThatFallOnIt) {
    Build(Record("CheeseClone", {0, 0}));
    // Five drops fall side by side, from x = -0.4 to 0.4 in steps of 0.2.
    for (int i = 0; i < 5; ++i) Drop({-0.4f + 0.2f * static_cast<float>(i), 0.8f});
    eng.RunFor(1.5, STEP);
    auto* clone = Built("CheeseClone")->GetComponent<CheeseCloneObstacleController>();
    EXPECT_GE(clone->CloneCounter(), 5);
    // Ties the counter to the scene: with the five originals still there, each counted clone must
    // be one more live drop.
    EXPECT_EQ(Drops(), 5 + clone->CloneCounter());
}

TEST_F(ObstacleTemplatesTest, AFondueSwallowsDropsAndHoldsEverythingElse) {
    Build(Record("Fondue", {0, 0}));
    for (int i = 0; i < 4; ++i) Drop({-0.3f + 0.2f * static_cast<float>(i), 1.2f});
    // The carrot starts above the drops, so it comes down after them. The temporary string lasts
    // until Body returns, which keeps its c_str valid for the call.
    GameObject* carrot = Body({0, 1.6f}, std::string(Consts::INGREDIENT_TAG).c_str());
    eng.RunFor(2, STEP);
    EXPECT_EQ(Drops(), 0);
    // Must hold before the transform is read, since a swallowed carrot would have no position
    // worth checking.
    ASSERT_FALSE(carrot->IsDestroyed());
    const Vec3 p = carrot->transform().Position();
    EXPECT_NEAR(p.x, 0, 0.5f);
    EXPECT_GT(p.y, -0.4f) << "it rests inside the pot";
    EXPECT_LT(p.y, 0.4f);
}

TEST_F(ObstacleTemplatesTest, ACheeseShowerPoursForAsLongAsItStands) {
    Build(Record("CheeseShower", {0, 2}));
    eng.RunFor(1, STEP);
    const int pouring = Drops();
    EXPECT_GE(pouring, 5);
    for (GameObject* drop : eng.FindGameObjectsWithTag(Consts::METABALL_TAG))
        EXPECT_LT(drop->transform().Position().y, 2) << "drops leave below the head";
    // Nine seconds in all, long enough for early drops to expire; the count stays up only if
    // pouring goes on.
    eng.RunFor(8, STEP);
    EXPECT_GE(Drops(), 5) << "expired drops are poured again";
}

TEST_F(ObstacleTemplatesTest, AnIngredientSpawnerStartsByItselfAndDropsIngredientsIn) {
    Build(Record("IngredientSpawner", {0, 0}));
    GameObject* spawnerObject = Built("IngredientSpawner");
    ASSERT_NE(spawnerObject, nullptr);
    auto* spawner = spawnerObject->GetComponent<IngredientSpawner>();
    // Half a second is still within the wait before the first ingredient; by 3.5 seconds four must
    // have come.
    eng.RunFor(0.5, STEP);
    EXPECT_EQ(spawner->SpawnedCounter(), 0);
    eng.RunFor(3, STEP);
    EXPECT_EQ(spawner->SpawnedCounter(), 4);
    int ingredients = 0;
    // Spawned ingredients are looked for among the spawner's children, so this also checks their
    // parent. The tag filter skips the spawner's other parts.
    for (Transform* child : spawnerObject->transform().Children())
        if (child->gameObject().CompareTag(Consts::INGREDIENT_TAG)) {
            ++ingredients;
            EXPECT_EQ(child->gameObject().Name(), "Ingredient 0");
        }
    EXPECT_EQ(ingredients, 4);
}

TEST_F(ObstacleTemplatesTest, SmokeAddedToATemplateRisesFromItsCopies) {
    auto pot = GameObject::CreateTemplate("Pot");
    // The smoke goes into the template before it is instantiated, so the copy below carries it as
    // its first child.
    GameObject* puff = AddSmoke(*pot, {0, 0.8f}, 0.5f);
    EXPECT_EQ(puff->transform().Parent(), &pot->transform());
    auto* smoke = puff->GetComponent<SmokeController>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_FLOAT_EQ(smoke->delayStart, 0.5f);
    ASSERT_NE(puff->GetComponent<SpriteRenderer>(), nullptr);

    GameObject* copy = eng.ActiveScene().Instantiate(*pot, Vec3{1, -3, 0}, 0);
    Transform* rising = copy->transform().GetChild(0);
    // The copy stands at y = -3 and the puff 0.8 above it, hence -2.2. One frame of 0.25 seconds
    // is inside the 0.5 second delay, so the puff has not moved; four more bring the time to 1.25
    // seconds and it must have risen.
    eng.Frame(0.25f);
    EXPECT_FLOAT_EQ(rising->Position().y, -2.2f);
    eng.RunFrames(4, 0.25f);
    EXPECT_GT(rising->Position().y, -2.2f);
}

TEST_F(ObstacleTemplatesTest, EveryObstacleDraws) {
    float x = -2;
    std::string list;
    // One of each obstacle in a single stage, a unit apart from x = -2 to 2.
    for (const char* id : {"Conveyor", "CheeseClone", "Fondue", "CheeseShower", "IngredientSpawner"}) {
        if (!list.empty()) list += ",";
        list += Record(id, {x, 0});
        x += 1;
    }
    Build(list);
    // Smoke is not in the obstacle catalogue, so it is placed by hand to be drawn too.
    auto smoke = MakeSmokeTemplate();
    eng.ActiveScene().Instantiate(*smoke, Vec3{0, -4, 0}, 0);
    eng.RunFrames(3, STEP);
    EXPECT_GE(Graphics::FramesDrawn(), 3);
    // Frames can be counted even when something in them went wrong, so the log must be free of
    // errors as well.
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

}  // namespace
}  // namespace cheesepot::test
