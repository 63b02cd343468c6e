// Runs the real game program headless with input scripts and reads its report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "stagedata/StageSolutions.h"
#include "support/RunProgram.h"
#include "support/Scratch.h"

namespace {
namespace fs = std::filesystem;

const fs::path SOURCE_ROOT = fs::path(__FILE__).parent_path().parent_path().parent_path();

using test_support::Outcome;

// Runs the game with the arguments; its default data folder is `defaultData`, and `env` holds
// further NAME=VALUE settings of its environment. As a stranger (when the tests run as root) it
// finds the test's folders read-only.
Outcome RunGame(const std::vector<std::string>& args, const fs::path& scratch, const fs::path& defaultData,
                const std::vector<std::string>& env = {}, bool asStranger = false) {
    std::map<std::string, std::optional<std::string>> environment{{"CHEESEPOT_DATA_DIR", defaultData.string()}};
    for (const std::string& e : env) environment[e.substr(0, e.find('='))] = e.substr(e.find('=') + 1);
    return test_support::RunProgram(CHEESEPOT_PROGRAM, args, scratch, environment, asStranger);
}

// Stage 1's recorded swipe (x1, y1, x2, y2, t in world units and seconds) from the shipped solutions.
std::vector<double> StageOneSolution() {
    auto solutions = cheesepot::LoadRecordedSolutions(SOURCE_ROOT / "assets" / cheesepot::RECORDED_SOLUTION_FOLDER);
    if (!solutions || !solutions->count(1) || solutions->at(1).swipes.empty()) {
        ADD_FAILURE() << "no recorded solution of stage 1 " << solutions.ErrorText();
        return {};
    }
    auto& swipe = solutions->at(1).swipes.front();
    return {swipe.from.x, swipe.from.y, swipe.to.x, swipe.to.y, swipe.at.value_or(0)};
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

TEST_F(CheesepotProgramTest, AClearKeepsItsReplayWhichTheProgramPlaysBackAsAScript) {
    auto solution = StageOneSolution();
    ASSERT_EQ(solution.size(), 5u);
    std::ostringstream script;
    script << "3.5 tap 540 1180\n"
           << "4 swipe " << ReferenceX(solution[0]) << " " << ReferenceY(solution[1]) << " "
           << ReferenceX(solution[2]) << " " << ReferenceY(solution[3]) << "\n"
           << "9 quit\n";
    const fs::path profile = m_scratch / "profile";
    auto play = RunGame({"--headless", "--stage", "1", "--input", Script("play.txt", script.str()).string(), "--data",
                         profile.string()},
                        m_scratch.Path(), m_scratch / "default");
    ASSERT_EQ(play.code, 0) << play.err;
    const fs::path replay = profile / "replay_stage_1.txt";
    ASSERT_TRUE(fs::exists(replay));
    EXPECT_EQ(test_support::ReadWholeFile(replay).rfind("# cheesepot replay\n", 0), 0u);

    auto again = RunGame({"--headless", "--input", replay.string(), "--data", profile.string()}, m_scratch.Path(),
                         m_scratch / "default");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.err.find("The replay of stage 1 ended CLEARED with 20kcal and 3 stars"), std::string::npos)
        << again.err;
    EXPECT_NE(again.err.find("as the play did"), std::string::npos) << again.err;
    EXPECT_EQ(nlohmann::json::parse(again.out).at("stage"), 1);

    // A replay file that does not read is refused before anything runs.
    auto bad = RunGame({"--headless", "--input", Script("bad.txt", "# cheesepot replay\n# stage x\n").string(),
                        "--data", profile.string()},
                       m_scratch.Path(), m_scratch / "default");
    EXPECT_EQ(bad.code, 2);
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
    // Without any level file, with or without a stage, the message names the file looked for.
    fs::create_directories(m_scratch / "no-assets");
    for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--stage", "1"}, {"--headless"}}) {
        auto run = RunGame(args, m_scratch.Path(), m_scratch / "default", {"CHEESEPOT_ASSETS=" + (m_scratch / "no-assets").string()});
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("cheesepot: the level file is missing: " +
                               (m_scratch / "no-assets/Levels/LevelsData.json").string()),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(CheesepotProgramTest, AMissingOrUnreadableAssetFolderIsOneLineNamingItAndExit1) {
    const fs::path missing = m_scratch / "no-assets";
    auto run = RunGame({"--headless"}, m_scratch.Path(), m_scratch / "default", {"CHEESEPOT_ASSETS=" + missing.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "cheesepot: no asset folder at " + missing.string() + " (set CHEESEPOT_ASSETS to the game's assets)\n");
    EXPECT_EQ(run.out, "");
    // Run as a stranger, a folder closed to everyone else cannot be read.
    const fs::path locked = m_scratch / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::none);
    run = RunGame({"--headless"}, m_scratch.Path(), m_scratch / "default", {"CHEESEPOT_ASSETS=" + locked.string()}, true);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.rfind("cheesepot: the asset folder " + locked.string() + " cannot be read: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(m_scratch / "default")) << "nothing ran";
}

TEST_F(CheesepotProgramTest, HelpListsEveryOptionAndVersionPrintsTheProjectVersion) {
    auto help = RunGame({"--help"}, m_scratch.Path(), m_scratch / "default");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--headless", "--frames", "--screenshot", "--width", "--height", "--input", "--data",
                               "--stats", "--stage", "--editor", "--levels", "--lang", "--help", "--version"})
        EXPECT_NE(help.out.find(std::string(option) + " "), std::string::npos) << option << " in\n" << help.out;
    auto version = RunGame({"--version"}, m_scratch.Path(), m_scratch / "default");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("cheesepot ") + CHEESEPOT_VERSION + "\n");
    auto wide = RunGame({"--headless", "--width", "16385"}, m_scratch.Path(), m_scratch / "default");
    EXPECT_EQ(wide.code, 2);
    EXPECT_EQ(wide.err, "cheesepot: --width needs a whole number from 1 to 16384, not '16385' (see cheesepot --help)\n");
    for (const char* lang : {"fr", "EN", ""}) {
        auto unknown = RunGame({"--headless", "--lang", lang}, m_scratch.Path(), m_scratch / "default");
        EXPECT_EQ(unknown.code, 2) << lang;
        EXPECT_EQ(unknown.err, std::string("cheesepot: unknown language \"") + lang +
                                   "\" for --lang (accepted: ja, en) (see cheesepot --help)\n");
        EXPECT_EQ(unknown.out, "");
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

// ----- the end of a stage as a player goes through it

// Taps and swipes of the stages, in reference pixels.
#define CLOSE_HINT "tap 540 1180"
#define CUT_STAGE_ONE "swipe 588 889 646 563"   // clears stage 1 with 3 stars
#define MISS_STAGE_ONE "swipe 655 600 655 880"  // cuts a sliver off: stage 1 is lost some 13 s later
#define NEXT_STAGE "tap 540 932"
#define PAUSE "tap 970 110"
#define PAUSE_RETRY "tap 540 1080"
#define GAME_OVER_RETRY "tap 540 970"
#define GAME_OVER_SKIP "tap 540 1150"
#define WATCH_AD "tap 540 1070"

// Clears stage 1, shoots the settled result screen as result.png, goes on to stage 2 at 11 s.
const std::vector<std::string> CLEAR_STAGE_ONE_AND_GO_ON = {"3.5 " CLOSE_HINT, "4 " CUT_STAGE_ONE,
                                                            "10.8 shot result.png", "11 " NEXT_STAGE};

// Stages 2 and 3 cleared from their recorded solutions after stage 1's next stage at 11 s, stage
// 3 left at its result. Next stage brings the tutorial popup some 3.5 s later, at the opening's end
// 2.8 s into the stage; game time stands while it shows, so a swipe recorded at T plays T - 2.8 s
// after its OK: stage 2's at 3.00 and 4.60, stage 3's at 3.00 and 4.80.
const std::vector<std::string> CLEAR_STAGES_TWO_AND_THREE = {
    "15.5 " CLOSE_HINT, "15.7 swipe 252 499 329 806", "17.3 swipe 751 806 828 499", "26.5 " NEXT_STAGE,
    "31.2 " CLOSE_HINT, "31.4 swipe 367 634 406 326", "33.2 swipe 866 806 897 499"};

constexpr int SHOT_WIDTH = 270, SHOT_HEIGHT = 480;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

nlohmann::json Stars(const char* text) { return nlohmann::json::parse(text); }

class EndOfStageTest : public CheesepotProgramTest {
protected:
    struct Played {
        Outcome run;
        nlohmann::json report;
    };
    // Plays the lines ("T action"; shots are named relative to the shots folder) on the data
    // folder, at 270 × 480, from stage 1.
    Played Play(std::vector<std::string> lines, const fs::path& data, const std::vector<std::string>& env = {},
                bool asStranger = false) {
        std::ostringstream script;
        for (const std::string& line : lines) {
            const size_t shot = line.find(" shot ");
            script << (shot == std::string::npos ? line : line.substr(0, shot + 6) + (Shots() / line.substr(shot + 6)).string())
                   << "\n";
        }
        fs::path file = Script("play" + std::to_string(++m_runs) + ".txt", script.str());
        Played played;
        played.run = RunGame({"--headless", "--width", std::to_string(SHOT_WIDTH), "--height", std::to_string(SHOT_HEIGHT),
                              "--stage", "1", "--input", file.string(), "--data", data.string()},
                             m_scratch.Path(), m_scratch / "default", env, asStranger);
        EXPECT_EQ(played.run.code, 0) << played.run.err;
        played.report = nlohmann::json::parse(played.run.out, nullptr, false);
        EXPECT_FALSE(played.report.is_discarded()) << played.run.out;
        return played;
    }
    fs::path Shots() {
        fs::path shots = m_scratch / "shots";
        if (!fs::exists(shots)) {
            fs::create_directories(shots);
            fs::permissions(shots, fs::perms::all);  // a stranger writes here too
        }
        return shots;
    }
    // Whether the shot shows the result screen's next-stage button (its orange left of the caption).
    ::testing::AssertionResult ShowsResultButtons(const std::string& shot) {
        auto png = engine::Image::ReadPng(Shots() / shot);
        if (!png.Ok()) return ::testing::AssertionFailure() << shot << ": " << png.ErrorText();
        const engine::Pixel p = png->GetPixel(285 * SHOT_WIDTH / 1080, SHOT_HEIGHT - 1 - 932 * SHOT_HEIGHT / 1920);
        if (p.r > 230 && p.g > 110 && p.g < 165 && p.b < 100) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << shot << " has " << int(p.r) << "," << int(p.g) << "," << int(p.b)
                                             << " where the next-stage button should be";
    }
    fs::path Data() const { return m_scratch / "profile"; }

private:
    int m_runs = 0;
};

TEST_F(EndOfStageTest, ClearingStageOneShowsItsResultAndNextStagePlaysStageTwoAndTheProgressIsKept) {
    auto lines = CLEAR_STAGE_ONE_AND_GO_ON;
    lines.push_back("16 quit");
    auto played = Play(lines, Data());
    EXPECT_TRUE(ShowsResultButtons("result.png"));
    EXPECT_EQ(played.report.at("scene"), "GamePlayScene");
    EXPECT_EQ(played.report.at("stage"), 2);
    EXPECT_EQ(played.report.at("stars"), Stars(R"({"1": 3})"));
    EXPECT_EQ(played.report.at("largest_cleared_stage"), 1);
    EXPECT_TRUE(fs::exists(Data() / "stage_1_screenshot.png"));
    EXPECT_EQ(Count(played.run.err, "[warning]"), 0u) << played.run.err;

    auto again = Play({"0 quit"}, Data());
    EXPECT_EQ(again.report.at("stage"), 1);
    EXPECT_EQ(again.report.at("stars"), Stars(R"({"1": 3})")) << "a second run on the same data folder";
    EXPECT_EQ(again.report.at("largest_cleared_stage"), 1);
}

TEST_F(EndOfStageTest, EveryThirdRetryAsksForAnInterstitial) {
    struct Case {
        int retries, interstitials;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}}) {
        std::vector<std::string> lines = {"3.5 " CLOSE_HINT};
        double t = 4.5;
        for (int i = 0; i < c.retries; ++i, t += 2) {
            lines.push_back(std::to_string(t) + " " PAUSE);
            lines.push_back(std::to_string(t + 0.5) + " " PAUSE_RETRY);
        }
        lines.push_back(std::to_string(t + 1) + " quit");
        auto played = Play(lines, m_scratch / ("retries" + std::to_string(c.retries)));
        EXPECT_EQ(Count(played.run.err, "Selected stage: 1"), static_cast<size_t>(c.retries + 1)) << c.retries;
        EXPECT_EQ(played.report.at("ads_shown").at("interstitial"), c.interstitials) << c.retries;
        EXPECT_EQ(played.report.at("stage"), 1);
    }
}

