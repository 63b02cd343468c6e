#pragma once
// Runs a program of the build as a player or a script would, and reads back what it printed.
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

struct Outcome {
    int code = -1;  // the exit code; -1 when the program did not exit normally
    std::string out, err;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A user id that owns none of the test's files: a program run under it finds root-owned folders
// read-only even when the tests run as root.
inline constexpr uid_t STRANGER = 65534;

// Runs `program` with the arguments; stdout and stderr go to files in `scratch`. `environment`
// sets variables (a value of none removes one) over this process's environment. As a stranger,
// when the tests run as root, it runs under STRANGER's ids.
inline Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& scratch,
                          const std::map<std::string, std::optional<std::string>>& environment = {},
                          bool asStranger = false) {
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!environment.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        if (value) envText.push_back(name + "=" + *value);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const bool dropIds = asStranger && getuid() == 0;
    Outcome outcome;
    const pid_t child = fork();
    if (child < 0) return outcome;
    if (child == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, STDOUT_FILENO) < 0 || dup2(e, STDERR_FILENO) < 0) _exit(126);
        if (dropIds && (setgroups(0, nullptr) != 0 || setgid(STRANGER) != 0 || setuid(STRANGER) != 0)) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
    outcome.out = ReadWholeFile(out);
    outcome.err = ReadWholeFile(err);
    return outcome;
}

}  // namespace test_support
