/*
 * Checks how parameters travel with scene changes: single values are set, replaced or merged by
 * key, and a whole set can be handed over with a load. The store is reached through static calls,
 * so the tests share it by name and not through the fixture, which supplies the engine and its
 * scenes.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "services/SceneManagerWithParameters.h"

using namespace cheesepot;

namespace {
struct SceneNavigationTest : ::testing::Test {
    void SetUp() override {
        // Both scene names are registered before each test body, because the loads below refer to
        // them by name.
        engine.RegisterScene("TopScene", [](engine::Scene& s) { s.CreateGameObject("title"); });
        engine.RegisterScene("GamePlayScene", [](engine::Scene& s) { s.CreateGameObject("stage"); });
    }
    engine::Engine engine;
};
}  // namespace

// Needs a store that has not been written to: a missing key reads as empty text, while the set
// itself is null and not an empty map.
TEST_F(SceneNavigationTest, NoParametersBeforeTheFirstSet) {
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_level"), "");
    EXPECT_EQ(SceneManagerWithParameters::GetSceneParameters(), nullptr);
}

TEST_F(SceneNavigationTest, SetParamKeepsOneEntryPerKey) {
    SceneManagerWithParameters::SetParam("selected_stage", "1");
    SceneManagerWithParameters::SetParam("selected_level", "0");
    // Setting a key again overwrites it: three calls leave two entries, and the stage reads "2".
    SceneManagerWithParameters::SetParam("selected_stage", "2");
    auto params = SceneManagerWithParameters::GetSceneParameters();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->size(), 2u);
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_stage"), "2");
}

TEST_F(SceneNavigationTest, DictionaryLoadReplacesTheWholeSet) {
    auto retry = std::make_shared<SceneParameters>(
        SceneParameters{{"selected_level", "0"}, {"selected_stage", "3"}, {"user_did_retry", "1"}});
    SceneManagerWithParameters::Load("GamePlayScene", retry);
    auto start = std::make_shared<SceneParameters>(SceneParameters{{"selected_level", "1"}, {"selected_stage", "2"}});
    SceneManagerWithParameters::Load("GamePlayScene", start);
    EXPECT_EQ(SceneManagerWithParameters::GetSceneParameters(), start) << "the store holds the given set itself";
    // The retry flag came only with the first set, so its absence shows that the second load
    // replaced the set without merging.
    EXPECT_EQ(SceneManagerWithParameters::GetParam("user_did_retry"), "");
    EXPECT_EQ(SceneManagerWithParameters::GetActiveSceneName(), "GamePlayScene");

    SceneManagerWithParameters::Load("TopScene");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_stage"), "2") << "plain loads leave the parameters";
}

TEST_F(SceneNavigationTest, KeyValueLoadMergesOneKey) {
    SceneManagerWithParameters::SetParam("selected_level", "4");
    SceneManagerWithParameters::Load("GamePlayScene", "selected_stage", "9");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_level"), "4");
    EXPECT_EQ(SceneManagerWithParameters::GetParam("selected_stage"), "9");
}

TEST_F(SceneNavigationTest, WholeNumbersAreWrittenAsIntegers) {
    EXPECT_EQ(SceneManagerWithParameters::IntegerText(3.0f), "3");
    EXPECT_EQ(SceneManagerWithParameters::IntegerText(0.0), "0");
    EXPECT_EQ(SceneManagerWithParameters::IntegerText(10.0f), "10");
}
