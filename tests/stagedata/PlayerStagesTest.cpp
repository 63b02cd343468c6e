// The player's own stages: their file in the data folder, their numbers, progress and proofs,
// and a damaged file set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/StageReplay.h"
#include "StageDataFixture.h"

namespace cheesepot::test {
namespace {

using engine::Settings;
using LM = LevelManager;

// Gives every test a game level file of fifty minimal records beside an empty store of player
// stages, so numbers 1 to 50 belong to the game and those from 1001 to the player.
class PlayerStagesTest : public StageDataTest {
protected:
    void SetUp() override {
        StageDataTest::SetUp();
        WriteLevelResource(MinimalFile(50));
        // Read back from disk after the write, so a later comparison with the same path shows
        // whether adding player stages touched the game's file.
        gameFile = engine::ReadTextFile(m_scratch / "assets/Levels/LevelsData.json").ValueOr("");
    }
    // The number is left unset because Add hands it out. One cheese source, one pot and a readable
    // score text also let the record pass ReadShared, whose refusals include a missing pot and an
    // unreadable score.
    static LevelData Stage(const std::string& title) {
        LevelData record;
        record.openningText = title;
        record.scoreString = "10,20,30";
        record.listCheeseSourceData.push_back({"Cheese", {0, 2}, {1, 1}});
        record.listPotTargetData.push_back({"Pot", {0, -3}, {1, 1}});
        return record;
    }
    std::string gameFile;
};

TEST_F(PlayerStagesTest, StagesAreNumberedFromTheirOwnRangeAndLookedUpInTheirOwnFile) {
    auto first = PlayerStages::Add(Stage("one"));
    auto second = PlayerStages::Add(Stage("two"));
    // Both results are checked before they are dereferenced below; the error texts tell which Add
    // failed.
    ASSERT_TRUE(first && second) << first.ErrorText() << second.ErrorText();
    EXPECT_EQ(*first, 1001);
    EXPECT_EQ(*second, 1002);
    EXPECT_EQ(PlayerStages::FilePath(), m_scratch / "data" / "my_stages.json");
    EXPECT_EQ(engine::ReadTextFile(m_scratch / "assets/Levels/LevelsData.json").ValueOr(""), gameFile)
        << "the game's level file is never written";

    // Stage indices within LEVEL_INDEX count from one, so index 2 finds the second record, number
    // 1002.
    auto found = LM::GetStageData(PlayerStages::LEVEL_INDEX, 2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->openningText, "two");
    EXPECT_EQ(found->levelNumber, 1002);
    EXPECT_EQ(LM::GetStageData(1)->levelNumber, 1) << "the game's stages read as before";
    // WhyNoStage returns a reason only when the stage is absent: nothing for 1002, something for
    // 1003, the number after the last one added.
    EXPECT_FALSE(LM::WhyNoStage(1002));
    EXPECT_TRUE(LM::WhyNoStage(1003));

    EXPECT_EQ(LM::ConvertLevelAndStageIndexToGlobalStageIndex(PlayerStages::LEVEL_INDEX, 2), 1002);
    // Index 0 is the edge case: it yields 50, the last stage of the game's file, and not 1000,
    // although index 2 of the same level yields 1002.
    EXPECT_EQ(LM::ConvertLevelAndStageIndexToGlobalStageIndex(PlayerStages::LEVEL_INDEX, 0), 50)
        << "the last stage's inverse conversion still comes back";
    EXPECT_EQ(LM::LevelAndStageOfGlobalStage(1002), (StageOfLevel{PlayerStages::LEVEL_INDEX, 2}));
    EXPECT_TRUE(LM::IsStageUnlocked(PlayerStages::LEVEL_INDEX, 2));
    EXPECT_FALSE(LM::IsLevelUnlocked(PlayerStages::LEVEL_INDEX)) << "no level of the game: the last one ends the game";
    // The maximum follows the stored stages: with two added, 1001 still has a successor and 1002
    // does not.
    EXPECT_FALSE(LM::IsMaxGlobalStage(1001));
    EXPECT_TRUE(LM::IsMaxGlobalStage(1002));
    // The next stage comes back as a pair of level and stage, so moving on from stage 1 stays in
    // the same level and reaches stage 2.
    EXPECT_EQ(LM::NextStage(PlayerStages::LEVEL_INDEX, 1), (engine::Vec2{5, 2}));
    EXPECT_TRUE(StageDigest(1002)) << "a replay of it is kept";
}

TEST_F(PlayerStagesTest, ClearsKeepTheirStarsUnderKeysOfTheirOwnAndLeaveTheGamesProgressAlone) {
    ASSERT_TRUE(PlayerStages::Add(Stage("one")));
    ASSERT_TRUE(PlayerStages::Add(Stage("two")));
    // Three clears with different star counts: 2 in the game's level 0, then 3 and 1 in the
    // player's level. The sums 2 and 4 below can then come only from their own level.
    LM::MarkStageAsSolved(0, 3, 2);
    LM::MarkStageAsSolved(PlayerStages::LEVEL_INDEX, 1, 3);
    LM::MarkStageAsSolved(PlayerStages::LEVEL_INDEX, 2, 1);
    EXPECT_EQ(Settings::GetInt("stage_1_level_5_cleared", -1), 3);
    // The player's clears carry numbers above 1000, yet the largest cleared stage stays at the
    // game's 3.
    EXPECT_EQ(LM::GetLargestClearedStage(), 3) << "the title's start button leads on from the game's stages";
    EXPECT_EQ(LM::StarAchievedOnLevel(0), 2);
    EXPECT_EQ(LM::StarAchievedOnLevel(4), 0);
    EXPECT_EQ(LM::StarAchievedOnLevel(PlayerStages::LEVEL_INDEX), 4);
    EXPECT_TRUE(Consts::HoldsInt("stage_1_level_5_cleared"));
}

// Removes the stage with the highest number, the case where numbering by the largest remaining
// record would hand out 1002 a second time.
TEST_F(PlayerStagesTest, ARemovedStageTakesItsProgressAlongAndItsNumberIsNeverGivenAgain) {
    ASSERT_TRUE(PlayerStages::Add(Stage("one")));
    ASSERT_TRUE(PlayerStages::Add(Stage("two")));
    LM::MarkStageAsSolved(PlayerStages::LEVEL_INDEX, 2, 3);
    LM::StoreBestScore(1002, 40);
    ASSERT_TRUE(PlayerStages::Remove(1002));
    EXPECT_FALSE(Settings::HasKey("stage_2_level_5_cleared"));
    EXPECT_FALSE(LM::BestScore(1002));
    EXPECT_FALSE(PlayerStages::Remove(1002)) << "gone already";
    // Only 1001 is left in the list at this point, so the answer 1003 shows that used numbers are
    // remembered apart from the records.
    EXPECT_EQ(PlayerStages::Add(Stage("three")).ValueOr(0), 1003);
    EXPECT_EQ(PlayerStages::Globals(), (std::vector<int>{1001, 1003}));
    // Replace keeps the number and swaps the content. It needs an existing record: the removed
    // 1002 is refused below and not created anew.
    EXPECT_TRUE(PlayerStages::Replace(1003, Stage("three, mended")));
    EXPECT_EQ(PlayerStages::Find(1003)->openningText, "three, mended");
    EXPECT_FALSE(PlayerStages::Replace(1002, Stage("x")));
}

TEST_F(PlayerStagesTest, ADamagedFileIsSetAsideOnceAndTheGamesStagesPlayOn) {
    // Each text fails for a different cause: it does not parse, its number 7 lies outside the
    // player's range, 1001 occurs twice, or a text field holds a number. All must end in the same
    // handling.
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"not a stage record", "this is not JSON"},
        {"a number outside the range", MinimalEntry(7)},
        {"a number twice", MinimalEntry(1001) + ";\n" + MinimalEntry(1001)},
        {"a value of the wrong type", "{\"levelNumber\":1001,\"openningText\":5}"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        // Every round starts from an empty data folder and settings store; otherwise the set-aside
        // copy or the numbering of the round before could decide this round's result.
        std::filesystem::remove_all(m_scratch / "data");
        Settings::DeleteAll();
        m_scratch.Write("data/my_stages.json", c.text);
        engine::Log::Clear();
        // This first read is what finds the damage: it moves the file to the .damaged name with
        // its text intact and logs one error.
        EXPECT_TRUE(PlayerStages::All().empty());
        EXPECT_EQ(engine::ReadTextFile(m_scratch / "data/my_stages.json.damaged").ValueOr(""), c.text)
            << "kept for inspection";
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "data/my_stages.json"));
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "my_stages.json"), 1);
        // With the file moved away, the second read finds nothing to complain about, so the error
        // count stays at 1.
        EXPECT_TRUE(PlayerStages::All().empty());
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "my_stages.json"), 1) << "said once";
        EXPECT_EQ(LM::GetStageData(12)->levelNumber, 12);
        // Adding works straight after the damage and begins at 1001 again, even in the rounds
        // whose damaged text used that number.
        EXPECT_EQ(PlayerStages::Add(Stage("new")).ValueOr(0), 1001);
    }
}

