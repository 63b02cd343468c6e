/*
 * Keeps log lines in one process-wide queue and echoes them to stderr as the echo flags allow.
 * Writers and readers take the same mutex, so calls from several threads run one after another.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    bool echo = true;
    bool echoInfo = true;
};
LogState& State() {
    // Built on first use, so logging also works while other static objects are being constructed.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.push_back({level, std::string(text)});
    if (s.lines.size() > MAX_KEPT) s.lines.pop_front();
    // Turning echo off silences every level, while echoInfo affects Info alone; the line is kept
    // in memory either way.
    if (s.echo && (level != LogLevel::Info || s.echoInfo)) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::Lines() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

bool Log::Contains(std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto& l : s.lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Takes no lock itself, because Count locks the mutex and it is not recursive.
bool Log::Contains(LogLevel level, std::string_view fragment) { return Count(level, fragment) > 0; }

size_t Log::Count(LogLevel level, std::string_view fragment) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    size_t n = 0;
    for (auto& l : s.lines)
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::SetEcho(bool echoAll, bool echoInfo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echoAll;
    s.echoInfo = echoInfo;
}

}  // namespace engine