TEST_F(EndOfStageTest, ARewardedAdFromTheGameOverSkipsToTheNextStageWithoutStarsAndOneThatNeverLoadsIsNotWaitedFor) {
    struct Case {
        const char* ads;  // forced failure of every ad
        int rewarded;
        int stage;  // at the end
    };
    // Lost at about 17.3 s; skip, watch (before a slow ad would have loaded, at 20 s), the ad's
    // reward after 5 s, its close; a retry from the game-over popup that an ad on the screen would catch.
    const std::vector<std::string> lines = {"3.5 " CLOSE_HINT, "4 " MISS_STAGE_ONE, "18 " GAME_OVER_SKIP, "19 " WATCH_AD,
                                            "25.5 key Escape", "27 " GAME_OVER_RETRY, "29 quit"};
    for (const Case& c : {Case{"none", 1, 2}, Case{"slow", 0, 1}}) {
        auto played = Play(lines, m_scratch / c.ads, {std::string("CHEESEPOT_ADS_FAIL=") + c.ads});
        EXPECT_EQ(played.report.at("ads_shown").at("rewarded"), c.rewarded) << c.ads;
        EXPECT_EQ(played.report.at("stage"), c.stage) << c.ads;
        EXPECT_EQ(played.report.at("stars"), nlohmann::json::object()) << c.ads << ": the skipped stage has no stars";
        EXPECT_EQ(played.report.at("largest_cleared_stage"), 0) << c.ads;
        EXPECT_EQ(Count(played.run.err, "Selected stage: 1"), c.rewarded ? 1u : 2u) << c.ads << ": the retry came through";
    }
}