TEST_F(PlayerStagesTest, AProofHoldsForTheRecordItWasMadeFor) {
    const int global = PlayerStages::Add(Stage("one")).ValueOr(0);
    // The proof is stored together with the record it was made for, which lets ProofOf compare
    // that record with the present one.
    PlayerStages::StoreProof(global, *PlayerStages::Find(global), {3, 42});
    auto proof = PlayerStages::ProofOf(global);
    ASSERT_TRUE(proof);
    EXPECT_EQ(proof->stars, 3);
    EXPECT_EQ(proof->score, 42);
    LevelData changed = Stage("one");
    // The title stays the same and only the pot moves, from x 0 to x 1. That alone must make the
    // proof lapse.
    changed.listPotTargetData[0].position.x = 1;
    ASSERT_TRUE(PlayerStages::Replace(global, changed));
    EXPECT_FALSE(PlayerStages::ProofOf(global)) << "the stage was changed after its proof";
}

TEST_F(PlayerStagesTest, AnExportedStageReadsBackAsTheSameRecord) {
    LevelData made = Stage("shared");
    made.listIngredientData.push_back({"Tomato", {0, 3}, {0, 0, 0, 1}, {1, 1}});
    const int global = PlayerStages::Add(made).ValueOr(0);
    auto file = PlayerStages::Export(global);
    ASSERT_TRUE(file) << file.ErrorText();
    EXPECT_EQ(file->parent_path(), PlayerStages::SharedFolder());
    // The file name counts from one within the player's range: 1001 becomes 1. A second export
    // finds the name taken and appends -2.
    EXPECT_EQ(file->filename(), "mystage-1.json");
    EXPECT_EQ(PlayerStages::Export(global).ValueOr({}).filename(), "mystage-1-2.json") << "an earlier file is kept";
    // The second argument lists the ingredient names the reader accepts; without Tomato in it this
    // record would be refused.
    auto back = PlayerStages::ReadShared(*file, {"Tomato"});
    ASSERT_TRUE(back) << back.ErrorText();
    // A shared record carries no number of its own, so the expected one is set to 0 before both
    // are compared in their written form.
    made.levelNumber = 0;
    EXPECT_EQ(LevelFile::WriteEntry(*back), LevelFile::WriteEntry(made));
    EXPECT_EQ(PlayerStages::SharedFiles(10).size(), 2u);
}

