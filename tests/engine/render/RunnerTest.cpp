/*
 * Checks how command line arguments are parsed and what a whole run returns and prints.
 * ParseRunOptions is called directly for the parsing rules, while RunArgs goes through a complete
 * run and gives its exit code, with stderr captured around it where the output matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Window.h"
#include "support/RunArgs.h"

using namespace engine;
using test_support::RunArgs;

namespace {
TEST(RunnerTest, ArgumentsAreCheckedStrictly) {
    struct Case {
        std::vector<std::string> args;
        // The refused rows show the rules: a frame count must be a whole number, a width must be
        // above zero, and an option that takes a value needs one that is present and not empty.
        bool ok;
    } cases[] = {
        {{"cheesepot", "--headless", "--frames", "3", "--width", "90", "--height", "160"}, true},
        {{"cheesepot", "--frames", "3.0"}, false},
        {{"cheesepot", "--frames"}, false},
        {{"cheesepot", "--width", "0"}, false},
        {{"cheesepot", "--level", "2"}, true},
        {{"cheesepot", "--input", "s.txt", "--data", "profile"}, true},
        {{"cheesepot", "--input"}, false},
        {{"cheesepot", "--data", ""}, false},
        {{"cheesepot", "--headless", "--stats"}, true},
    };
    for (auto& c : cases) {
        std::vector<char*> argv;
        // The pointers lead into the strings of c.args, which must stay alive and unchanged while
        // argv is in use.
        for (auto& a : c.args) argv.push_back(a.data());
        auto parsed = ParseRunOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(parsed.Ok(), c.ok) << c.args.back();
    }
    std::vector<std::string> args{"cheesepot", "--level", "2", "--headless"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    auto parsed = ParseRunOptions(4, argv.data());
    ASSERT_TRUE(parsed.Ok());
    // --headless is recognised even though it follows arguments the parser does not know.
    EXPECT_TRUE(parsed->headless);
    EXPECT_EQ(parsed->rest, (std::vector<std::string>{"--level", "2"})) << "unknown arguments are left for the game";
    // Arguments that do not parse end the run with exit code 2; a good run returns 0.
    EXPECT_EQ(RunArgs({"cheesepot", "--frames", "x"}, {}), 2);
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

}  // namespace
