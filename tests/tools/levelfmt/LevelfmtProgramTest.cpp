// Runs cheesepot-levelfmt on the kinds of path a careless command line hands it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/Scratch.h"

namespace {
namespace fs = std::filesystem;

// The extra spaces guarantee that formatting changes the text, so an untouched file is told apart
// from a formatted one.
const std::string LOOSE = "{ \"levelNumber\" : 1 }";

class LevelfmtProgramTest : public ::testing::Test {
protected:
    // The program's stdout.txt and stderr.txt land in the same scratch folder as the test's files,
    // and the next call overwrites them.
    test_support::Outcome Format(const fs::path& file) {
        return test_support::RunProgram(CHEESEPOT_LEVELFMT_PROGRAM, {file.string()}, m_scratch.Path());
    }
    engine::test::ScratchFolder m_scratch;
};

TEST_F(LevelfmtProgramTest, ALinkIsFollowedAndItsTargetFormatted) {
    const fs::path target = m_scratch.Write("levels/LevelsData.json", LOOSE);
    const fs::path link = m_scratch / "link.json";
    fs::create_symlink(target, link);
    auto run = Format(link);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    const std::string formatted = test_support::ReadWholeFile(target);
    EXPECT_NE(formatted, LOOSE);
    // rfind from position 0 can match only at the very start, so this is a prefix check.
    EXPECT_EQ(formatted.rfind("{\"levelNumber\":1,", 0), 0u) << formatted;
}

TEST_F(LevelfmtProgramTest, WhatIsNotARegularFileIsRefusedWithoutOpeningIt) {
    // Opening a fifo for reading normally blocks until a writer appears. None does here, and
    // RunProgram waits without a time limit, so a program that opened it would hang the test.
    const fs::path fifo = m_scratch / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = m_scratch / "folder";
    fs::create_directories(folder);
    for (const fs::path& path : {fifo, folder}) {
        auto run = Format(path);
        EXPECT_EQ(run.code, 1) << path;
        EXPECT_NE(run.err.find("is not a regular file"), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    auto missing = Format(m_scratch / "missing.json");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("missing.json"), std::string::npos) << missing.err;
}

}  // namespace
