// Runs the real game program headless with input scripts and reads its report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "support/RunProgram.h"
#include "support/Scratch.h"

namespace {
namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();

using test_support::Outcome;

// Runs the game with the arguments; its default data folder is `defaultData`.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch, const fs::path& defaultData) {
    return test_support::RunProgram(CHEESEPOT_PROGRAM, args, scratch, {{"CHEESEPOT_DATA_DIR", defaultData.string()}});
}

// Stage 1's recorded swipe ("x1,y1,x2,y2@t" in world units) from the solutions folder.
// The folder may live under tests/play or tests/scenes.
std::vector<double> StageOneSolution() {
    for (const char* folder : {"tests/scenes/solutions", "tests/play/solutions"}) {
        fs::path file = SOURCE_ROOT / folder / "stages01-10.json";
        if (!fs::exists(file)) continue;
        auto json = nlohmann::json::parse(std::ifstream(file));
        std::string swipe = json.at(0).at("swipes").at(0).get<std::string>();
        for (char& c : swipe)
            if (c == ',' || c == '@') c = ' ';
        std::istringstream in(swipe);
        std::vector<double> v(5);
        for (double& x : v) in >> x;
        return v;
    }
    ADD_FAILURE() << "no solutions folder";
    return {};
}

// The gameplay camera shows 10 world units over the 1920 reference pixels, centred on (0, 0).
double ReferenceX(double worldX) { return 540 + worldX * 192; }
double ReferenceY(double worldY) { return 960 - worldY * 192; }

class CheesepotProgramTest : public ::testing::Test {
protected:
    fs::path Script(const std::string& name, const std::string& text) { return m_scratch.Write(name, text); }
    engine::test::ScratchFolder m_scratch;
};

TEST_F(CheesepotProgramTest, AScriptCutsTheCheeseOnStageOneTakesShotsAndQuits) {
    auto solution = StageOneSolution();
    ASSERT_EQ(solution.size(), 5u);
    // After the stage's opening, the hint's OK closes it; then the recorded cut as a swipe.
    std::ostringstream script;
    script << "# stage 1: close the hint, cut the cheese\n"
           << "3 shot " << (m_scratch / "hint.png").string() << "\n"
           << "3.5 tap 540 1180\n"
           << "4 swipe " << ReferenceX(solution[0]) << " " << ReferenceY(solution[1]) << " "
           << ReferenceX(solution[2]) << " " << ReferenceY(solution[3]) << "\n"
           << "8 shot " << (m_scratch / "cleared.png").string() << "\n"
           << "8 quit\n"
           << "9 shot " << (m_scratch / "never.png").string() << "\n";
    fs::path file = Script("cut.txt", script.str());
    auto run = RunGame({"--headless", "--width", "270", "--height", "480", "--stage", "1", "--input", file.string(),
                        "--data", (m_scratch / "profile").string()},
                       m_scratch.Path(), m_scratch / "default");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("Stage 1 cleared"), std::string::npos) << run.err;

    auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("scene"), "GamePlayScene");
    EXPECT_EQ(report.at("frames"), 480) << "quit at 8 s ends the run after frame 480";
    EXPECT_TRUE(report.at("largest_cleared_stage").is_number_integer());
    EXPECT_TRUE(report.at("stars").is_object());

    for (const char* shot : {"hint.png", "cleared.png"}) {
        auto png = engine::Image::ReadPng(m_scratch / shot);
        ASSERT_TRUE(png.Ok()) << shot << ": " << png.ErrorText();
        EXPECT_EQ(png->Width(), 270);
        EXPECT_EQ(png->Height(), 480);
    }
    EXPECT_FALSE(fs::exists(m_scratch / "never.png")) << "nothing plays after quit";
    EXPECT_TRUE(fs::exists(m_scratch / "profile" / "levels.json")) << "the run used its --data folder";
    EXPECT_FALSE(fs::exists(m_scratch / "default")) << "and not the environment's";
}

// The title's start button in the reference frame: the camera centres 10 world units on the
// screen's height, and the button lies 1.25 units above the middle.
constexpr double START_BUTTON_Y = 960 - 1.25 * 192;

TEST_F(CheesepotProgramTest, AFreshProfileGoesFromTheSplashThroughTheTitleCutToStageOne) {
    std::ostringstream script;
    script << "1 shot " << (m_scratch / "splash.png").string() << "\n"
           << "3 swipe 20 " << START_BUTTON_Y << " 1060 " << START_BUTTON_Y + 40 << " 0.1\n"
           << "8 quit\n";
    fs::path file = Script("start.txt", script.str());
    auto run = RunGame({"--headless", "--width", "270", "--height", "480", "--input", file.string(), "--data",
                        (m_scratch / "profile").string()},
                       m_scratch.Path(), m_scratch / "default");
    ASSERT_EQ(run.code, 0) << run.err;
    const size_t title = run.err.find("TopScene loaded");
    const size_t start = run.err.find("Slice to start stage: (0, 1)");
    const size_t stage = run.err.find("Selected stage: 1");
    ASSERT_NE(title, std::string::npos) << run.err;
    ASSERT_NE(start, std::string::npos) << run.err;
    ASSERT_NE(stage, std::string::npos) << run.err;
    EXPECT_LT(title, start);
    EXPECT_LT(start, stage);
    auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("scene"), "GamePlayScene") << "stage 1 is being played";
    EXPECT_EQ(report.at("largest_cleared_stage"), 0);
    EXPECT_TRUE(engine::Image::ReadPng(m_scratch / "splash.png").Ok());
}

