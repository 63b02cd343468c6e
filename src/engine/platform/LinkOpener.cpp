/*
 * Checks a link, records it, and starts the opener program with it as a child process. The record,
 * the launch switch and the list of running children share one state behind one mutex. Open reaps
 * finished children before starting another, so they don't pile up as zombies; WaitForOpeners
 * blocks until the rest have exited.
 */
#include "engine/platform/LinkOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

struct OpenerState {
    std::mutex mutex;
    std::string lastOpened;
    int openedCount = 0;
    bool launchEnabled = true;
    std::vector<pid_t> children;  // started openers not yet reaped
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Openers exit soon after handing the link over; collect the ones that have, without waiting.
void ReapFinished(std::vector<pid_t>& children) {
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while a child still runs, which keeps it listed. ECHILD means there is
        // nothing left to collect, so the entry goes too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

Status Launch(const std::string& url, std::vector<pid_t>& children) {
    std::string program = App::Environment(LinkOpener::ENV_OPENER).value_or(LinkOpener::DEFAULT_OPENER);
    // argv takes writable char pointers, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The program is looked up in PATH, and failure comes back as the return value, not through
    // errno.
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) return Error{"Couldn't start " + program + " to open " + url + ": " + std::generic_category().message(err)};
    children.push_back(pid);
    return Success();
}

}  // namespace

bool LinkOpener::IsOpenableLink(std::string_view url) {
    if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://")) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // The unsigned value matters: bytes of UTF-8 text are above 0x7f and pass, where a signed
        // char would make them negative and refuse them.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return url.find("://") + 3 < url.size();
}

Status LinkOpener::Open(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("Not opening \"" + std::string(url) + "\": only http and https links are opened");
        return Error{"not an http or https link: " + std::string(url)};
    }
    // Asked before locking, because LaunchEnabled takes the same non-recursive mutex and would
    // deadlock below.
    const bool launch = LaunchEnabled();
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lastOpened = std::string(url);
    ++s.openedCount;
    if (!launch) {
        Log::Info("Link not opened (browser launching is off): " + s.lastOpened);
        return Success();
    }
    ReapFinished(s.children);
    Status started = Launch(s.lastOpened, s.children);
    if (!started) Log::Error(started.ErrorText());
    return started;
}

std::string LinkOpener::LastOpened() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastOpened;
}

int LinkOpener::OpenedCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.openedCount;
}

void LinkOpener::ResetRecord() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lastOpened.clear();
    s.openedCount = 0;
}

void LinkOpener::WaitForOpeners() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The mutex is held throughout, so Open and the other calls that use the state block until the
    // last opener exits.
    for (pid_t pid : s.children) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    s.children.clear();
}

void LinkOpener::SetLaunchEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.launchEnabled = enabled;
}

bool LinkOpener::LaunchEnabled() {
    // The environment wins: SetLaunchEnabled(true) can't turn launching back on while this is set.
    if (App::Environment(ENV_NO_BROWSER) == "1") return false;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.launchEnabled;
}

}  // namespace engine