#define GAME_OVER_HINT "tap 880 576"

TEST_F(EndOfStageTest, AHintComesAfterTheRewardedAdOrWithoutOneFromTheThirdLostTry) {
    struct Case {
        const char* ads;    // forced failure of every ad
        int failedBefore;   // lost tries stored before the run
        int rewarded;
        bool hinted;
    };
    // Lost at about 17.3 s; the game-over popup's bulb at 18; the ad's close at 25.5.
    const std::vector<std::string> lines = {"3.5 " CLOSE_HINT, "4 " MISS_STAGE_ONE, "18 " GAME_OVER_HINT,
                                            "25.5 key Escape", "27 quit"};
    for (const Case& c : {Case{"none", 0, 1, true}, Case{"nofill", 0, 0, false}, Case{"nofill", 2, 0, true}}) {
        SCOPED_TRACE(std::string(c.ads) + ", " + std::to_string(c.failedBefore) + " lost before");
        const fs::path data = m_scratch / (std::string(c.ads) + std::to_string(c.failedBefore));
        fs::create_directories(data);
        if (c.failedBefore)
            std::ofstream(data / "settings.json") << "{\"stage_1_failed_tries\": " << c.failedBefore << "}";
        auto played = Play(lines, data, {std::string("CHEESEPOT_ADS_FAIL=") + c.ads});
        EXPECT_EQ(played.report.at("ads_shown").at("rewarded"), c.rewarded);
        EXPECT_EQ(played.report.at("stage"), 1);
        EXPECT_EQ(Count(played.run.err, "Stage 1 is played with a hint"), c.hinted ? 1u : 0u) << played.run.err;
    }
}

