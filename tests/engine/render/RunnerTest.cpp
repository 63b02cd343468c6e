/*
 * Tests the command line of a program built on the engine, from parsing to exit code. Options are
 * parsed into RunOptions through CommandLine directly, or a whole run is started with RunArgs,
 * which takes the arguments and a setup callback and returns the exit code. 0 is a normal end, 2 a
 * bad argument or script line, 3 an unmet expectation. Messages are read by capturing an output
 * stream, and a capture has to be fetched before the next one on that stream starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CommandLine.h"
#include "engine/render/Window.h"
#include "support/RunArgs.h"
#include "support/Scratch.h"

using namespace engine;
using test_support::RunArgs;

namespace {
TEST(RunnerTest, ArgumentsAreCheckedStrictly) {
    // The refused sizes 0 and 16385 lie one step outside the range 1 to 16384. Numbers must be
    // whole and decimal, so 3.0 and 0x10 fail as well.
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--headless", "--frames", "3", "--width", "90", "--height", "160"}, true},
        {{"--frames", "3.0"}, false},
        {{"--frames"}, false},
        {{"--width", "0"}, false},
        {{"--height", "16385"}, false},
        {{"--width", "0x10"}, false},
        {{"--level", "2"}, false},
        {{"--input", "s.txt", "--data", "profile"}, true},
        {{"--input=s.txt", "--data=profile"}, true},
        {{"--input"}, false},
        {{"--data", ""}, false},
        {{"--headless", "--stats"}, true},
        {{"--headless", "--headless=maybe"}, false},
    };
    for (auto& c : cases) {
        RunOptions options;
        CommandLine commandLine("cheesepot", "test");
        AddRunOptions(commandLine, options);
        ::testing::internal::CaptureStderr();
        // Parse gives an empty optional when the run may go on and an exit code when it has to
        // stop, hence the negation below.
        auto stop = commandLine.Parse(c.args);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(!stop.has_value(), c.ok) << c.args.front() << ": " << err;
        if (!c.ok) {
            // An empty optional never equals 2, so this also fails if the bad arguments were
            // accepted.
            EXPECT_EQ(stop, 2);
            EXPECT_EQ(err.rfind("cheesepot: ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        }
    }
    RunOptions options;
    CommandLine commandLine("cheesepot", "test");
    AddRunOptions(commandLine, options);
    ASSERT_FALSE(commandLine.Parse({"--width", "90", "--frames", "4", "--width", "120", "--screenshot", "a.png"}));
    EXPECT_EQ(options.width, 120) << "the last of an option given twice";
    // Height was not given and keeps its default, while the width alone is enough to set sized.
    EXPECT_EQ(options.height, 960);
    EXPECT_TRUE(options.sized);
    EXPECT_EQ(options.frames, 4);
    EXPECT_EQ(options.screenshot, "a.png");
    ::testing::internal::CaptureStderr();
    // RunArgs takes the program name first, as main does, whereas Parse above gets the options
    // alone.
    EXPECT_EQ(RunArgs({"cheesepot", "--width", "0"}, {}), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(": --width needs a whole number from 1 to 16384, not '0'"),
              std::string::npos);
}

TEST(RunnerTest, HelpListsEveryOption) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunArgs({"cheesepot", "--help"}, {}), 0);
    const std::string help = ::testing::internal::GetCapturedStdout();
    for (const char* option : {"--headless", "--frames", "--screenshot", "--width", "--height", "--input", "--data", "--stats", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
}

TEST(RunnerTest, StatsArePrintedAtExit) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunArgs({"cheesepot", "--headless", "--frames", "30", "--width", "90", "--height", "160", "--stats"}, {}), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(": frames 30, "), std::string::npos) << err;
    EXPECT_NE(err.find(" fps, work p50 "), std::string::npos) << err;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunArgs({"cheesepot", "--headless", "--frames", "3", "--width", "90", "--height", "160"}, {}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("fps"), std::string::npos) << "only when asked for";
}

TEST(RunnerTest, AnUnmetExpectationEndsTheRunWithCodeThreeNamingItsLine) {
    engine::test::ScratchFolder folder;
    auto setup = [](Engine& engine) {
        engine.RegisterScene("Title", [](Scene&) {});
        engine.LoadScene("Title");
    };
    // Plays the text as an input script and returns the exit code with the captured stderr. Each
    // call overwrites s.txt, and the messages count its lines from 1.
    auto run = [&](const char* text) {
        const std::string script = folder.Write("s.txt", text).string();
        ::testing::internal::CaptureStderr();
        const int code = RunArgs({"cheesepot", "--headless", "--width", "90", "--height", "160", "--input", script,
                                  "--screenshot", (folder / "end.png").string()},
                                 setup);
        return std::pair(code, ::testing::internal::GetCapturedStderr());
    };
    auto [met, metErr] = run("0.1 expect scene Title\n0.2 quit\n");
    EXPECT_EQ(met, 0) << metErr;
    EXPECT_TRUE(std::filesystem::exists(folder / "end.png"));
    // Removed so that the check after the second run cannot find the picture left by this one.
    std::filesystem::remove(folder / "end.png");

    // The expectation at 0.3 fails because setup loads Title and nothing loads Game. The run stops
    // there with 3, before the shot at 0.5 and the closing screenshot.
    auto [unmet, unmetErr] = run("0.1 expect scene Title\n0.3 expect scene Game\n0.5 shot never.png\n");
    EXPECT_EQ(unmet, 3);
    EXPECT_NE(unmetErr.find("s.txt:2: expected scene Game, found Title\n"), std::string::npos) << unmetErr;
    EXPECT_FALSE(std::filesystem::exists(folder / "end.png")) << "the run ends at the unmet expectation";

    auto [unknown, unknownErr] = run("0.1 expect stage 3\n");
    EXPECT_EQ(unknown, 2) << "a kind the program does not check is a bad line";
    EXPECT_NE(unknownErr.find("s.txt:1: unknown expectation \"stage\" (scene)"), std::string::npos) << unknownErr;
}

}  // namespace