TEST_F(PlayerStagesTest, ASharedFileThatIsNoStageOrBreaksABoundIsRefusedWithItsReason) {
    LevelData good = Stage("good");
    good.listIngredientData.push_back({"Tomato", {0, 3}, {0, 0, 0, 1}, {1, 1}});
    // Changes a copy of the good record and writes it out, so each case differs from a readable
    // stage in just the one point it is named after.
    auto with = [&](const std::function<void(LevelData&)>& change) {
        LevelData record = good;
        change(record);
        return LevelFile::WriteEntry(record);
    };
    // The reason is only a part of the expected message. For unknown names it is the quoted name
    // itself, so the player learns which object was refused.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "hello", "ステージの記録ではありません"},
        {"two records", LevelFile::WriteEntry(good) + ";" + LevelFile::WriteEntry(good), "1つではありません"},
        {"a wrong type", "{\"listPotTargetData\":5}", "ステージの記録ではありません"},
        {"too large", std::string(PlayerStages::MAX_SHARED_BYTES + 1, ' '), "大きすぎます"},
        {"a text beyond its bound",
         with([](LevelData& r) { r.openningText = std::string(LevelFile::MAX_TEXT_BYTES + 1, 'a'); }),
         "ステージの記録ではありません"},
        {"a placement beyond its bound", with([](LevelData& r) { r.listPotTargetData[0].position.y = -80; }), "上限をこえています"},
        {"too many objects", with([](LevelData& r) { r.listIngredientData.resize(LevelManager::MAX_OBJECTS_PER_LIST + 1, r.listIngredientData[0]); }),
         "上限をこえています"},
        {"an unknown template", with([](LevelData& r) { r.listIngredientData[0].id = "Durian"; }), "「Durian」"},
        {"an unknown obstacle", with([](LevelData& r) { r.listObstacleData.push_back({"Trampoline", {}, {0, 0, 0, 1}, {1, 1}}); }),
         "「Trampoline」"},
        {"no pot", with([](LevelData& r) { r.listPotTargetData.clear(); }), "なべがありません"},
        {"a score text that does not read", with([](LevelData& r) { r.scoreString = "ten"; }), "スコア"},
        {"a colour that does not read", with([](LevelData& r) { r.backgroundColor = "blue"; }), "色"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is overwritten in each round, so a read must take the present content of
        // the file.
        const auto file = m_scratch.Write("shared.json", c.text);
        auto read = PlayerStages::ReadShared(file, {"Tomato"});
        ASSERT_FALSE(read);
        EXPECT_NE(read.ErrorText().find(c.reason), std::string::npos) << read.ErrorText();
    }
    // The unchanged record is accepted under the same name list, which ties the refusals above to
    // the single change in each case.
    EXPECT_TRUE(PlayerStages::ReadShared(m_scratch.Write("shared.json", LevelFile::WriteEntry(good)), {"Tomato"}));
    EXPECT_TRUE(PlayerStages::All().empty()) << "reading adds nothing";
}

}  // namespace
}  // namespace cheesepot::test
