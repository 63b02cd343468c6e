// Runs the real game program headless with input scripts and reads its report.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "support/Scratch.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();

struct Outcome {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with the arguments; its default data folder is `defaultData`.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch, const fs::path& defaultData) {
    std::vector<std::string> argText{CHEESEPOT_PROGRAM};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("CHEESEPOT_DATA_DIR=", 0) != 0) envText.push_back(*e);
    envText.push_back("CHEESEPOT_DATA_DIR=" + defaultData.string());
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) return outcome;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
    outcome.out = ReadAll(out);
    outcome.err = ReadAll(err);
    return outcome;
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
    auto run = RunGame({"--headless", "--width", "270", "--height", "480", "--input", file.string(), "--data",
                        (m_scratch / "profile").string()},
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

// The editor's layout view: 8.4 world units above and below y = -1.1 over the 1920 reference pixels.
double EditorX(double worldX) { return 540 + worldX * 1920 / 16.8; }
double EditorY(double worldY) { return 960 - (worldY + 1.1) * 1920 / 16.8; }

TEST_F(CheesepotProgramTest, EditorDragUndoAndOverwriteThroughAScript) {
    // Stage 2 of the shipped file, in a scratch copy.
    std::string shipped = ReadAll(SOURCE_ROOT / "assets" / "Levels" / "LevelsData.json");
    ASSERT_FALSE(shipped.empty());
    fs::path levels = m_scratch.Write("edit/LevelsData.json", shipped);
    auto text = [&] { return ReadAll(levels); };
    // Stage 2's first ingredient, a carrot at (-0.55, 2.19); the buttons Overwrite and Undo of the
    // toolbar's bottom row.
    std::ostringstream drag;
    drag << EditorX(-0.55) << " " << EditorY(2.19) << " " << EditorX(0.45) << " " << EditorY(1.19) << " 0.3";
    const std::string overwrite = "540 1850", undo = "746 1850";
    auto run = [&](const std::string& script) {
        fs::path file = Script("edit.txt", script);
        return RunGame({"--headless", "--editor", "--stage", "2", "--levels", levels.string(), "--input",
                        file.string(), "--data", (m_scratch / "profile").string()},
                       m_scratch.Path(), m_scratch / "default");
    };

    auto undone = run("0.5 swipe " + drag.str() + "\n1.2 tap " + undo + "\n1.6 tap " + overwrite +
                      "\n2 shot " + (m_scratch / "editor.png").string() + "\n2.2 quit\n");
    ASSERT_EQ(undone.code, 0) << undone.err;
    EXPECT_EQ(nlohmann::json::parse(undone.out).at("scene"), "StageEditorScene");
    EXPECT_EQ(text(), shipped) << "dragged, undone and overwritten: the file is byte for byte the same";
    EXPECT_TRUE(engine::Image::ReadPng(m_scratch / "editor.png").Ok());

    auto moved = run("0.5 swipe " + drag.str() + "\n1.2 tap " + overwrite + "\n1.6 quit\n");
    ASSERT_EQ(moved.code, 0) << moved.err;
    auto after = text();
    ASSERT_NE(after, shipped);
    const auto stageTwoAt = after.find("{\"levelNumber\":2");
    auto stageTwo = nlohmann::json::parse(after.substr(stageTwoAt, after.find(";\n", stageTwoAt) - stageTwoAt));
    auto carrot = stageTwo.at("listIngredientData").at(0).at("position");
    // Moved by the drag (1, -1) and snapped to the 0.1 grid.
    EXPECT_NEAR(carrot.at("x").get<double>(), 0.45, 0.051);
    EXPECT_NEAR(carrot.at("y").get<double>(), 1.2, 1e-6);
    EXPECT_EQ(after.substr(after.find(";\n{\"levelNumber\":3")), shipped.substr(shipped.find(";\n{\"levelNumber\":3")))
        << "the later stages keep their bytes";
    EXPECT_EQ(after.substr(0, after.find(";\n{\"levelNumber\":2")), shipped.substr(0, shipped.find(";\n{\"levelNumber\":2")));
}
