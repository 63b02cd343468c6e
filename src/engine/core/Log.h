#pragma once
// The engine's log: information, warning and error lines. Lines go to stderr and are kept in
// memory so tests (and the game's own checks) can read what was logged.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines kept in memory, oldest first (the most recent MAX_KEPT lines).
    static std::vector<LogLine> Lines();
    static bool Contains(std::string_view fragment);
    static bool Contains(LogLevel level, std::string_view fragment);
    static size_t Count(LogLevel level, std::string_view fragment);
    static void Clear();
    // Echo to stderr (on by default; tests and benchmarks may quiet it). Info lines can be
    // quieted on their own.
    static void SetEcho(bool echoAll, bool echoInfo = true);

    static constexpr size_t MAX_KEPT = 20000;
};

}  // namespace engine
