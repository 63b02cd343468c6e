/*
 * Checks the text form of stage records in both directions. ParseEntry reads one JSON entry and
 * hands an error to its caller, while ParseAll goes through a whole file, skips the bad entries
 * and logs them. WriteEntry and WriteFile go the other way, and the round-trip test joins both
 * halves, comparing records and then the bits of their floats. Defaults, error texts and float
 * spelling are compared exactly, so a change to any of them is a change to the format. Tests that
 * look at the shared log run on a fixture; the others need none.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "stagedata/LevelFile.h"
#include "StageDataFixture.h"

namespace cheesepot::test {
namespace {

using engine::LogLevel;
using engine::Vec2;

// A failed parse is recorded but does not end the test: the caller gets a default record and its
// own checks run on.
LevelData Parse(std::string_view entry) {
    auto record = LevelFile::ParseEntry(entry);
    EXPECT_TRUE(record.Ok()) << record.ErrorText();
    return record.Ok() ? record.Value() : LevelData{};
}

// A record that uses every field, with values that are hard to print exactly.
LevelData FullRecord() {
    LevelData d;
    d.levelNumber = 42;
    // The second block has no id, which must come back as no value and not as an empty text.
    d.listCheeseSourceData = {{"Cheese", {0.1f, -2.5f}, {1.25f, 0.3f}}, {std::nullopt, {}, {}}};
    d.listPotTargetData = {{"Pot", {-1.0f / 3.0f, -4.2f}, {2, 2}}};
    // 3.4e38 lies just under the largest 32-bit float, and 1e-7 needs an exponent when written.
    d.listObstacleData = {
        {"HotPlate", {1e-7f, 3.4e38f}, {0, 0, 0.70710677f, 0.70710677f}, {1, 0.5f}, RotateDirection::Left, -90.5f}};
    // The negative zero must keep its sign. 16777216 is 2 to the 24th, the point past which a
    // float no longer holds every whole number.
    d.listIngredientData = {{"Carrot", {7.038531e-26f, -0.0f}, {0.1f, 0.2f, 0.3f, 0.9f}, {1, 1}},
                            {"Tomato", {16777216.0f, 1e10f}, {}, {0.01f, 100}}};
    d.listHandTutorialData = {{std::nullopt, {0, -1}, {}, {1, 1}, RotateDirection::Right, 0}};
    d.scoreString = "10,20,50";
    d.backgroundColor = "FFEEDD";
    // Holds what could break the format: a line feed, quotes, a backslash, and a semicolon that
    // would cut the entry in two if written raw.
    d.openningText = "チーズを\n切って \"鍋\" へ; \\ /";
    // Present but empty, which has to stay distinct from no text at all.
    d.tutorialText = "";
    return d;
}

// Flattens the floats of a record into their bit patterns in a fixed order. Comparing records with
// == is not enough, since 0.0 equals -0.0 although their bits differ: 0x00000000 and 0x80000000.
std::vector<uint32_t> FloatBits(const LevelData& d) {
    std::vector<uint32_t> bits;
    auto add = [&](float f) { bits.push_back(std::bit_cast<uint32_t>(f)); };
    auto addVec = [&](Vec2 v) { add(v.x), add(v.y); };
    auto addQuat = [&](const engine::Quat& q) { add(q.x), add(q.y), add(q.z), add(q.w); };
    for (const auto& c : d.listCheeseSourceData) addVec(c.position), addVec(c.scale);
    for (const auto& p : d.listPotTargetData) addVec(p.position), addVec(p.scale);
    // Obstacles and hand tutorials share one record type, so one loop serves both; going through
    // pointers avoids copying the lists.
    for (const auto* list : {&d.listObstacleData, &d.listHandTutorialData})
        for (const auto& o : *list) addVec(o.position), addQuat(o.rotation), addVec(o.scale), add(o.rotatingSpeed);
    for (const auto& i : d.listIngredientData) addVec(i.position), addQuat(i.rotation), addVec(i.scale);
    return bits;
}

// Defaults belong to the field, not to the type. A missing scale is (1, 1) for cheese, pots and
// ingredients but (0, 0) for obstacles and hand tutorials.
TEST(LevelFileTest, MissingKeysReadAsTheirDefaults) {
    LevelData d = Parse(R"({"listCheeseSourceData":[{}],"listPotTargetData":[{}],"listObstacleData":[{}],
                            "listIngredientData":[{}],"listHandTutorialData":[{}]})");
    EXPECT_EQ(d.levelNumber, 0);
    EXPECT_FALSE(d.scoreString.has_value());
    EXPECT_FALSE(d.tutorialText.has_value());
    EXPECT_EQ(d.backgroundColor, "40A4EE");
    EXPECT_EQ(d.openningText, "身につけたカロリーは\n裏切らない");

    EXPECT_FALSE(d.listCheeseSourceData[0].id.has_value());
    EXPECT_EQ(d.listCheeseSourceData[0].position, Vec2(0, 0));
    EXPECT_EQ(d.listCheeseSourceData[0].scale, Vec2(1, 1));
    EXPECT_EQ(d.listPotTargetData[0].scale, Vec2(1, 1));
    EXPECT_EQ(d.listIngredientData[0].scale, Vec2(1, 1));
    // A missing rotation reads as four zeros, not as the identity (0, 0, 0, 1) that the capture
    // stores for an unturned ingredient.
    EXPECT_EQ(d.listIngredientData[0].rotation, (engine::Quat{0, 0, 0, 0}));
    for (const auto& o : {d.listObstacleData[0], d.listHandTutorialData[0]}) {
        EXPECT_EQ(o.scale, Vec2(0, 0));
        EXPECT_EQ(o.rotation, (engine::Quat{0, 0, 0, 0}));
        EXPECT_EQ(o.rotateDirection, RotateDirection::Right);
        EXPECT_EQ(o.rotatingSpeed, 0.0f);
    }
}

TEST(LevelFileTest, KeysInAnyOrderAndUnknownKeysAreAccepted) {
    // The scale gives y before x, so components must be matched by key and not by position.
    LevelData d = Parse(R"({"extra":{"deep":[1,2]},"tutorialText":"","listObstacleData":[
        {"rotatingSpeed":30,"rotateDirection":1,"unknown":true,"scale":{"y":2,"x":3}}],"levelNumber":9})");
    EXPECT_EQ(d.levelNumber, 9);
    ASSERT_TRUE(d.tutorialText.has_value());
    EXPECT_EQ(*d.tutorialText, "");
    ASSERT_EQ(d.listObstacleData.size(), 1u);
    EXPECT_EQ(d.listObstacleData[0].rotateDirection, RotateDirection::Left);
    EXPECT_EQ(d.listObstacleData[0].rotatingSpeed, 30.0f);
    EXPECT_EQ(d.listObstacleData[0].scale, Vec2(3, 2));
}

TEST(LevelFileTest, SurroundingWhiteSpaceDoesNotMatter) {
    // A leading line feed is the usual case: each entry after the first carries one from the
    // separator.
    EXPECT_EQ(Parse("\n{\"levelNumber\":2,\"scoreString\":\"1,2\"}"),
              Parse("{\"levelNumber\":2,\"scoreString\":\"1,2\"}"));
    EXPECT_EQ(Parse(" \r\n\t{\"levelNumber\":2}\n "), Parse("{\"levelNumber\":2}"));
}

// The pot's scale starts at (1, 1), so x = 2 gives (2, 1); the obstacle's starts at (0, 0), so y =
// 4 gives (0, 4).
TEST(LevelFileTest, PartialVectorKeepsTheFieldDefaultForTheMissingComponent) {
    LevelData d = Parse(R"({"listPotTargetData":[{"scale":{"x":2}}],"listObstacleData":[{"scale":{"y":4}}]})");
    EXPECT_EQ(d.listPotTargetData[0].scale, Vec2(2, 1));
    EXPECT_EQ(d.listObstacleData[0].scale, Vec2(0, 4));
}

struct BadEntry {
    const char* text;
    const char* reason;  // fragment of the error
};

// The error has to give the whole path, list index included and counted from 0. 3000000000 exceeds
// the int limit of 2147483647, and 1e39 exceeds the float limit of about 3.4e38. A null background
// colour is refused, though the writer itself puts null for an absent tutorial text.
TEST(LevelFileTest, WrongShapesAreRejectedNamingTheField) {
    const BadEntry cases[] = {
        {"[1,2]", "not a JSON object (got array)"},
        {"\"text\"", "not a JSON object (got string)"},
        {"", "not valid JSON"},
        {"{\"levelNumber\":", "not valid JSON"},
        {R"({"levelNumber":"7"})", "field levelNumber: expected an integer, got string"},
        {R"({"levelNumber":7.5})", "field levelNumber: expected an integer, got number"},
        {R"({"levelNumber":3000000000})", "field levelNumber: out of the range of an int"},
        {R"({"backgroundColor":null})", "field backgroundColor: expected a string, got null"},
        {R"({"scoreString":10})", "field scoreString: expected a string, got number"},
        {R"({"listPotTargetData":{}})", "field listPotTargetData: expected an array, got object"},
        {R"({"listObstacleData":[{},{"scale":{"x":"1"}}]})",
         "field listObstacleData[1].scale.x: expected a number, got string"},
        {R"({"listIngredientData":[{"rotation":[0,0,0,1]}]})",
         "field listIngredientData[0].rotation: expected an object, got array"},
        {R"({"listCheeseSourceData":[{"position":{"x":1e39}}]})",
         "field listCheeseSourceData[0].position.x: out of the range of a 32-bit float"},
        {R"({"listCheeseSourceData":[7]})", "field listCheeseSourceData[0]: expected an object, got number"},
    };
    for (const auto& c : cases) {
        auto record = LevelFile::ParseEntry(c.text);
        // Fatal on purpose: the next check reads the error text, which a successful parse does not
        // have.
        ASSERT_FALSE(record.Ok()) << c.text;
        EXPECT_NE(record.ErrorText().find(c.reason), std::string::npos) << c.text << " -> " << record.ErrorText();
    }
}

// The writer puts 1 for Left, so a 2 or -1 found in a file is accepted but would be written back
// as 1.
TEST(LevelFileTest, AnyRotateDirectionButZeroTurnsLeft) {
    for (auto [value, direction] : {std::pair{0, RotateDirection::Right}, std::pair{1, RotateDirection::Left},
                                    std::pair{2, RotateDirection::Left}, std::pair{-1, RotateDirection::Left}}) {
        auto record = LevelFile::ParseEntry(R"({"listObstacleData":[{"rotateDirection":)" + std::to_string(value) + "}]}");
        ASSERT_TRUE(record.Ok()) << value << ": " << record.ErrorText();
        EXPECT_EQ(record->listObstacleData.at(0).rotateDirection, direction) << value;
    }
}

// A record holds texts up to a bound; a longer one (a runaway paste) makes the entry unreadable,
// so it is skipped with one line rather than laid out and broken into lines at every frame.
TEST(LevelFileTest, TextsBeyondTheirBoundMakeTheEntryUnreadable) {
    // The bound is inclusive and counts bytes: 4096 pass and 4097 fail. Each letter here is one
    // byte, while Japanese text spends three bytes on a kana.
    const std::string longest(LevelFile::MAX_TEXT_BYTES, 'a'), over(LevelFile::MAX_TEXT_BYTES + 1, 'a');
    const char* fields[] = {"openningText", "tutorialText", "scoreString", "backgroundColor"};
    for (const char* field : fields) {
        SCOPED_TRACE(field);
        // Builds a one-field object around the text. Plain letters need no escaping, so the text's
        // length is the length being tested.
        auto entry = [&](const std::string& text) { return "{\"" + std::string(field) + "\":\"" + text + "\"}"; };
        EXPECT_TRUE(LevelFile::ParseEntry(entry(longest)).Ok());
        auto record = LevelFile::ParseEntry(entry(over));
        ASSERT_FALSE(record.Ok());
        EXPECT_EQ(record.ErrorText(), "field " + std::string(field) + ": a text of 4097 bytes, more than 4096");
    }
    auto id = LevelFile::ParseEntry(R"({"listIngredientData":[{"id":")" + over + "\"}]}");
    ASSERT_FALSE(id.Ok());
    EXPECT_EQ(id.ErrorText(), "field listIngredientData[0].id: a text of 4097 bytes, more than 4096");
    // The bound applies to known fields. The same oversized text under an unknown key does no
    // harm.
    EXPECT_TRUE(LevelFile::ParseEntry(R"({"note":")" + over + "\"}").Ok()) << "an unknown key is skipped whole";
}

TEST(LevelFileTest, SplitKeepsEmptyEntriesAndCountsSeparatorsPlusOne) {
    // Three semicolons give four entries, two of them empty. An empty text has no separator and so
    // still counts as one.
    EXPECT_EQ(LevelFile::SplitEntries("a;;b;"), (std::vector<std::string_view>{"a", "", "b", ""}));
    EXPECT_EQ(LevelFile::SplitEntries(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(LevelFile::CountEntries(""), 1);
    EXPECT_EQ(LevelFile::CountEntries("a;;b;"), 4);
    EXPECT_EQ(LevelFile::CountEntries(MinimalFile(50)), 50);
}

// The log is shared by the whole process, and the tests below expect exact numbers of lines, so
// they run on the common fixture.
class LevelFileLogTest : public StageDataTest {};

// Positions in the log count from 1 and include skipped entries. Entry 3 has a good level number,
// but one bad field deep in a list drops the whole record.
TEST_F(LevelFileLogTest, UnreadableEntriesAreSkippedAndLoggedByPosition) {
    std::string text =
        MinimalEntry(1) + ";\n[3];\n" + R"({"levelNumber":3,"listPotTargetData":[{"id":5}]})" + ";\n" + MinimalEntry(4);
    auto records = LevelFile::ParseAll(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].levelNumber, 1);
    EXPECT_EQ(records[1].levelNumber, 4);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Level file entry 2 skipped: not a JSON object"));
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Level file entry 3 skipped: field listPotTargetData[0].id"));
    // Exactly one line for each bad entry, however much of it was read before the fault.
    EXPECT_EQ(engine::Log::Count(LogLevel::Error, "Level file entry"), 2u);
}

TEST(LevelFileTest, WriterEmitsOneCompactLineWithEveryKeyInOrder) {
    LevelData d;
    d.levelNumber = 3;
    d.listCheeseSourceData = {{"Cheese", {0.1f, -2.5f}, {1, 1}}};
    d.listPotTargetData = {{"Pot", {0, -3}, {1.5f, 1}}};
    d.listObstacleData = {{"HotPlate", {1.5f, 0}, {0, 0, 0.5f, 1}, {2, 0.25f}, RotateDirection::Left, 90}};
    d.listIngredientData = {{"Carrot", {1, 2}, {0, 0, 0, 1}, {0.5f, 1}}};
    d.listHandTutorialData = {{std::nullopt, {0, -1}, {0, 0, 0, 1}, {1, 1}, RotateDirection::Right, 0}};
    d.scoreString = "10,20,50";
    d.openningText = "あ\nい";
    // In the raw string the \n of the opening text is a backslash and a letter, the JSON escape,
    // while the record holds a real line feed. Missing texts and ids are written as null, so no
    // key is left out.
    EXPECT_EQ(LevelFile::WriteEntry(d),
              R"({"levelNumber":3,"listCheeseSourceData":[{"id":"Cheese","position":{"x":0.1,"y":-2.5},)"
              R"("scale":{"x":1,"y":1}}],"listPotTargetData":[{"id":"Pot","position":{"x":0,"y":-3},)"
              R"("scale":{"x":1.5,"y":1}}],"listObstacleData":[{"id":"HotPlate",)"
              R"("position":{"x":1.5,"y":0},"rotation":{"x":0,"y":0,"z":0.5,"w":1},"scale":{"x":2,"y":0.25},)"
              R"("rotateDirection":1,"rotatingSpeed":90}],"listIngredientData":[{"id":"Carrot",)"
              R"("position":{"x":1,"y":2},"rotation":{"x":0,"y":0,"z":0,"w":1},"scale":{"x":0.5,"y":1}}],)"
              R"("listHandTutorialData":[{"id":null,"position":{"x":0,"y":-1},"rotation":{"x":0,"y":0,"z":0,"w":1},)"
              R"("scale":{"x":1,"y":1},"rotateDirection":0,"rotatingSpeed":0}],)"
              R"("scoreString":"10,20,50","backgroundColor":"40A4EE","openningText":"あ\nい","tutorialText":null})");
}

TEST(LevelFileTest, FileJoinsEntriesWithSemicolonAndLineFeed) {
    LevelData a, b;
    a.levelNumber = 1;
    b.levelNumber = 2;
    std::string file = LevelFile::WriteFile({a, b});
    EXPECT_EQ(file, LevelFile::WriteEntry(a) + ";\n" + LevelFile::WriteEntry(b));
    // No records give an empty text, which CountEntries would still count as one entry.
    EXPECT_EQ(LevelFile::WriteFile({}), "");
}

struct FloatText {
    float value;
    const char* text;
};

// Each text is the shortest that reads back to the same float: a third needs 0.33333334. Zero with
// a minus sign keeps a decimal part, because a bare -0 can be read as an integer, which has no
// sign to keep.
TEST(LevelFileTest, FloatsAreWrittenInTheirShortestExactForm) {
    const FloatText cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0.0"},
        {1e-7f, "1e-07"},
        {3.4e38f, "3.4e+38"},
        {16777216.0f, "16777216"},
        {1.0f / 3.0f, "0.33333334"},
        // The shortest text of this value reads back one float off through a double.
        {7.038531e-26f, "7.0385307e-26"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelFile::FormatFloat(c.value), c.text) << c.text;
}

// JSON has no form for NaN or infinity. Writing 0 keeps the entry readable, at the price of the
// value, and each replacement is warned about once.
TEST_F(LevelFileLogTest, FloatsJsonCannotHoldAreWrittenAsZeroWithAWarning) {
    EXPECT_EQ(LevelFile::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "0");
    EXPECT_EQ(LevelFile::FormatFloat(-std::numeric_limits<float>::infinity()), "0");
    EXPECT_EQ(engine::Log::Count(LogLevel::Warning, "cannot hold"), 2u);
}

TEST(LevelFileTest, RoundTripGivesEqualRecordsWithBitExactFloats) {
    // The last record is built by a lambda called on the spot. Its empty opening text must survive
    // as empty and not turn into the default text on reading.
    const std::vector<LevelData> records = {FullRecord(), LevelData{}, [] {
                                                LevelData d;
                                                d.levelNumber = 2;
                                                d.openningText = "";
                                                return d;
                                            }()};
    std::string file = LevelFile::WriteFile(records);
    ASSERT_EQ(LevelFile::CountEntries(file), 3) << "a ';' inside a text must not split its record";
    // The line feed at the head of an entry belongs to the separator, so it is dropped before the
    // rest is searched for another.
    for (std::string_view line : LevelFile::SplitEntries(file))
        EXPECT_EQ(line.substr(line.starts_with('\n') ? 1 : 0).find('\n'), std::string_view::npos);

    auto back = LevelFile::ParseAll(file);
    ASSERT_EQ(back.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(back[i], records[i]) << i;
        // Catches what the record comparison above lets through, such as a zero that lost its
        // sign.
        EXPECT_EQ(FloatBits(back[i]), FloatBits(records[i])) << i;
    }
}

// Reading through the JSON library directly, without ParseEntry, shows that the two halves do not
// merely share a private dialect.
TEST(LevelFileTest, WrittenEntryIsPlainJsonForOtherReaders) {
    auto parsed = nlohmann::json::parse(LevelFile::WriteEntry(FullRecord()));
    EXPECT_EQ(parsed["openningText"], "チーズを\n切って \"鍋\" へ; \\ /");
    EXPECT_TRUE(parsed["tutorialText"].is_string());
    EXPECT_TRUE(parsed["listCheeseSourceData"][1]["id"].is_null());
    EXPECT_EQ(parsed["listObstacleData"][0]["rotateDirection"], 1);
    // Ten keys, one for each field of the record, also where a value is null.
    EXPECT_EQ(parsed.size(), 10u);
}

}  // namespace
}  // namespace cheesepot::test
