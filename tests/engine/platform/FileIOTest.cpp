/*
 * Runs the file functions against real files in a scratch folder and checks both the returned
 * result and what is left on disk. Reads are bounded and accept regular files only, locked updates
 * pass the old text through a callback, and atomic writes either replace the whole file or leave
 * it as it was. Tests that need several writers or a process-wide limit fork children, which leave
 * through _exit and report by exit status or pipe. Listing the folder afterwards shows that no
 * helper file stays behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/Resources.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using test::ScratchFolder;
using ::testing::HasSubstr;

TEST(ReadTextFileTest, ReadsEveryByte) {
    ScratchFolder scratch;
    // The length is given because the text has a zero byte in it, where a plain C string would
    // end: 9 bytes of UTF-8, then \0, \xff, \r, \n and the 3 of "end" make 16.
    const std::string bytes("チーズ\0\xff\r\nend", 16);
    auto text = ReadTextFile(scratch.Write("a.txt", bytes));
    ASSERT_TRUE(text.Ok()) << text.ErrorText();
    EXPECT_EQ(*text, bytes);
    auto binary = ReadBinaryFile(scratch / "a.txt");
    ASSERT_TRUE(binary.Ok());
    EXPECT_EQ(std::string(binary->begin(), binary->end()), bytes);
}

TEST(ReadTextFileTest, FailureNamesFileAndReason) {
    ScratchFolder scratch;
    fs::create_directories(scratch / "folder");
    const std::pair<fs::path, const char*> cases[] = {
        {scratch / "missing.txt", "No such file or directory"},
        {scratch / "folder", "Is a directory"},
    };
    for (const auto& [file, reason] : cases) {
        auto text = ReadTextFile(file);
        ASSERT_FALSE(text.Ok());
        EXPECT_THAT(text.ErrorText(), HasSubstr(file.string()));
        EXPECT_THAT(text.ErrorText(), HasSubstr(reason));
    }
}

// Only regular files of bounded size are read whole: a FIFO without a writer is refused at once
// instead of waiting, a device that never ends instead of filling the memory.
TEST(ReadTextFileTest, RefusesWhatIsNotABoundedRegularFile) {
    ScratchFolder scratch;
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    scratch.Write("big.txt", std::string(101, 'x'));
    // The link has a harmless name and leads to a device, so the kind of file has to be judged at
    // the link's target.
    fs::create_symlink("/dev/zero", scratch / "zero.json");
    const std::tuple<fs::path, size_t, const char*> cases[] = {
        {scratch / "fifo", MAX_TEXT_FILE_BYTES, "not a regular file"},
        {scratch / "zero.json", MAX_TEXT_FILE_BYTES, "not a regular file"},
        {scratch / "big.txt", 100, "larger than 100 bytes"},
    };
    for (const auto& [file, bound, reason] : cases) {
        SCOPED_TRACE(file.string());
        auto text = ReadTextFile(file, bound);
        ASSERT_FALSE(text.Ok());
        EXPECT_THAT(text.ErrorText(), HasSubstr(file.string()));
        EXPECT_THAT(text.ErrorText(), HasSubstr(reason));
        EXPECT_FALSE(ReadBinaryFile(file, bound).Ok());
    }
    // The bound itself is allowed: 101 bytes pass with a bound of 101 and were refused with 100.
    EXPECT_EQ(ReadTextFile(scratch / "big.txt", 101).ValueOr(""), std::string(101, 'x'));
}

// Writers that update one file at the same time wait for each other: every change survives.
TEST(UpdateFileLockedTest, ConcurrentWritersLoseNoUpdate) {
    ScratchFolder scratch;
    const fs::path file = scratch.Write("levels.json", "");
    // 4 writers with 15 rounds each add 60 semicolons, and the count at the end must find them
    // all.
    constexpr int WRITERS = 4, ROUNDS = 15;
    std::vector<pid_t> children;
    for (int w = 0; w < WRITERS; ++w) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Serves as the exit status, where 0 means that each update succeeded; at most 15 fits
            // the 8 bits a parent gets to see. Leaving by _exit also skips the destructors, so a
            // child does not remove the scratch folder the others still use.
            int failures = 0;
            for (int r = 0; r < ROUNDS; ++r)
                failures += !UpdateFileLocked(file, [&](const std::optional<std::string>& text) -> Result<std::string> {
                    // Read, change and write have to be one locked step. If two writers read the
                    // same old text, the later write would drop the other's entry.
                    return text.value_or("") + std::to_string(w) + ";";
                }).Ok();
            ::_exit(failures);
        }
        children.push_back(child);
    }
    // Waits for every child before the file is read, so the count is final.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = ReadTextFile(file).ValueOr("");
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), WRITERS * ROUNDS) << text;
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"levels.json"});
}

// A link's target is updated and the link stays; what is not a regular file is left alone; a
// refused change writes nothing.
TEST(UpdateFileLockedTest, FollowsLinksAndRefusesSpecialFiles) {
    ScratchFolder scratch;
    const fs::path target = scratch.Write("data/levels.json", "old");
    // A relative target counts from the folder of the link and not from the working directory.
    // With link2.json the update has two links to follow.
    fs::create_symlink("data/levels.json", scratch / "link.json");
    fs::create_symlink("link.json", scratch / "link2.json");
    auto append = [](const std::optional<std::string>& text) -> Result<std::string> { return text.value_or("") + "+"; };
    ASSERT_TRUE(UpdateFileLocked(scratch / "link2.json", append).Ok());
    // Replacing the file at the given path would turn the link into a regular file; the write has
    // to go to the end of the chain.
    EXPECT_TRUE(fs::is_symlink(scratch / "link2.json"));
    EXPECT_TRUE(fs::is_symlink(scratch / "link.json"));
    EXPECT_EQ(ReadTextFile(target).ValueOr(""), "old+");
    EXPECT_EQ(LinkTarget(scratch / "link2.json"), target.lexically_normal());

    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    auto fifo = UpdateFileLocked(scratch / "fifo", append);
    ASSERT_FALSE(fifo.Ok());
    EXPECT_THAT(fifo.ErrorText(), HasSubstr("is not a regular file"));
    // The refusal must come before anything is written, or the FIFO would have been replaced by a
    // file.
    EXPECT_TRUE(fs::is_fifo(scratch / "fifo"));

    // The callback can call the update off by returning an Error, which becomes the result.
    auto refused = UpdateFileLocked(target, [](const std::optional<std::string>&) -> Result<std::string> {
        return Error{"no"};
    });
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(ReadTextFile(target).ValueOr(""), "old+");
    // A file that does not exist yet is no failure: its missing text counts as "" in `append`, and
    // the file is created with "+".
    ASSERT_TRUE(UpdateFileLocked(scratch / "new.json", append).Ok());
    EXPECT_EQ(ReadTextFile(scratch / "new.json").ValueOr(""), "+");
}

// Also when the writes do not wait for the disk (a scratch folder's).
TEST(WriteFileAtomicallyTest, CreatesAndReplacesLeavingNothingElse) {
    for (bool wait : {true, false}) {
        SetWritesWaitForDisk(wait);
        ScratchFolder scratch;
        const fs::path file = scratch / "data.json";
        ASSERT_TRUE(WriteFileAtomically(file, "first").Ok());
        EXPECT_EQ(ReadTextFile(file).Value(), "first");
        ::chmod(file.c_str(), 0640);
        ASSERT_TRUE(WriteFileAtomically(file, std::string(100000, 'x')).Ok());
        EXPECT_EQ(ReadTextFile(file).Value(), std::string(100000, 'x'));
        // 0640 was set on the first version, so this shows that the replacement takes over the
        // permissions of the old file instead of getting default ones.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(scratch.Names(), std::vector<std::string>{"data.json"});
    }
}

TEST(WriteFileAtomicallyTest, FailureNamesFileAndLeavesOldStateAlone) {
    ScratchFolder scratch;
    scratch.Write("taken/inside.txt", "kept");
    // The first target fails for want of a parent folder, which is not created on the way; the
    // second is a folder and must not be replaced.
    const std::pair<fs::path, const char*> cases[] = {
        {scratch / "no-such-folder" / "a.txt", "No such file or directory"},
        {scratch / "taken", "Is a directory"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.string());
        auto written = WriteFileAtomically(file, "new");
        ASSERT_FALSE(written.Ok());
        EXPECT_THAT(written.ErrorText(), HasSubstr(file.string()));
        EXPECT_THAT(written.ErrorText(), HasSubstr(reason));
    }
    EXPECT_EQ(ReadTextFile(scratch / "taken" / "inside.txt").Value(), "kept");
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"taken"});
}

// A write that fails half-way (here: the file size limit) keeps the old content.
TEST(WriteFileAtomicallyTest, FailedWriteKeepsOldContent) {
    ScratchFolder scratch;
    const fs::path file = scratch.Write("store.json", "old content");
    // Carries the error text from the child to this process, as the exit status has room for a
    // number only.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // The size limit holds for the whole process, which is why the write runs in a child.
        // SIGXFSZ would kill it by default; with the signal ignored, the write fails with an error
        // that can be reported.
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered: 64 bytes let the write of 4096 begin but not finish.
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = WriteFileAtomically(file, std::string(4096, 'n'));
        // An unexpected success sends an empty message, which then fails both text checks in the
        // parent.
        std::string text = written.Ok() ? "" : written.ErrorText();
        [[maybe_unused]] auto n = ::write(report[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string message;
    char buffer[512];
    // Reads until the pipe ends, which needs every writing end closed: the parent has closed its
    // own above, and the child's goes when it exits.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_THAT(message, HasSubstr(file.string()));
    EXPECT_THAT(message, HasSubstr("File too large"));
    EXPECT_EQ(ReadTextFile(file).Value(), "old content");
    // The half-written new content must be gone too, not just kept out of store.json.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"store.json"});
}

}  // namespace
}  // namespace engine