TEST_F(EndOfStageTest, AdsThatFailToLoadLetTheResultNextStageAndRetriesGoOn) {
    struct Case {
        const char* ads;
        int interstitials;  // asked for by the third retry
    };
    auto lines = CLEAR_STAGE_ONE_AND_GO_ON;
    // Stage 2: its hint, then three retries, all before a slow ad would load (20 s).
    for (const char* line : {"15.5 " CLOSE_HINT, "16 " PAUSE, "16.3 " PAUSE_RETRY, "17 " PAUSE, "17.3 " PAUSE_RETRY,
                             "18 " PAUSE, "18.3 " PAUSE_RETRY, "19 quit"})
        lines.push_back(line);
    for (const Case& c : {Case{"none", 1}, Case{"nofill", 0}, Case{"error", 0}, Case{"slow", 0}}) {
        auto played = Play(lines, m_scratch / c.ads, {std::string("CHEESEPOT_ADS_FAIL=") + c.ads});
        EXPECT_TRUE(ShowsResultButtons("result.png")) << c.ads;
        EXPECT_EQ(played.report.at("stage"), 2) << c.ads;
        EXPECT_EQ(Count(played.run.err, "Selected stage: 2"), 4u) << c.ads << ": stage 2 and three retries";
        EXPECT_EQ(played.report.at("stars"), Stars(R"({"1": 3})")) << c.ads;
        EXPECT_EQ(played.report.at("ads_shown").at("interstitial"), c.interstitials) << c.ads;
        EXPECT_EQ(Count(played.run.err, "Interstitial ad not loaded"), 1u - c.interstitials) << c.ads;
    }
}

