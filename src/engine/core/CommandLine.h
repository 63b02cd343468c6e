#pragma once
// A program's command line, read with CLI11. Options bind to the program's variables; numbers
// are read strictly (engine/core/Text.h: no hex, blanks or fractions where a whole number is
// meant) and their range checked. --help (-h) lists every option, --version prints the version.
// Parse tells whether the program goes on: an exit code when it is to stop, 0 after --help or
// --version, 2 after a bad argument, reported on stderr in one line, "PROGRAM: why (see
// PROGRAM --help)". Given twice, an option keeps its last value.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace engine {

class CommandLine {
public:
    // Reads one value: the empty string when it is taken, otherwise why it is refused.
    using Reader = std::function<std::string(const std::string& value)>;

    CommandLine(std::string program, std::string description, const std::string& version = {});

    CLI::App& App() { return m_app; }
    const std::string& Program() const { return m_program; }

    // An option with a value, read by `read` after the whole line is parsed.
    CLI::Option* AddValue(const std::string& name, const std::string& help, Reader read);
    // An option that may be given again and again, each value read in turn.
    CLI::Option* AddEach(const std::string& name, const std::string& help, Reader read);
    CLI::Option* AddFlag(const std::string& name, bool& into, const std::string& help);
    // Text as given; with nonEmpty an empty value is refused as "NAME needs a VALUE".
    CLI::Option* AddText(const std::string& name, std::string& into, const std::string& help, bool nonEmpty = false);
    // Numbers, strictly: "NAME needs a whole number from 1 to 16384, not '0'" otherwise.
    // A whole number (sign allowed) from lo to hi.
    CLI::Option* AddInt(const std::string& name, int& into, int lo, int hi, const std::string& help);
    CLI::Option* AddInt(const std::string& name, std::optional<int>& into, int lo, int hi, const std::string& help);
    // Digits only, from lo to hi.
    CLI::Option* AddCount(const std::string& name, int& into, int lo, int hi, const std::string& help);
    CLI::Option* AddUnsigned(const std::string& name, uint64_t& into, const std::string& help);
    // A finite decimal number above 0 and at most max.
    CLI::Option* AddPositive(const std::string& name, double& into, double max, const std::string& help);

    std::optional<int> Parse(int argc, char** argv);
    std::optional<int> Parse(std::vector<std::string> args);  // without the program's name
    // Reports a bad argument found after parsing the same way; returns 2.
    int Fail(const std::string& why) const;

private:
    CLI::Option* AddWhole(const std::string& name, int lo, int hi, const std::string& help,
                          const std::function<void(int)>& take);
    std::optional<int> Finish(const std::function<void()>& parse);

    std::string m_program;
    CLI::App m_app;
};

}  // namespace engine
