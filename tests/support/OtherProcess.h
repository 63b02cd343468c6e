#pragma once
// Runs one test of this test binary again in a fresh process and reads back the text it wrote:
// the child sees the environment variable `resultVariable` naming the file to write to.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace test_support {

// The file the child should write its result to, or none in the parent.
inline std::optional<std::string> ChildResultFile(const char* resultVariable) {
    if (const char* out = std::getenv(resultVariable)) return std::string(out);
    return std::nullopt;
}

// Starts /proc/self/exe with --gtest_filter=<testName>; the text the child wrote, or none when it
// failed.
inline std::optional<std::string> RunInOtherProcess(const std::string& testName, const char* resultVariable) {
    std::string file = ::testing::TempDir() + "other_process_" + std::to_string(getpid());
    std::string env = std::string(resultVariable) + "=" + file;
    std::string filter = "--gtest_filter=" + testName;
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, filter.data(), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int spawned = posix_spawn(&child, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    return text.str();
}

}  // namespace test_support