TEST_F(EndOfStageTest, NextStageAfterTheThirdClearWaitsForTheInterstitialOnlyWhileOneIsShown) {
    struct Case {
        const char* ads;
        std::vector<std::string> end;  // after next stage is pressed on stage 3's result at 40.5 s
        int stage, interstitials;
    };
    // Stages 1, 2 and 3 cleared from their recorded solutions, each result left by next stage.
    auto lines = CLEAR_STAGE_ONE_AND_GO_ON;
    lines.insert(lines.end(), CLEAR_STAGES_TWO_AND_THREE.begin(), CLEAR_STAGES_TWO_AND_THREE.end());
    lines.push_back("40.5 " NEXT_STAGE);
    for (const Case& c : {Case{"none", {"41.5 quit"}, 3, 1}, Case{"none", {"42 key Escape", "43 quit"}, 4, 1},
                          Case{"nofill", {"41.5 quit"}, 4, 0}}) {
        auto script = lines;
        script.insert(script.end(), c.end.begin(), c.end.end());
        auto played = Play(script, m_scratch / (std::string(c.ads) + std::to_string(c.end.size())),
                           {std::string("CHEESEPOT_ADS_FAIL=") + c.ads});
        EXPECT_EQ(played.report.at("stars"), Stars(R"({"1": 3, "2": 3, "3": 3})")) << c.ads;
        EXPECT_EQ(played.report.at("stage"), c.stage) << c.ads << ", " << c.end.back();
        EXPECT_EQ(played.report.at("ads_shown").at("interstitial"), c.interstitials) << c.ads;
    }
}

