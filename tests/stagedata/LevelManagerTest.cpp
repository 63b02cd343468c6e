/*
 * Checks what the game asks of LevelManager while it runs: finding and counting stages, converting
 * stage numbers, keeping star progress, choosing level colours, and cutting the square picture of
 * a cleared stage. The lookup tests write a level resource, refresh the persistent copy or leave
 * it unrefreshed, and then see which of the two is read. The progress tests go through Settings,
 * where each stage's stars have a key of their own. Levels count from 0, but stages within a level
 * count from 1, and that offset runs through nearly every conversion. Settings, the log and the
 * asset path are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/Utils.h"
#include "StageDataFixture.h"

namespace cheesepot::test {
namespace {

using engine::Log;
using engine::LogLevel;
using engine::Settings;
using LM = LevelManager;

// ----- lookups -----

class LevelLookupTest : public StageDataTest {};

TEST_F(LevelLookupTest, CopyMirrorsTheResourceByteForByte) {
    // The text has a two-byte letter, stray spaces and a carriage return at its end, so a copy
    // that trims, re-encodes or changes line ends would differ.
    const std::string text = MinimalFile(3) + "\n; {\"levelNumber\":9,\"openningText\":\"é\\n\"}  \r\n";
    WriteLevelResource(text);
    WriteLevelCopy("stale copy of an older game");
    ASSERT_TRUE(LM::WritePersistentLevelCopy().Ok());
    auto copy = engine::ReadTextFile(LM::PersistentLevelCopyPath());
    ASSERT_TRUE(copy.Ok());
    EXPECT_EQ(*copy, text);
    EXPECT_EQ(LM::PersistentLevelCopyPath().filename(), "levels.json");
}

TEST_F(LevelLookupTest, FiftyEntriesAreFiftyStages) {
    WriteLevelResource(MinimalFile(50));
    EXPECT_EQ(LM::GetTotalStageCount(), 50);
    EXPECT_TRUE(LM::IsMaxGlobalStage(50));
    // Level 4, stage 10 is global stage 4 * 10 + 10 = 50, so both overloads must agree.
    EXPECT_TRUE(LM::IsMaxGlobalStage(4, 10));
    EXPECT_FALSE(LM::IsMaxGlobalStage(49));
}

TEST_F(LevelLookupTest, CountIsTakenAnewAtEachCall) {
    WriteLevelResource(MinimalFile(2));
    EXPECT_EQ(LM::GetTotalStageCount(), 2);
    // The second write replaces the first, so a count kept from the earlier call would still say
    // 2.
    WriteLevelResource(MinimalFile(5));
    EXPECT_EQ(LM::GetTotalStageCount(), 5);
}

TEST_F(LevelLookupTest, LookupStopsAtTheFirstMatch) {
    // Entry 8 is unreadable: reaching it would log an error.
    std::string text = MinimalFile(7) + ";\nnot json;\n" + MinimalEntry(9);
    WriteLevelResource(text);
    ASSERT_TRUE(LM::WritePersistentLevelCopy().Ok());

    auto stage = LM::GetStageData(7);
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ(stage->levelNumber, 7);
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "entry 8"));

    // Reaching stage 9 means passing entry 8, so its error is logged now and the search goes on.
    EXPECT_EQ(LM::GetStageData(9)->levelNumber, 9);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level file entry 8 skipped: not valid JSON"));
}

// Numbers need not follow the order of entries and may repeat; the first match wins. The call with
// level 0 and stage 2 converts to global stage 2 and finds the same record.
TEST_F(LevelLookupTest, LookupMatchesLevelNumberNotPosition) {
    WriteLevelResource(
        R"({"levelNumber":2,"scoreString":"first"};{"levelNumber":1};{"levelNumber":2,"scoreString":"second"})");
    EXPECT_EQ(LM::GetStageData(2)->scoreString, "first");
    EXPECT_EQ(LM::GetStageData(1)->levelNumber, 1);
    EXPECT_EQ(LM::GetStageData(0, 2)->scoreString, "first");
    EXPECT_FALSE(LM::GetStageData(0).has_value());
    EXPECT_FALSE(LM::GetStageData(3).has_value());
}

TEST_F(LevelLookupTest, EmptyAndBadEntriesAreSkippedWithTheirPosition) {
    // The leading semicolon makes entry 1 empty. Entry 2 holds the number as a text, which is not
    // converted, so stage 2 is found in entry 3.
    WriteLevelResource(";\n{\"levelNumber\":\"2\"};\n{\"levelNumber\":2,\"listObstacleData\":[{\"rotateDirection\":1}]}");
    auto stage = LM::GetStageData(2);
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ(stage->listObstacleData.at(0).rotateDirection, RotateDirection::Left);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level file entry 1 skipped: not valid JSON"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level file entry 2 skipped: field levelNumber"));
}

TEST_F(LevelLookupTest, MissingResourceLogsAndCountsNothing) {
    // An old copy with three stages is at hand, and stage 3 must still not be found in it.
    WriteLevelCopy(MinimalFile(3));
    EXPECT_FALSE(LM::WritePersistentLevelCopy().Ok());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level file not copied"));
    // The old copy is not used: the count and the lookups agree on no stages.
    EXPECT_EQ(LM::GetTotalStageCount(), 0);
    EXPECT_FALSE(LM::GetStageData(3).has_value());
    EXPECT_FALSE(LM::GetStageData(1).has_value());
    // One count and two lookups ran above, yet the warning comes a single time.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "the old copy"), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Level file unreadable"));
    EXPECT_FALSE(LM::IsMaxGlobalStage(50));
}

TEST_F(LevelLookupTest, MissingLevelFileAndCopyGiveNoStage) {
    EXPECT_FALSE(LM::GetStageData(1).has_value());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "No stage 1: the level file is unreadable"));
}

// A copy that could not be refreshed (read-only data folder, full disk) is never read in place of
// the level file: lookups then read the level file itself, with one warning.
TEST_F(LevelLookupTest, CopyThatCannotBeRefreshedIsNotRead) {
    const std::string current = R"({"levelNumber":1,"scoreString":"new"};{"levelNumber":2,"scoreString":"two"})";
    struct Case {
        const char* name;
        std::function<void()> copy;
    };
    // Each action puts the copy's path into a state that no refresh has produced, including a
    // folder where a file is expected.
    const Case cases[] = {
        {"stale", [&] { WriteLevelCopy(R"({"levelNumber":1,"scoreString":"old"})"); }},
        {"empty", [&] { WriteLevelCopy(""); }},
        {"missing", [&] { std::filesystem::remove(LM::PersistentLevelCopyPath()); }},
        {"a folder", [&] { std::filesystem::create_directories(LM::PersistentLevelCopyPath()); }},
    };
    WriteLevelResource(current);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears whatever the case before left, file or folder. The error code overload reports a
        // problem without throwing.
        std::filesystem::remove_all(LM::PersistentLevelCopyPath(), ec);
        c.copy();
        // Cleared after the state is set up, so the count below covers just the two lookups and
        // the stage count.
        Log::Clear();
        EXPECT_EQ(LM::GetStageData(1)->scoreString, "new");
        EXPECT_EQ(LM::GetStageData(2)->scoreString, "two");
        EXPECT_EQ(LM::GetTotalStageCount(), 2);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "stages are read from the level file itself"), 1u);
    }
    // Once the copy is refreshed it is read again, silently.
    std::filesystem::remove_all(LM::PersistentLevelCopyPath());
    // The last case left a folder at this path, which had to be removed above before a file could
    // be written there.
    ASSERT_TRUE(LM::WritePersistentLevelCopy().Ok());
    Log::Clear();
    EXPECT_EQ(LM::GetStageData(1)->scoreString, "new");
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LevelLookupTest, ShippedLevelFileIsReadable) {
    // The game's own assets, found from this file's place in the source tree.
    engine::Paths::SetAssetPath(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
    auto text = engine::Resources::LoadText(LM::LevelResourcePath);
    ASSERT_TRUE(text.Ok()) << text.ErrorText();
    auto records = LevelFile::ParseAll(*text);
    // Equal numbers mean that no entry was skipped; the loop then requires stage numbers that run
    // from 1 without a gap.
    ASSERT_EQ(static_cast<int>(records.size()), LM::GetTotalStageCount());
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].levelNumber, static_cast<int>(i) + 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
    // Reading and writing must give the same bytes, so saving one stage does not disturb the text
    // of the others.
    EXPECT_EQ(LevelFile::WriteFile(records), *text) << "the file is in the writer's own form";
}

// ----- numbering -----

struct Forward {
    // One row of a conversion table, used by the tests in both directions.
    int level, stage, global;
};

// The global stage is level * 10 + stage, and a stage beyond 10 simply runs on: level 2, stage 12
// gives 32. A negative level gives 1, not the -3 that the sum would give for level -1, stage 7.
TEST(StageNumberingTest, ForwardConversion) {
    const Forward cases[] = {{0, 1, 1}, {0, 10, 10}, {1, 1, 11}, {4, 10, 50}, {-1, 7, 1}, {2, 12, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(LM::ConvertLevelAndStageIndexToGlobalStageIndex(c.level, c.stage), c.global)
            << c.level << "," << c.stage;
}

TEST(StageNumberingTest, InverseConversionGivesTheLastStageAsStageZeroOfTheNextLevel) {
    // 10 becomes level 1, stage 0, a pair that names no playable stage but converts back
    // correctly. 51 gives the same pair as 50, and negative numbers stay in level 0 as they are.
    const Forward cases[] = {{0, 0, 0}, {0, 9, 9}, {1, 0, 10}, {1, 1, 11}, {4, 9, 49}, {5, 0, 50}, {5, 0, 51},
                            {0, -1, -1}, {0, -7, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(LM::ConvertGlobalStageToStageOfLevelIndex(c.global), (StageOfLevel{c.level, c.stage})) << c.global;
    // The loop ends at 50 because 51 shares its pair with 50 and so could not come back as itself.
    for (int g = -3; g <= 50; ++g) {
        StageOfLevel back = LM::ConvertGlobalStageToStageOfLevelIndex(g);
        EXPECT_EQ(LM::ConvertLevelAndStageIndexToGlobalStageIndex(back.x, back.y), g) << g;
    }
}

// The level and stage a run of global stage G plays: the last of a level stays in its level, and
// indices past the table's stages stay in the last level, so every record can be played.
TEST(StageNumberingTest, LevelAndStageOfAGlobalStageConvertBackToIt) {
    // Unlike the plain inverse, 10 stays level 0, stage 10. In the last row 2147483647 - 40 =
    // 2147483607, so the largest int must pass both ways without overflow.
    const Forward cases[] = {{0, 1, 1}, {0, 10, 10}, {1, 1, 11}, {4, 10, 50}, {4, 11, 51}, {4, 20, 60},
                             {4, 2147483607, 2147483647}};
    for (const auto& c : cases) {
        EXPECT_EQ(LM::LevelAndStageOfGlobalStage(c.global), (StageOfLevel{c.level, c.stage})) << c.global;
        EXPECT_EQ(LM::ConvertLevelAndStageIndexToGlobalStageIndex(c.level, c.stage), c.global) << c.global;
    }
}

TEST(StageNumberingTest, StagesOfLevelAndLastOfLevel) {
    EXPECT_EQ(LM::GetNumOfStagesOfLevel(0), 10);
    EXPECT_EQ(LM::GetNumOfStagesOfLevel(4), 10);
    // Levels outside 0 to 4 report one stage and not zero.
    EXPECT_EQ(LM::GetNumOfStagesOfLevel(-1), 1);
    EXPECT_EQ(LM::GetNumOfStagesOfLevel(5), 1);
    EXPECT_TRUE(LM::IsMaxStageOfLevel(2, 10));
    EXPECT_FALSE(LM::IsMaxStageOfLevel(2, 9));
    EXPECT_TRUE(LM::IsMaxStageOfLevel(0, 10));
}

struct Next {
    // The expected pair is in floats because NextStage returns it in a Vec2, level in x and stage
    // in y.
    int level, stage;
    float nextLevel, nextStage;
};

TEST(StageNumberingTest, NextStage) {
    // Stage 10 leads to stage 1 of the next level, and the end of level 4 wraps to level 0. A
    // stage past the end, such as 11, moves on as 10 does.
    const Next cases[] = {{0, 10, 1, 1}, {4, 10, 0, 1}, {2, 3, 2, 4}, {1, 0, 1, 1}, {3, 11, 4, 1}, {0, 9, 0, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(LM::NextStage(c.level, c.stage), engine::Vec2(c.nextLevel, c.nextStage)) << c.level << "," << c.stage;
    engine::Vec2 next = LM::NextStage(0, 2);
    // Turns the floats back into whole-number texts, without a decimal point.
    EXPECT_EQ(LM::ParameterText(next.x), "0");
    EXPECT_EQ(LM::ParameterText(next.y), "3");
    EXPECT_EQ(LM::ParameterText(10.0f), "10");
}

// ----- progress -----

class ProgressTest : public StageDataTest {
protected:
    // Progress depends on the level file too: the number of the last stage, 50 here, decides when
    // the largest cleared stage wraps.
    void SetUp() override {
        StageDataTest::SetUp();
        WriteLevelResource(MinimalFile(50));
    }
};

TEST_F(ProgressTest, FreshInstallUnlocksOnlyFirstStagesAndLevel) {
    EXPECT_TRUE(LM::IsStageUnlocked(0, 1));
    // The first stage counts as unlocked in a later level as well. Whether the level itself is
    // open is a separate question for IsLevelUnlocked.
    EXPECT_TRUE(LM::IsStageUnlocked(3, 1));
    EXPECT_FALSE(LM::IsStageUnlocked(0, 2));
    EXPECT_TRUE(LM::IsLevelUnlocked(0));
    EXPECT_FALSE(LM::IsLevelUnlocked(1));
    EXPECT_EQ(LM::StarAchieved(1, 0), 0);
    EXPECT_EQ(LM::StarAchievedOnLevel(0), 0);
    EXPECT_EQ(LM::GetLargestClearedStage(), 0);
}

TEST_F(ProgressTest, StageUnlocksAfterAStarOnTheStageBefore) {
    // Mind the order of arguments: this call takes level, stage, stars, while StarKey and
    // StarAchieved take the stage first and then the level.
    LM::MarkStageAsSolved(0, 1, 0);
    EXPECT_FALSE(LM::IsStageUnlocked(0, 2)) << "a clear with no star unlocks nothing";
    LM::MarkStageAsSolved(0, 1, 1);
    EXPECT_TRUE(LM::IsStageUnlocked(0, 2));
    EXPECT_FALSE(LM::IsStageUnlocked(0, 3));
    EXPECT_FALSE(LM::IsStageUnlocked(1, 2)) << "stars are kept per level";
    // Written straight to the store, past MarkStageAsSolved, so stage 5 has stars while stage 4
    // before it has none.
    Settings::SetInt(LM::StarKey(5, 0), 2);
    EXPECT_TRUE(LM::IsStageUnlocked(0, 5)) << "a stage with stars of its own stays playable";
}

TEST_F(ProgressTest, StarAchievedIgnoresImpossibleStagesAndLevels) {
    // Stars are planted under keys for stage 0 and level -1, so a result of 0 shows that the
    // arguments are refused before the stored value counts.
    Settings::SetInt("stage_0_level_0_cleared", 3);
    Settings::SetInt("stage_1_level_-1_cleared", 3);
    EXPECT_EQ(LM::StarAchieved(0, 0), 0);
    EXPECT_EQ(LM::StarAchieved(1, -1), 0);
}

// A hand-edited store may hold any int under a star key: a stage shows 0 to 3 stars, and the sum
// of a level never overflows.
TEST_F(ProgressTest, StoredStarsOutsideZeroToThreeAreClamped) {
    // The fifth value is just over a tenth of INT_MAX: ten such stages would overflow the sum of a
    // level if they were not clamped first.
    const std::pair<int, int> cases[] = {{-1, 0}, {INT_MIN, 0}, {4, 3}, {99, 3}, {INT_MAX / 10 + 1, 3}, {INT_MAX, 3}};
    for (auto [stored, shown] : cases) {
        Settings::SetInt(LM::StarKey(2, 1), stored);
        EXPECT_EQ(LM::StarAchieved(2, 1), shown) << stored;
    }
    for (int stage = 1; stage <= LM::GetNumOfStagesOfLevel(0); ++stage) Settings::SetInt(LM::StarKey(stage, 0), INT_MAX);
    EXPECT_EQ(LM::StarAchievedOnLevel(0), 3 * LM::GetNumOfStagesOfLevel(0));
}

TEST_F(ProgressTest, LevelUnlocksWithTwentyStarsOverTheLevelBefore) {
    // Six stages with 3 stars make 18, and stage 7 brings 19, one short. The single star on stage
    // 8 reaches the 20 needed.
    for (int stage = 1; stage <= 6; ++stage) LM::MarkStageAsSolved(0, stage, 3);
    LM::MarkStageAsSolved(0, 7, 1);  // 19
    EXPECT_EQ(LM::StarAchievedOnLevel(0), 19);
    EXPECT_FALSE(LM::IsLevelUnlocked(1));
    LM::MarkStageAsSolved(0, 8, 1);  // 20
    EXPECT_TRUE(LM::IsLevelUnlocked(1));
    EXPECT_FALSE(LM::IsLevelUnlocked(2));
    EXPECT_FALSE(LM::IsLevelUnlocked(5));
}

TEST_F(ProgressTest, LatestClearReplacesTheStoredStars) {
    LM::MarkStageAsSolved(0, 3, 3);
    // The poorer result wins because it is the later one, so replaying a stage can lower a level's
    // total.
    LM::MarkStageAsSolved(0, 3, 1);
    EXPECT_EQ(LM::StarAchieved(3, 0), 1);
    EXPECT_EQ(Settings::GetInt("stage_3_level_0_cleared"), 1);
}

TEST_F(ProgressTest, LargestClearedStageGrowsAndWrapsAtTheLastStage) {
    Settings::SetInt(Consts::KEY_LARGEST_CLEARED_STAGE, 12);
    // Level 0, stage 7 is global stage 7, below the stored 12, so the mark stays. Level 1, stage 3
    // is 13 and raises it, and level 4, stage 10 is the last stage, 50, and sets it to 0.
    LM::MarkStageAsSolved(0, 7, 2);
    EXPECT_EQ(LM::GetLargestClearedStage(), 12);
    LM::MarkStageAsSolved(1, 3, 2);
    EXPECT_EQ(LM::GetLargestClearedStage(), 13);
    LM::MarkStageAsSolved(4, 10, 3);
    EXPECT_EQ(LM::GetLargestClearedStage(), 0);
    // The wrap stores a 0 and keeps the key, although GetLargestClearedStage also gives 0 on a
    // fresh install.
    EXPECT_TRUE(Settings::HasKey(Consts::KEY_LARGEST_CLEARED_STAGE));
}

TEST_F(ProgressTest, LastStageFollowsTheLevelFile) {
    // Replaces the fifty-stage file of the set-up, so the wrap must now come at 12 and not at 50.
    WriteLevelResource(MinimalFile(12));
    LM::StoreLargestGlobalClearedStage(11);
    EXPECT_EQ(LM::GetLargestClearedStage(), 11);
    LM::StoreLargestGlobalClearedStage(12);
    EXPECT_EQ(LM::GetLargestClearedStage(), 0);
}

// A hand-edited or damaged store with a wrong-typed star keeps the progress of the last good copy.
TEST_F(ProgressTest, WrongTypedStarInTheStoreLosesNoProgress) {
    // Has to run before the damaged file is loaded: the store must know which keys hold ints to
    // notice that a text under a star key is wrong.
    Consts::DeclareStoreTypes();
    LM::MarkStageAsSolved(0, 1, 3);
    LM::MarkStageAsSolved(1, 2, 2);
    // Besides the bad star, this file lacks the star of level 1, stage 2 altogether. That stage is
    // global stage 12, so the largest stage agrees in both files.
    m_scratch.Write("data/settings.json", R"({"stage_1_level_0_cleared": "3", "largest_cleared_stage": 12})");
    Settings::UseFile(m_scratch / "data" / "settings.json");
    EXPECT_EQ(LM::StarAchieved(1, 0), 3);
    EXPECT_EQ(LM::StarAchieved(2, 1), 2);
    EXPECT_EQ(LM::GetLargestClearedStage(), 12);
    // Saving after the recovery must not put the damaged content over the good copy.
    LM::MarkStageAsSolved(0, 2, 1);
    // Loads the backup as if it were the store itself, to see that it holds the recovered stars as
    // well as the new one.
    Settings::UseFile(m_scratch / "data" / "settings.json.bak");
    EXPECT_EQ(LM::StarAchieved(1, 0), 3);
    EXPECT_EQ(LM::StarAchieved(2, 1), 2);
    EXPECT_EQ(LM::StarAchieved(2, 0), 1);
    EXPECT_EQ(LM::GetLargestClearedStage(), 12);
    // The declaration is shared by the process, so it is emptied again for the tests that follow.
    Settings::DeclareIntKeys({});
}

// ----- colours -----

struct LevelColor {
    int level;
    uint8_t r, g, b;
};

TEST(LevelColorTest, EachLevelHasItsOpaqueColor) {
    const LevelColor cases[] = {
        {0, 120, 194, 81}, {1, 64, 170, 196}, {2, 214, 88, 189}, {3, 255, 115, 87}, {4, 223, 62, 62}};
    for (const auto& c : cases) {
        engine::Color color = LM::LevelBackgroundColor(c.level);
        EXPECT_EQ(color, engine::Color::FromBytes(c.r, c.g, c.b)) << c.level;
        EXPECT_EQ(color.a, 1.0f);
    }
    // After the game's levels, the player's own stages have a colour of their own.
    EXPECT_EQ(LM::LevelBackgroundColor(5), engine::Color::FromBytes(0xF0, 0xA0, 0x30));
    // Past the player's level there is no colour left in the table, so the general background is
    // given.
    EXPECT_EQ(LM::LevelBackgroundColor(6), Consts::DEFAULT_BG_COLOR);
}

// ----- screenshots -----

class ScreenshotTest : public StageDataTest {
protected:
    // Each pixel tells its row counted from the top (r: low byte, g: high byte) and its column.
    static engine::Image RowCodedPicture(int width, int height) {
        // Image rows count from the bottom, so the row from the top is height - 1 - y. Tall
        // pictures have more than 256 rows, hence two bytes: row 1219 is 4 * 256 + 195, stored as
        // g = 4 and r = 195.
        engine::Image picture(width, height);
        for (int y = 0; y < height; ++y) {
            int fromTop = height - 1 - y;
            for (int x = 0; x < width; ++x)
                picture.SetPixel(x, y,
                                 {static_cast<uint8_t>(fromTop & 0xFF), static_cast<uint8_t>(fromTop >> 8),
                                  static_cast<uint8_t>(x & 0xFF), 255});
        }
        return picture;
    }
    // Undoes the coding above, so a test can tell from one pixel which source row it came from.
    static int RowFromTop(engine::Pixel p) { return p.r | (p.g << 8); }

    void WriteScreenshot(int globalStage, const engine::Image& picture) {
        auto file = engine::Paths::PersistentDataPath() / ("stage_" + std::to_string(globalStage) + "_screenshot.png");
        // A failed ASSERT leaves this helper but not the test that called it, which would then run
        // on without the file.
        ASSERT_TRUE(picture.WritePng(file).Ok());
    }
};

// The square is as wide as the picture, so a width of 1080 covers the rows from 140 to 140 + 1079
// = 1219. Its top row is y = 1079, as rows count from the bottom.
TEST_F(ScreenshotTest, SquareStartsOneHundredFortyRowsBelowTheTop) {
    WriteScreenshot(12, RowCodedPicture(1080, 1920));
    engine::Image square;
    ASSERT_TRUE(Utils::GetClearedStageScreenshot(1, 2, square));
    ASSERT_EQ(square.Width(), 1080);
    ASSERT_EQ(square.Height(), 1080);
    EXPECT_EQ(square.Name(), "stage_12_screenshot");
    EXPECT_EQ(RowFromTop(square.GetPixel(0, 1079)), 140);
    EXPECT_EQ(RowFromTop(square.GetPixel(1079, 0)), 1219);
    EXPECT_EQ(square.GetPixel(1079, 0).b, 1079 & 0xFF);
}

TEST_F(ScreenshotTest, MissingOrTooShortScreenshotGivesNothing) {
    // Starts with content, so the checks below show that a failure empties the picture and does
    // not leave an old one in it.
    engine::Image square(4, 4);
    EXPECT_FALSE(Utils::GetClearedStageScreenshot(0, 1, square));
    EXPECT_TRUE(square.Empty());
    // A stage without a screenshot is an ordinary case and is not worth a warning.
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0u);

    // A width of 100 needs 140 + 100 = 240 rows. 239 is one short, and with 240 the square's
    // lowest row is the picture's last, 239.
    WriteScreenshot(2, RowCodedPicture(100, 239));
    EXPECT_FALSE(Utils::GetClearedStageScreenshot(0, 2, square));
    EXPECT_TRUE(square.Empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "too short"));

    WriteScreenshot(3, RowCodedPicture(100, 240));
    ASSERT_TRUE(Utils::GetClearedStageScreenshot(0, 3, square));
    EXPECT_EQ(RowFromTop(square.GetPixel(0, 0)), 239);

    // A picture whose header claims more than a screen is refused before it is decoded.
    auto bytes = RowCodedPicture(100, 240).EncodePng().Value();
    const uint32_t side = 16384;
    // In a PNG the width lies at byte 16 and the height at byte 20, both with the high byte first,
    // so 16384 is stored as 0, 0, 64, 0.
    for (int i = 0; i < 4; ++i) bytes[16 + i] = bytes[20 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
    uint32_t crc = 0xffffffffu;
    // The checksum covers the header chunk's type and data, bytes 12 to 28. It must match the
    // changed size, or the file could be refused as damaged and not as too large.
    for (size_t i = 12; i < 29; ++i) {
        crc ^= bytes[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The CRC is inverted at the end and stored with the high byte first, right after the header
    // data.
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(~crc >> (24 - 8 * i));
    ASSERT_TRUE(engine::WriteFileAtomically(Utils::ClearedStageScreenshotPath(4),
                                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    EXPECT_FALSE(Utils::GetClearedStageScreenshot(0, 4, square));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "too large (16384 x 16384, at most 4096 per side)"));
}

TEST_F(ScreenshotTest, DamagedScreenshotGivesNothingWithAWarning) {
    m_scratch.Write("data/stage_4_screenshot.png", "not a png");
    engine::Image square;
    EXPECT_FALSE(Utils::GetClearedStageScreenshot(0, 4, square));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "stage_4_screenshot.png unreadable"));
    // A damaged picture costs just the thumbnail, so it is reported as a warning and not as an
    // error.
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}

}  // namespace
}  // namespace cheesepot::test
