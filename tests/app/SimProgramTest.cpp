// Runs cheesepot-sim as scripts run it: bad arguments, unusable folders and hostile level files
// end in one clear line and a non-zero exit, never a crash; a full or read-only disk still plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/Scratch.h"
#include "support/SmallDisk.h"

namespace {
namespace fs = std::filesystem;
using test_support::Outcome;

const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();
// One cut that clears stage 1 with 20 points.
const char* STAGE_ONE_SWIPE = "-0.05,0.55,0.15,1.85@0.8";

class SimProgramTest : public ::testing::Test {
protected:
    Outcome Sim(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> environment = {}) {
        return test_support::RunProgram(CHEESEPOT_SIM_PROGRAM, args, m_scratch.Path(), environment);
    }
    // The shipped record of stage 1 with another global index.
    std::string StageOneAs(int levelNumber) {
        std::string text = test_support::ReadWholeFile(SOURCE_ROOT / "assets/Levels/LevelsData.json");
        auto record = nlohmann::ordered_json::parse(text.substr(0, text.find(';')));
        record["levelNumber"] = levelNumber;
        return record.dump();
    }
    // The run's report line; an empty object when there is none.
    static nlohmann::json Report(const Outcome& run) {
        auto report = nlohmann::json::parse(run.out, nullptr, false);
        return report.is_object() ? report : nlohmann::json::object();
    }