TEST_F(EndOfStageTest, AReadOnlyDataFolderCostsTheScreenshotOneWarningAndKeepsTheStoredStars) {
    const fs::path data = Data();
    Play({"0 quit"}, data);
    const std::string stored = R"({"largest_cleared_stage": 1, "stage_1_level_0_cleared": 2})";
    m_scratch.Write("profile/settings.json", stored);
    m_scratch.Write("profile/settings.json.bak", stored);
    // Root-owned and 0755 for a stranger; 0555 for the owner when the tests do not run as root.
    fs::permissions(m_scratch.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::remove);

    auto played = Play({"3.5 " CLOSE_HINT, "4 " CUT_STAGE_ONE, "10.8 shot result.png", "11 quit"}, data, {},
                       /*asStranger=*/true);
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(ShowsResultButtons("result.png"));
    EXPECT_EQ(Count(played.run.err, "[warning] The cleared-stage screenshot was not saved"), 1u) << played.run.err;
    EXPECT_EQ(Count(played.run.err, "Settings not saved"), 2u) << "once for the store, once for its copy: " << played.run.err;
    EXPECT_FALSE(fs::exists(data / "stage_1_screenshot.png"));
    EXPECT_EQ(nlohmann::json::parse(test_support::ReadWholeFile(data / "settings.json")), nlohmann::json::parse(stored));

    auto again = Play({"0 quit"}, data);
    EXPECT_EQ(again.report.at("stars"), Stars(R"({"1": 2})"));
    EXPECT_EQ(again.report.at("largest_cleared_stage"), 1);
}

TEST_F(EndOfStageTest, AResultVideoThatCannotPlayCostsOneErrorLineAndTheResultGoesOn) {
    const char* assetsSetting = std::getenv("CHEESEPOT_ASSETS");
    const fs::path realAssets = assetsSetting ? fs::path(assetsSetting) : SOURCE_ROOT / "assets";
    for (const char* broken : {"missing", "undecodable"}) {
        const fs::path assets = m_scratch / "assets" / broken;
        fs::create_directories(assets / "Videos");
        for (const auto& entry : fs::directory_iterator(realAssets))
            if (entry.path().filename() != "Videos") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        if (std::string(broken) == "undecodable")
            for (const char* clip : {"result_pot.webm", "result_cheese.webm"})
                m_scratch.Write(fs::relative(assets / "Videos" / clip, m_scratch.Path()), "not a video at all");
        auto lines = CLEAR_STAGE_ONE_AND_GO_ON;
        lines.push_back("16 quit");
        auto played = Play(lines, m_scratch / broken, {"CHEESEPOT_ASSETS=" + assets.string()});
        // Each of the two gameplay scenes prepares a clip at its start.
        EXPECT_EQ(Count(played.run.err, "[error]"), 2u) << broken << ":\n" << played.run.err;
        EXPECT_EQ(Count(played.run.err, "cannot play"), 2u) << broken;
        EXPECT_TRUE(ShowsResultButtons("result.png")) << broken;
        EXPECT_EQ(played.report.at("stage"), 2) << broken;
        EXPECT_EQ(played.report.at("stars"), Stars(R"({"1": 3})")) << broken;
    }
}

// The editor's layout view: 8.4 world units above and below y = -1.1 over the 1920 reference pixels.
double EditorX(double worldX) { return 540 + worldX * 1920 / 16.8; }
double EditorY(double worldY) { return 960 - (worldY + 1.1) * 1920 / 16.8; }

