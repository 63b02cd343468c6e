/*
 * Builds stages from JSON records into a live scene and checks the objects, settings and log lines
 * that result. The fixture puts a template source, the obstacle and ingredient catalogues and the
 * LevelManager on one object; Build then writes the level file and loads one stage from it.
 * Results are found by tag, since each copy carries the tag of its template. Further tests cover
 * clearing the scene, the placement limits, the persistent copy and the order in which objects are
 * made.
 */
#include <gtest/gtest.h>

#include "StageDataFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot::test {
namespace {

// A rotating obstacle that only records what it is given, so a test can read the direction and
// speed back and see when they arrived.
struct Turning : engine::BehaviourOf<Turning>, RotatingObstacle {
    RotateDirection direction = RotateDirection::Right;
    float speed = 0;
    // Starts at -1, which neither the default speed 0 nor a record in these tests uses, so an
    // Awake that never ran can be told from one that ran too early.
    float speedAtAwake = -1;
    void SetRotation(RotateDirection d, float s) override {
        direction = d;
        speed = s;
    }
    RotateDirection RotationDirection() const override { return direction; }
    float RotationSpeed() const override { return speed; }
    void Awake() override { speedAtAwake = speed; }
};

// Supplies the builder with templates and catalogues. The Template fields keep the templates
// alive, while the getters hand out plain pointers to them.
struct TestController : engine::BehaviourOf<TestController>, StageTemplateSource {
    Template cheese, pot, hand;
    ObstacleManager* obstacles = nullptr;
    IngredientManager* ingredients = nullptr;
    engine::GameObject* CheeseSourceTemplate() const override { return cheese.get(); }
    engine::GameObject* PotTargetTemplate() const override { return pot.get(); }
    engine::GameObject* HandTutorialTemplate() const override { return hand.get(); }
    ObstacleManager* Obstacles() const override { return obstacles; }
    IngredientManager* Ingredients() const override { return ingredients; }
};

// The tag is set on the template and carried over to its copies. Templates themselves are not
// found by tag, so the counts in the tests are counts of copies.
Template Tagged(const std::string& name, std::string_view tag) {
    auto t = engine::GameObject::CreateTemplate(name);
    t->SetTag(std::string(tag));
    return t;
}

class StageBuilderTest : public StageDataTest {
protected:
    void SetUp() override {
        StageDataTest::SetUp();
        // One object holds the controller, both catalogues and the builder. Its name has no
        // bracket, which the order test relies on to leave it out.
        auto* holder = engine::CreateGameObject("Stage");
        controller = holder->AddComponent<TestController>();
        controller->cheese = Tagged("CheeseSource", Consts::CHEESE_CONTAINER_TAG);
        controller->pot = Tagged("Pot", Consts::POT_TAG);
        controller->hand = Tagged("HandTutorial", Consts::HAND_TUTORIAL_TAG);
        controller->obstacles = holder->AddComponent<ObstacleManager>();
        auto belt = Tagged("Conveyor", Consts::OBSTACLE_TAG);
        belt->AddComponent<Turning>();
        auto plate = Tagged("HotPlate", Consts::OBSTACLE_TAG);
        auto plateTwin = Tagged("HotPlate", Consts::OBSTACLE_TAG);
        // The two HotPlate templates share name and tag; layer 7 against the default 0 is the only
        // mark that shows which one a copy came from.
        plateTwin->SetLayer(7);
        controller->obstacles->obstacles = {belt, plate, plateTwin};
        controller->ingredients = holder->AddComponent<IngredientManager>();
        controller->ingredients->ingredients = {Tagged("Carrot", Consts::INGREDIENT_TAG)};
        builder = holder->AddComponent<LevelManager>();
    }

    // The file has to be written before LoadStage, which reads the record from it. A test may call
    // this repeatedly with new text and gets the new stage each time.
    void Build(std::string_view levelFile, int global) {
        WriteLevelResource(levelFile);
        builder->LoadStage(global);
    }

    std::vector<engine::GameObject*> WithTag(std::string_view tag) {
        return engine::Engine::Current().FindGameObjectsWithTag(tag);
    }