    engine::test::ScratchFolder m_scratch;
};

TEST_F(SimProgramTest, NumberArgumentsAreParsedStrictly) {
    const std::vector<std::string> bad[] = {
        {"--stage", "0x10"},   {"--stage", "99999999999999999999999"}, {"--stage", "1.0"},
        {"--seed", "0x10"},    {"--seed", "99999999999999999999999"},  {"--seed", "-1"},
        {"--seconds", "0x10"}, {"--seconds", "inf"},                   {"--seconds", " 5"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::vector<std::string> all = args;
        if (args[0] != "--stage") all.insert(all.end(), {"--stage", "1"});
        Outcome run = Sim(all);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err.rfind("cheesepot-sim: " + args[0] + " needs ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A stage number is played as asked, also past the fiftieth stage, or refused.
TEST_F(SimProgramTest, StageNumbersPastTheLastStageArePlayedOrRefused) {
    for (const char* stage : {"51", "2147483647"}) {
        Outcome run = Sim({"--stage", stage, "--seconds", "1"});
        EXPECT_EQ(run.code, 2) << stage;
        EXPECT_NE(run.err.find(std::string("no stage ") + stage + " in the level file"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Without any level file the message names the file looked for.
    fs::create_directories(m_scratch / "no-assets");
    Outcome bare = Sim({"--stage", "1", "--seconds", "1"}, {{"CHEESEPOT_ASSETS", (m_scratch / "no-assets").string()}});
    EXPECT_EQ(bare.code, 2);
    EXPECT_NE(bare.err.find("the level file is missing: " + (m_scratch / "no-assets/Levels/LevelsData.json").string()),
              std::string::npos)
        << bare.err;
    // Fifty empty stages, then stage 1's layout as stage 60.
    std::string levels;
    for (int i = 1; i <= 50; ++i) levels += "{\"levelNumber\":" + std::to_string(i) + "};\n";
    fs::path file = m_scratch.Write("levels.json", levels + StageOneAs(60));
    Outcome run = Sim({"--stage", "60", "--levels", file.string(), "--swipe", STAGE_ONE_SWIPE, "--seconds", "30"});
    ASSERT_EQ(run.code, 0) << run.err;
    auto report = Report(run);
    EXPECT_EQ(report.value("stage", 0), 60);
    EXPECT_EQ(report.value("result", ""), "CLEARED") << run.out;
    EXPECT_EQ(report.value("score", 0), 20);
}

// Level files that crashed Box2D (huge scales, thousands of bodies at one spot) or stalled the
// stage (sources and showers by the hundred) are cut down to sane stages with error lines.
TEST_F(SimProgramTest, HostileLevelFilesEndInErrorLinesNotCrashes) {
    auto many = [](int n, const std::string& item) {
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? "," : "") + item;
        return list;
    };
    struct Case {
        const char* name;
        std::string record;
        const char* error;
    };
    const Case cases[] = {
        {"knife of scale 1e25", R"("listObstacleData":[{"id":"Knife","scale":{"x":1e25,"y":1e25}}])",
         "listObstacleData[0] skipped: scale.x"},
        {"clone of scale 5e19", R"("listObstacleData":[{"id":"CheeseClone","scale":{"x":5e19,"y":5e19}}])",
         "listObstacleData[0] skipped: scale.x"},
        {"10,000 ingredients at one spot", R"("listIngredientData":[)" + many(10000, R"({"id":"Tomato"})") + "]",
         "listIngredientData[16] and the rest of the list skipped"},
        {"1,000 clones at one spot",
         R"("listCheeseSourceData":[{}],"listObstacleData":[)" + many(1000, R"({"id":"CheeseClone","scale":{"x":1,"y":1}})") + "]",
         "listObstacleData[16] and the rest of the list skipped"},
        {"sources, showers and walls by the hundred",
         R"("listCheeseSourceData":[)" + many(300, "{}") + R"(],"listObstacleData":[)" +
             many(300, R"({"id":"CheeseShower","scale":{"x":1,"y":1}},{"id":"Wall","scale":{"x":1,"y":1}})") + "]",
         "listCheeseSourceData[16] and the rest of the list skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = m_scratch.Write("hostile.json", R"({"levelNumber":1,"scoreString":"10,20,50",)" + c.record + "}");
        Outcome run = Sim({"--stage", "1", "--levels", file.string(), "--swipe", STAGE_ONE_SWIPE, "--seconds", "3"});
        EXPECT_EQ(run.code, 0) << run.err.substr(0, 2000);
        EXPECT_EQ(Report(run).value("stage", 0), 1) << run.out;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err.substr(0, 2000);
    }
}

TEST_F(SimProgramTest, UnusableTemporaryFolderIsOneClearError) {
    const fs::path file = m_scratch.Write("a-file", "x");
    for (const std::string& tmp : {(m_scratch / "missing").string(), file.string(), std::string()}) {
        SCOPED_TRACE(tmp);
        Outcome run = Sim({"--stage", "1", "--seconds", "1"}, {{"TMPDIR", tmp}});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("no scratch folder in the temporary folder"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// No room for the settings or the level copy, or a data folder that cannot be written with an old
// level copy in it: the stage is still built from the game's level file and plays as always.
TEST_F(SimProgramTest, FullOrReadOnlyDiskStillPlaysTheStage) {
    test_support::SmallDisk full(m_scratch / "full");
    if (!full.Mounted()) GTEST_SKIP() << "mounting a small disk needs root";
    full.Fill();
    test_support::SmallDisk readOnly(m_scratch / "read-only");
    m_scratch.Write("read-only/levels.json", R"({"levelNumber":1})");
    ASSERT_TRUE(readOnly.MakeReadOnly());

    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::map<std::string, std::optional<std::string>> environment;
    };
    const Case cases[] = {
        {"full temporary folder", {}, {{"TMPDIR", full.Path().string()}}},
        {"full data folder", {"--data", full.Path().string()}, {}},
        {"read-only data folder with an old copy", {"--data", readOnly.Path().string()}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--stage", "1", "--swipe", STAGE_ONE_SWIPE, "--seconds", "30"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome run = Sim(args, c.environment);
        ASSERT_EQ(run.code, 0) << run.err;
        auto report = Report(run);
        EXPECT_EQ(report.value("result", ""), "CLEARED") << run.out;
        EXPECT_EQ(report.value("score", 0), 20);
        EXPECT_NE(run.err.find("stages are read from the level file itself"), std::string::npos) << run.err;
    }
}

}  // namespace