TEST_F(CheesepotProgramTest, EditorDragUndoAndOverwriteThroughAScript) {
    // Stage 2 of the shipped file, in a scratch copy.
    std::string shipped = test_support::ReadWholeFile(SOURCE_ROOT / "assets" / "Levels" / "LevelsData.json");
    ASSERT_FALSE(shipped.empty());
    fs::path levels = m_scratch.Write("edit/LevelsData.json", shipped);
    auto text = [&] { return test_support::ReadWholeFile(levels); };
    // Stage 2's first ingredient, a carrot at (-0.8, 2.19); the buttons Overwrite and Undo of the
    // toolbar's bottom row.
    std::ostringstream drag;
    drag << EditorX(-0.8) << " " << EditorY(2.19) << " " << EditorX(0.2) << " " << EditorY(1.19) << " 0.3";
    // Overwrite asks first: its yes button.
    const std::string overwrite = "540 1850", yes = "340 1100", undo = "746 1850";
    auto run = [&](const std::string& script) {
        fs::path file = Script("edit.txt", script);
        return RunGame({"--headless", "--editor", "--stage", "2", "--levels", levels.string(), "--input",
                        file.string(), "--data", (m_scratch / "profile").string()},
                       m_scratch.Path(), m_scratch / "default");
    };

    auto undone = run("0.5 swipe " + drag.str() + "\n1.2 tap " + undo + "\n1.6 tap " + overwrite + "\n1.8 tap " + yes +
                      "\n2 shot " + (m_scratch / "editor.png").string() + "\n2.2 quit\n");
    ASSERT_EQ(undone.code, 0) << undone.err;
    EXPECT_EQ(nlohmann::json::parse(undone.out).at("scene"), "StageEditorScene");
    EXPECT_EQ(text(), shipped) << "dragged, undone and overwritten: the file is byte for byte the same";
    EXPECT_TRUE(engine::Image::ReadPng(m_scratch / "editor.png").Ok());

    auto moved = run("0.5 swipe " + drag.str() + "\n1.2 tap " + overwrite + "\n1.4 tap " + yes + "\n1.6 quit\n");
    ASSERT_EQ(moved.code, 0) << moved.err;
    auto after = text();
    ASSERT_NE(after, shipped);
    const auto stageTwoAt = after.find("{\"levelNumber\":2");
    auto stageTwo = nlohmann::json::parse(after.substr(stageTwoAt, after.find(";\n", stageTwoAt) - stageTwoAt));
    auto carrot = stageTwo.at("listIngredientData").at(0).at("position");
    // Moved by the drag (1, -1) and snapped to the 0.1 grid.
    EXPECT_NEAR(carrot.at("x").get<double>(), 0.2, 0.051);
    EXPECT_NEAR(carrot.at("y").get<double>(), 1.2, 1e-6);
    EXPECT_EQ(after.substr(after.find(";\n{\"levelNumber\":3")), shipped.substr(shipped.find(";\n{\"levelNumber\":3")))
        << "the later stages keep their bytes";
    EXPECT_EQ(after.substr(0, after.find(";\n{\"levelNumber\":2")), shipped.substr(0, shipped.find(";\n{\"levelNumber\":2")));
}

// ----- the way from the title to a stage, through the selection screens

// Reference pixels of the selection screens: the title's stage button, the cards of levels 1 and
// 2, the locked popup's close button; the stage cells' columns and rows.
#define OPEN_LEVELS "tap 350 1695"
#define LEVEL_ONE "tap 540 442"
#define LEVEL_TWO "tap 540 756"
#define CLOSE_POPUP "tap 540 1240"
constexpr int CELL_COLUMNS[] = {218, 540, 862};
constexpr int CELL_ROW_PITCH = 422;

enum class Cell { Locked, Open, Cleared };