    // Being a member, the engine exists before SetUp creates the first object and outlives the
    // test body, so the plain pointers below stay usable throughout.
    engine::Engine engine;
    TestController* controller = nullptr;
    LevelManager* builder = nullptr;
};

// The cheese sources leave out their scale and all three placements their rotation, so defaults
// are exercised too; the pot has unequal scales to catch swapped axes.
constexpr std::string_view TWO_CHEESES_ONE_POT =
    R"({"levelNumber":1,"listCheeseSourceData":[{"position":{"x":1,"y":2}},{"position":{"x":-1,"y":2}}],)"
    R"("listPotTargetData":[{"position":{"x":0,"y":-3},"scale":{"x":0.5,"y":2}}]})";

}  // namespace

TEST_F(StageBuilderTest, MakesOneCopyPerPlacementAtTheRoot) {
    Build(TWO_CHEESES_ONE_POT, 1);
    auto cheeses = WithTag(Consts::CHEESE_CONTAINER_TAG);
    auto pots = WithTag(Consts::POT_TAG);
    ASSERT_EQ(cheeses.size(), 2u);
    ASSERT_EQ(pots.size(), 1u);
    EXPECT_EQ(cheeses[0]->transform().Position(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(cheeses[0]->transform().EulerZ(), 0);
    EXPECT_EQ(cheeses[0]->transform().Parent(), nullptr);
    // A placement's scale has only x and y; z becomes 0 on the copy.
    EXPECT_EQ(pots[0]->transform().LocalScale(), (engine::Vec3{0.5f, 2, 0}));
    std::string name = pots[0]->Name();
    // A copy's name is the template's name with a bracketed suffix, so it is cut at the first
    // bracket before comparing.
    EXPECT_EQ(name.substr(0, name.find('(')), "Pot");
}

TEST_F(StageBuilderTest, BuildingTwiceLeavesOneSet) {
    Build(TWO_CHEESES_ONE_POT, 1);
    // Loading again clears the first set at once: without that, the tag search would find four
    // cheese sources and two pots.
    builder->LoadStage(1);
    EXPECT_EQ(WithTag(Consts::CHEESE_CONTAINER_TAG).size(), 2u);
    EXPECT_EQ(WithTag(Consts::POT_TAG).size(), 1u);
}

TEST_F(StageBuilderTest, CataloguesMatchTrimmedNamesAndTheFirstTwinWins) {
    // Ids are matched after trimming spaces at both ends. The ingredient's rotation is a
    // quaternion with equal z and w, that is 2 * atan2(0.7071, 0.7071) = 90 degrees about z.
    Build(R"({"levelNumber":3,"listObstacleData":[{"id":" HotPlate ","scale":{"x":1,"y":1}},{"id":"Nothing"}],)"
          R"("listIngredientData":[{"id":"Carrot  ","rotation":{"x":0,"y":0,"z":0.70710677,"w":0.70710677}}]})",
          3);
    auto obstacles = WithTag(Consts::OBSTACLE_TAG);
    ASSERT_EQ(obstacles.size(), 1u) << "an unknown id makes nothing";
    EXPECT_EQ(obstacles[0]->Layer(), 0) << "the earlier of two templates with the same name";
    // The log line shows the id as the record has it, untrimmed, hence the two spaces after the
    // colon.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Generate obstacle:  HotPlate "));
    EXPECT_FALSE(engine::Log::Contains("Generate obstacle: Nothing"));
    auto ingredients = WithTag(Consts::INGREDIENT_TAG);
    ASSERT_EQ(ingredients.size(), 1u);
    EXPECT_NEAR(ingredients[0]->transform().EulerZ(), 90, 1e-3);
}

// The settings must be on the copy before its Awake runs, because an obstacle may read them there.
// speedAtAwake would be 0 if the builder set them afterwards.
TEST_F(StageBuilderTest, RotatingObstaclesGetTheRecordsSettingsBeforeTheirSetUp) {
    Build(R"({"levelNumber":2,"listObstacleData":[{"id":"Conveyor","rotateDirection":1,"rotatingSpeed":120}]})", 2);
    auto obstacles = WithTag(Consts::OBSTACLE_TAG);
    ASSERT_EQ(obstacles.size(), 1u);
    auto* belt = obstacles[0]->GetComponent<Turning>();
    EXPECT_EQ(belt->direction, RotateDirection::Left);
    EXPECT_EQ(belt->speed, 120);
    EXPECT_EQ(belt->speedAtAwake, 120);
}

TEST_F(StageBuilderTest, StoresTheRecordsTextsAndColour) {
    // The wanted record comes after eleven others, so it has to be found by its number and not
    // taken from the front of the file.
    Build(MinimalFile(11) + ";\n" +
              R"({"levelNumber":12,"scoreString":"5,15,30","backgroundColor":"ABCDEF","openningText":"a\nb","tutorialText":"t"})",
          12);
    EXPECT_EQ(engine::Settings::GetInt(Consts::KEY_EDITOR_SELECTED_STAGE), 12);
    // The record holds the colour without a leading #; the stored value has it added.
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_GAMEPLAY_BG_COLOR), "#ABCDEF");
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_EDITOR_SELECTED_STAGE_SCORE_STRING), "5,15,30");
    // In the raw string \n is a JSON escape; here it is a real line break, so the text is stored
    // decoded.
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_EDITOR_SELECTED_STAGE_OPENNING_TEXT), "a\nb");
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_EDITOR_SELECTED_STAGE_TUTORIAL_TEXT), "t");
}