TEST_F(CheesepotProgramTest, TheSoundButtonsChoiceSurvivesARestart) {
    const fs::path profile = m_scratch / "profile";
    // The sound button sits in the title's top right corner.
    fs::path press = Script("press.txt", "3 tap 970 110\n3.5 quit\n");
    auto first = RunGame({"--headless", "--input", press.string(), "--data", profile.string()}, m_scratch.Path(),
                         m_scratch / "default");
    ASSERT_EQ(first.code, 0) << first.err;
    auto settings = nlohmann::json::parse(std::ifstream(profile / "settings.json"));
    EXPECT_EQ(settings.value("SoundPreference", -1), 0);
    EXPECT_EQ(settings.value("MusicPreference", -1), 0);

    // The next run starts with both off and the button showing it; pressing it again turns both on.
    const fs::path shot = m_scratch / "title.png";
    fs::path again = Script("again.txt", "3 shot " + shot.string() + "\n3.2 tap 970 110\n3.5 quit\n");
    auto second = RunGame({"--headless", "--width", "540", "--height", "960", "--input", again.string(), "--data",
                           profile.string()},
                          m_scratch.Path(), m_scratch / "default");
    ASSERT_EQ(second.code, 0) << second.err;
    auto picture = engine::Image::ReadPng(shot);
    ASSERT_TRUE(picture.Ok()) << picture.ErrorText();
    // The off picture's red cross lies right of the button's middle, where the on picture shows its
    // sound waves in dark ink.
    const engine::Pixel cross = picture->GetPixel(485 + 12, picture->Height() - 1 - 50);  // rows from the bottom
    EXPECT_GT(cross.r, 180) << "red: the off picture";
    EXPECT_LT(cross.g, 120);
    settings = nlohmann::json::parse(std::ifstream(profile / "settings.json"));
    EXPECT_EQ(settings.value("SoundPreference", -1), 1);
    EXPECT_EQ(settings.value("MusicPreference", -1), 1);
}

TEST_F(CheesepotProgramTest, ABadScriptExitsWithItsLineNumberBeforeAnythingRuns) {
    fs::path file = Script("bad.txt", "0 shot " + (m_scratch / "shot.png").string() + "\n\n1 key Foo\n2 quit\n");
    auto run = RunGame({"--headless", "--input", file.string(), "--data", (m_scratch / "profile").string()},
                       m_scratch.Path(), m_scratch / "default");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "cheesepot: " + file.string() + ":3: unknown key \"Foo\"\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(m_scratch / "shot.png"));
    EXPECT_FALSE(fs::exists(m_scratch / "profile"));
    EXPECT_FALSE(fs::exists(m_scratch / "default"));
}

TEST_F(CheesepotProgramTest, AStageNumberNoRecordCarriesIsRefused) {
    for (const char* stage : {"51", "2147483647"}) {
        auto run = RunGame({"--headless", "--stage", stage, "--data", (m_scratch / "profile").string()}, m_scratch.Path(),
                           m_scratch / "default");
        EXPECT_EQ(run.code, 2) << stage;
        EXPECT_NE(run.err.find(std::string("cheesepot: no stage ") + stage + " in the level file"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CheesepotProgramTest, DataFoldersKeepProfilesApart) {
    m_scratch.Write("a/settings.json",
                    R"({"largest_cleared_stage": 2, "stage_1_level_0_cleared": 3, "stage_2_level_0_cleared": 1})");
    fs::path quit = Script("quit.txt", "0 quit\n");
    auto report = [&](const char* folder) {
        auto run = RunGame({"--headless", "--input", quit.string(), "--data", (m_scratch / folder).string()},
                           m_scratch.Path(), m_scratch / "default");
        EXPECT_EQ(run.code, 0) << run.err;
        return nlohmann::json::parse(run.out);
    };
    auto a = report("a");
    EXPECT_EQ(a.at("frames"), 1);
    EXPECT_EQ(a.at("largest_cleared_stage"), 2);
    EXPECT_EQ(a.at("stars"), nlohmann::json::parse(R"({"1": 3, "2": 1})"));
    auto b = report("b");
    EXPECT_EQ(b.at("largest_cleared_stage"), 0);
    EXPECT_EQ(b.at("stars"), nlohmann::json::object());
    EXPECT_EQ(report("a").at("largest_cleared_stage"), 2) << "a second run on a profile reads it again";
}

}  // namespace