class SelectionScreensTest : public EndOfStageTest {
protected:
    // Plays from the splash at 540 × 960: the level screen, level 2's card, its popup closed,
    // level 1's stage screen.
    void OpenLevelOne(const fs::path& data) {
        std::ostringstream script;
        script << "3 " OPEN_LEVELS "\n4.5 " LEVEL_TWO "\n5.5 shot " << (Shots() / "locked.png").string() << "\n6 " CLOSE_POPUP
               << "\n6.5 " LEVEL_ONE "\n8 shot " << (Shots() / "stages.png").string() << "\n8.1 quit\n";
        auto run = RunGame({"--headless", "--width", "540", "--height", "960", "--input",
                            Script("open.txt", script.str()).string(), "--data", data.string()},
                           m_scratch.Path(), m_scratch / "default");
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(nlohmann::json::parse(run.out).at("scene"), "TopScene");
        EXPECT_EQ(Count(run.err, "[warning]"), 0u) << run.err;
    }
    // The shot's pixel at a reference point.
    static engine::Pixel At(const engine::Image& shot, int x, int y) {
        return shot.GetPixel(x * shot.Width() / 1080, shot.Height() - 1 - y * shot.Height() / 1920);
    }
    static bool Cream(engine::Pixel p) { return p.r > 240 && p.g > 230 && p.b > 190; }
    // What stage cell n (from 1) shows: a cleared one its screenshot and a filled middle star, an
    // open one the yellow open lock, a locked one the grey lock.
    static std::string Describe(const engine::Image& shot, int n) {
        const int x = CELL_COLUMNS[(n - 1) % 3], row = (n - 1) / 3 * CELL_ROW_PITCH;
        const engine::Pixel corner = At(shot, x - 78, 443 + row), star = At(shot, x, 668 + row), lock = At(shot, x + 40, 578 + row);
        const bool screenshot = !Cream(corner), filled = star.b < 180 && star.g > 200;
        const bool yellow = lock.r > 220 && lock.b < 120, grey = std::abs(lock.r - lock.b) < 40 && lock.r < 220;
        return std::string(screenshot ? "screenshot" : "no screenshot") + (filled ? ", stars" : ", no stars") +
               (screenshot ? "" : yellow ? ", open lock" : grey ? ", lock" : ", no lock");
    }
    static std::string Expected(Cell cell) {
        switch (cell) {
            case Cell::Cleared: return "screenshot, stars";
            case Cell::Open: return "no screenshot, no stars, open lock";
            case Cell::Locked: return "no screenshot, no stars, lock";
        }
        return {};
    }
};

TEST_F(SelectionScreensTest, StagesClearedShowTheirStarsAndScreenshotsTheNextOneOpensAndALockedLevelShowsItsPopup) {
    // Stages 1 to 3 cleared from their recorded solutions on one profile.
    auto lines = CLEAR_STAGE_ONE_AND_GO_ON;
    lines.insert(lines.end(), CLEAR_STAGES_TWO_AND_THREE.begin(), CLEAR_STAGES_TWO_AND_THREE.end());
    lines.push_back("40 quit");
    const fs::path cleared = m_scratch / "cleared";
    auto played = Play(lines, cleared);
    ASSERT_EQ(played.report.at("stars"), Stars(R"({"1": 3, "2": 3, "3": 3})")) << played.run.err;

    struct Case {
        const char* profile;
        std::vector<Cell> cells;  // stages 1 to 6
    };
    const Case cases[] = {
        {"fresh", {Cell::Open, Cell::Locked, Cell::Locked, Cell::Locked, Cell::Locked, Cell::Locked}},
        {"cleared", {Cell::Cleared, Cell::Cleared, Cell::Cleared, Cell::Open, Cell::Locked, Cell::Locked}},
    };
    for (const Case& c : cases) {
        OpenLevelOne(m_scratch / c.profile);
        // Level 2 asks for 20 stars of level 1: its card shows the locked popup over the cards.
        auto locked = engine::Image::ReadPng(Shots() / "locked.png");
        ASSERT_TRUE(locked.Ok()) << locked.ErrorText();
        for (int x : {300, 540, 780}) EXPECT_TRUE(Cream(At(*locked, x, 960))) << c.profile << ": the popup at " << x;
        auto stages = engine::Image::ReadPng(Shots() / "stages.png");
        ASSERT_TRUE(stages.Ok()) << stages.ErrorText();
        for (int n = 1; n <= static_cast<int>(c.cells.size()); ++n)
            EXPECT_EQ(Describe(*stages, n), Expected(c.cells[static_cast<size_t>(n - 1)])) << c.profile << ", stage " << n;
    }
}