TEST_F(StageBuilderTest, NoRecordBuildsNothingAndKeepsTheStoredKeys) {
    Build(TWO_CHEESES_ONE_POT, 1);
    // No record has number 9. The old objects go all the same, but the selected stage stays 1, as
    // keys are written only for a record that was found.
    builder->LoadStage(9);
    EXPECT_TRUE(WithTag(Consts::CHEESE_CONTAINER_TAG).empty()) << "the scene is cleared first";
    EXPECT_EQ(engine::Settings::GetInt(Consts::KEY_EDITOR_SELECTED_STAGE), 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "No stage record carries the global index 9"));
}

TEST_F(StageBuilderTest, ClearSceneRemovesStageObjectsAndTheFirstHint) {
    Build(TWO_CHEESES_ONE_POT, 1);
    // Two hints are made because ClearScene removes just one of them; with a single hint the test
    // could not tell that from removing all.
    for (int i = 0; i < 2; ++i) engine::CreateGameObject("hint")->SetTag(std::string(Consts::HINT_TAG));
    auto* keep = engine::CreateGameObject("keep");
    builder->ClearScene();
    EXPECT_TRUE(WithTag(Consts::POT_TAG).empty());
    EXPECT_EQ(WithTag(Consts::HINT_TAG).size(), 1u);
    // An object without a stage tag must survive, so clearing goes by tag and does not empty the
    // whole scene.
    EXPECT_FALSE(keep->IsDestroyed());
}

