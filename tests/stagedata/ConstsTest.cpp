/*
 * Pins the exact texts and defaults of the game's constants, and checks the rules built on them:
 * which keys hold ints, which stages are review stages, and how the share text and links are put
 * together. The plain tests work on constants and pure functions, while the ConstsStoreTest ones
 * also read or write settings. Links come from an environment variable, a stored setting or a
 * built-in value, and the link functions keep their first result.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Text.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "StageDataFixture.h"

namespace cheesepot::test {
namespace {

using engine::Format;
using engine::Settings;

// Held as string_view so that EXPECT_EQ compares the characters; with plain char pointers it would
// compare addresses.
struct NamedValue {
    std::string_view constant;
    std::string_view expected;
};

TEST(ConstsTest, TagsAndKeysHaveTheirExactTexts) {
    // The texts are spelled out again here because a changed key would no longer find values
    // stored under the old one. Such a change has to fail this table.
    const NamedValue cases[] = {
        {Consts::METABALL_TAG, "Metaball_liquid"},
        {Consts::INGREDIENT_TAG, "Ingredient"},
        {Consts::POT_TAG, "Pot"},
        {Consts::CHEESE_TAG, "Cheese"},
        {Consts::CHEESE_CONTAINER_TAG, "CheeseContainer"},
        {Consts::OBSTACLE_TAG, "Obstacle"},
        {Consts::HINT_TAG, "Hint"},
        {Consts::HAND_TUTORIAL_TAG, "HandTutorial"},
        {Consts::KEY_SELECTED_LEVEL, "selected_level"},
        {Consts::KEY_EDITOR_SELECTED_STAGE, "editor_selected_stage"},
        {Consts::KEY_EDITOR_SELECTED_STAGE_SCORE_STRING, "editor_selected_stage_score_string"},
        {Consts::KEY_EDITOR_SELECTED_STAGE_OPENNING_TEXT, "editor_selected_stage_opening_text"},
        {Consts::KEY_EDITOR_SELECTED_STAGE_TUTORIAL_TEXT, "editor_selected_stage_tutorial_text"},
        {Consts::KEY_LARGEST_CLEARED_STAGE, "largest_cleared_stage"},
        {Consts::KEY_GAMEPLAY_BG_COLOR, "gameplay_bg_color"},
        {Consts::KEY_ALREADY_REVIEW, "already_review"},
        {Consts::KEY_SELECTED_STAGE, "selected_stage"},
        {Consts::KEY_USER_DID_RETRY, "user_did_retry"},
        {Consts::GLOBAL_STAGE_CLEARED_SCREENSHOT_NAME_FORMAT, "stage_{0}_screenshot.png"},
        {Consts::DEFAULT_BG_COLOR_STR, "FFFFFF"},
        {LevelManager::STAGE_OF_LEVEL_CLEARED_FORMAT_KEY, "stage_{0}_level_{1}_cleared"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.constant, c.expected);
    EXPECT_EQ(Consts::DEFAULT_BG_COLOR, engine::Color(1, 1, 1, 1));
}

TEST(ConstsTest, FilledNamesUsePlainDecimals) {
    // The stage fills {0} and the level {1}, without padding, so swapped arguments would show up
    // in the (10, 1) case below.
    EXPECT_EQ(LevelManager::StarKey(1, 0), "stage_1_level_0_cleared");
    EXPECT_EQ(LevelManager::StarKey(10, 1), "stage_10_level_1_cleared");
    EXPECT_EQ(Format(Consts::GLOBAL_STAGE_CLEARED_SCREENSHOT_NAME_FORMAT, 12), "stage_12_screenshot.png");
}

TEST(ConstsTest, ProgressAndOtherIntKeysHoldInts) {
    // Stage and level numbers may have more than one digit; the remaining names are matched
    // without any number.
    for (std::string_view key : {"stage_1_level_0_cleared", "stage_10_level_4_cleared", "largest_cleared_stage",
                                 "selected_level", "editor_selected_stage", "already_review", "stage_12_best_score",
                                 "stage_3_cleared_with_hint", "stage_50_failed_tries"})
        EXPECT_TRUE(Consts::HoldsInt(key)) << key;
    // Near misses as well as text keys: a letter or nothing where the number belongs, or a missing
    // "_cleared" ending, is enough to be refused.
    for (std::string_view key : {"gameplay_bg_color", "editor_selected_stage_score_string", "stage_x_level_0_cleared",
                                 "stage_1_level_0", "stage__cleared", "twitter_url", "stage__best_score",
                                 "stage_x_failed_tries"})
        EXPECT_FALSE(Consts::HoldsInt(key)) << key;
}

TEST(ConstsTest, ReviewStagesAreTenThirtyAndFifty) {
    for (int stage : {10, 30, 50}) EXPECT_TRUE(Consts::IsReviewStage(stage)) << stage;
    // 20 and 40 rule out a rule of every tenth stage, and 51 rules out everything from fifty on.
    for (int stage : {0, 1, 20, 40, 51}) EXPECT_FALSE(Consts::IsReviewStage(stage)) << stage;
}

TEST(ConstsTest, ShareTextHasFiveLinesAndFillsTheTitleWithoutBlanks) {
    // Filled in two steps: the function puts in the link and leaves a placeholder for the title,
    // which Format then replaces with "X".
    std::string text = Format(Consts::ShareContentWithStoreLink("https://store.link/x"), "X");
    auto lines = engine::Split(text, '\n');
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "寒い夜はミルネラと鍋、作らない？");
    EXPECT_EQ(lines[1], "前代未聞の飯テロパズル！");
    EXPECT_EQ(lines[2], "X");
    EXPECT_EQ(lines[3], "https://store.link/x");
    EXPECT_EQ(lines[4], "#RODEVEVUZ #ミルネラ鍋 #飯テロ #デブ活");
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F to be mixed under one
// suite name.
class ConstsStoreTest : public StageDataTest {};

TEST_F(ConstsStoreTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(Settings::GetString(Consts::KEY_EDITOR_SELECTED_STAGE_SCORE_STRING,
                                  Consts::DEFAULT_EDITOR_SELECTED_STAGE_SCORE_STRING),
              "10,20,50");
    EXPECT_EQ(Settings::GetInt(Consts::KEY_ALREADY_REVIEW, Consts::DEFAULT_ALREADY_REVIEW), 0);
    EXPECT_EQ(Settings::GetString(Consts::KEY_GAMEPLAY_BG_COLOR, Consts::DEFAULT_GAMEPLAY_BG_COLOR), "FFFFFF");
}

TEST_F(ConstsStoreTest, LinkSettingPrefersEnvironmentThenStoreThenBuiltIn) {
    constexpr const char* ENV = "CHEESEPOT_TEST_LINK";
    // Unset first, so that a value on the machine running the tests cannot hide the built-in link.
    // The later ScopedEnv objects change the same variable on top of this one.
    engine::test::ScopedEnv unset(ENV, std::nullopt);
    EXPECT_EQ(Consts::ResolveLink(ENV, "test_link", "https://built.in"), "https://built.in");

    Settings::SetString("test_link", "https://from.store");
    EXPECT_EQ(Consts::ResolveLink(ENV, "test_link", "https://built.in"), "https://from.store");

    engine::test::ScopedEnv set(ENV, "https://from.env");
    EXPECT_EQ(Consts::ResolveLink(ENV, "test_link", "https://built.in"), "https://from.env");

    // An empty variable counts as unset, so the lookup moves on to the stored link instead of
    // returning an empty one.
    engine::test::ScopedEnv empty(ENV, "");
    EXPECT_EQ(Consts::ResolveLink(ENV, "test_link", "https://built.in"), "https://from.store");
}

TEST_F(ConstsStoreTest, LinksAreFixedAfterFirstUse) {
    // Compared with itself later rather than with a fixed text, since the environment or an
    // earlier use in the same process may have decided it.
    const std::string first = Consts::REVIEW_URL();
    EXPECT_FALSE(first.empty());
    // Stored too late to matter: REVIEW_URL no longer consults the settings, whereas ResolveLink
    // above looks them up on each call.
    Settings::SetString(Consts::KEY_REVIEW_URL, "https://changed.later");
    EXPECT_EQ(Consts::REVIEW_URL(), first);
    // The line breaks on both sides check that the store link stands on a line of its own.
    EXPECT_NE(Consts::TWITTER_SHARE_CONTENT().find("\n" + Consts::STORE_URL() + "\n"), std::string::npos);
}

}  // namespace
}  // namespace cheesepot::test