// Placements beyond the sane bounds are skipped, each with one error line naming the stage, the
// entry and the field; the rest of the stage is built.
TEST_F(StageBuilderTest, PlacementsOutsideTheLimitsAreSkippedWithTheirEntryAndField) {
    // Joins n copies with commas and none in front of the first: repeat(3, "{}") gives {},{},{}.
    auto repeat = [](int n, const std::string& item) {
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? "," : "") + item;
        return list;
    };
    const std::string plate = R"({"id":"HotPlate","scale":{"x":1,"y":1}})";
    // The counts are the copies that should remain once the bad entries are skipped; error is the
    // one line expected in the log.
    struct Case {
        std::string record;
        size_t obstacles, cheeses, ingredients;
        const char* error;
    };
    // The last case fills the total limit: 16 cheese sources and 16 obstacles make 32, which
    // leaves 8 of 40 for the ingredients. Obstacles count first although the record lists them
    // last. In the case of 10000 ingredients the list limit stops at 16 with a single line, not
    // one for each entry left out.
    const Case cases[] = {
        {R"("listObstacleData":[{"id":"HotPlate","scale":{"x":1e25,"y":1}},)" + plate + "]", 1, 0, 0,
         "Stage 1: listObstacleData[0] skipped: scale.x 1e+25 is outside -10 to 10"},
        {R"("listObstacleData":[)" + plate + R"(,{"id":"Conveyor","rotatingSpeed":-1e9}])", 1, 0, 0,
         "Stage 1: listObstacleData[1] skipped: rotatingSpeed -1e+09 is outside -3600 to 3600"},
        {R"("listCheeseSourceData":[{"position":{"x":0,"y":-1e6}},{}])", 0, 1, 0,
         "Stage 1: listCheeseSourceData[0] skipped: position.y -1e+06 is outside -50 to 50"},
        {R"("listCheeseSourceData":[{"scale":{"x":1,"y":-10.5}},{}])", 0, 1, 0,
         "Stage 1: listCheeseSourceData[0] skipped: scale.y -10.5 is outside -10 to 10"},
        {R"("listIngredientData":[{"id":"Carrot","position":{"x":-50.5,"y":0}}])", 0, 0, 0,
         "Stage 1: listIngredientData[0] skipped: position.x -50.5 is outside -50 to 50"},
        {R"("listIngredientData":[)" + repeat(10000, R"({"id":"Carrot","position":{"x":1,"y":1}})") + "]", 0, 0, 16,
         "Stage 1: listIngredientData[16] and the rest of the list skipped: a list holds at most 16 objects"},
        {R"("listCheeseSourceData":[)" + repeat(16, "{}") + R"(],"listIngredientData":[)" +
             repeat(16, R"({"id":"Carrot"})") + R"(],"listObstacleData":[)" + repeat(16, plate) + "]",
         16, 16, 8, "Stage 1: listIngredientData[8] and every later object skipped: a stage places at most 40 objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The counts below cover the whole log, so errors from the round before must be gone.
        engine::Log::Clear();
        Build(R"({"levelNumber":1,)" + c.record + "}", 1);
        EXPECT_EQ(WithTag(Consts::OBSTACLE_TAG).size(), c.obstacles);
        EXPECT_EQ(WithTag(Consts::CHEESE_CONTAINER_TAG).size(), c.cheeses);
        EXPECT_EQ(WithTag(Consts::INGREDIENT_TAG).size(), c.ingredients);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, c.error), 1u);
        // An empty text matches every error line, so this shows that the expected line is the only
        // error.
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 1u);
        // The editor asks the same question of a record before it saves it.
        auto record = LevelFile::ParseEntry(R"({"levelNumber":1,)" + c.record + "}");
        ASSERT_TRUE(record);
        // PlacementRefusals gives list, index and reason separately. Put together as list[index],
        // the first refusal must appear in the line the builder logged, which keeps the editor's
        // answer and the builder's in step.
        auto refusals = LevelManager::PlacementRefusals(*record);
        ASSERT_FALSE(refusals.empty());
        const std::string error = c.error;
        EXPECT_NE(error.find(engine::Format("{0}[{1}]", refusals[0].list, refusals[0].index)), std::string::npos);
        EXPECT_NE(error.find(refusals[0].reason), std::string::npos) << refusals[0].reason;
    }
}

TEST_F(StageBuilderTest, SetUpWritesThePersistentCopy) {
    WriteLevelResource(MinimalFile(2));
    // Adding the component is enough to write the copy; no stage is loaded. The fixture's own
    // builder was added before the level file existed, so a second one is needed here.
    engine::CreateGameObject("levels")->AddComponent<LevelManager>();
    auto copy = engine::ReadTextFile(LevelManager::PersistentLevelCopyPath());
    ASSERT_TRUE(copy.Ok());
    EXPECT_EQ(*copy, MinimalFile(2));
}

}  // namespace cheesepot::test

namespace cheesepot::test {

TEST_F(StageBuilderTest, MakesCheeseSourcesPotsHandsObstaclesThenIngredients) {
    // The record names its lists in another order than the expected one, so the result can come
    // only from the builder's own sequence.
    Build(R"({"levelNumber":1,"listIngredientData":[{"id":"Carrot"}],"listObstacleData":[{"id":"HotPlate","scale":{"x":1,"y":1}}],)"
          R"("listHandTutorialData":[{"position":{"x":0,"y":0}}],"listPotTargetData":[{}],"listCheeseSourceData":[{}]})",
          1);
    std::vector<std::string> order;
    for (auto* root : engine::Engine::Current().ActiveScene().RootObjects()) {
        const std::string& name = root->Name();
        // Only copies have a bracket in their name, so the fixture's holder is passed over. The
        // comparison relies on root objects being listed in the order they were made.
        if (name.find('(') != std::string::npos) order.push_back(name.substr(0, name.find('(')));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"CheeseSource", "Pot", "HandTutorial", "HotPlate", "Carrot"}));
}

}  // namespace cheesepot::test
