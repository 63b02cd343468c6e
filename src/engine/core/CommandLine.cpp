/*
 * Declares options on a CLI11 app so that values arrive as text and a Reader decides whether to
 * take them. The numeric adders give Strict a lambda that parses, checks and stores; Strict adds
 * the wording of the refusal, and AddValue turns a refusal into a CLI11 error. Parse runs CLI11
 * inside Finish, which maps its exceptions to exit codes. The options hold references to the
 * caller's variables, so these must still exist when Parse runs.
 */
#include "engine/core/CommandLine.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include "engine/core/Text.h"

namespace engine {

namespace {
std::string WholeRange(long long lo, long long hi) {
    // INT_MAX stands for no upper limit, so 1 to INT_MAX reads "a whole number from 1 up".
    if (hi == INT_MAX) return "a whole number from " + std::to_string(lo) + " up";
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}
}  // namespace

// m_app is built from m_program, not from the parameter, which has been moved from by then. This
// relies on m_program being declared before m_app.
CommandLine::CommandLine(std::string program, std::string description, const std::string& version)
    : m_program(std::move(program)), m_app(std::move(description), m_program) {
    m_app.set_help_flag("-h,--help", "prints this help and exits");
    if (!version.empty()) m_app.set_version_flag("--version", m_program + " " + version, "prints the version and exits");
    // CLI11 copies these defaults into an option when it is added, so this has to come before the
    // Add calls.
    m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option* CommandLine::AddValue(const std::string& name, const std::string& help, Reader read) {
    return m_app.add_option_function<std::string>(
        name,
        [read = std::move(read)](const std::string& value) {
            // ValidationError is a ParseError, so it leaves the parse and reaches the last handler
            // in Finish.
            if (std::string why = read(value); !why.empty()) throw CLI::ValidationError(why);
        },
        help);
}

CLI::Option* CommandLine::AddEach(const std::string& name, const std::string& help, Reader read) {
    // Without allow_extra_args(false) a vector option would also swallow the plain arguments after
    // its value. TakeAll overrides the keep-the-last default set in the constructor.
    return m_app
        .add_option_function<std::vector<std::string>>(
            name,
            [read = std::move(read)](const std::vector<std::string>& values) {
                // Values are read in the order given. The first refusal ends the loop, but the
                // values before it have already been taken.
                for (const std::string& value : values)
                    if (std::string why = read(value); !why.empty()) throw CLI::ValidationError(why);
            },
            help)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

CLI::Option* CommandLine::AddFlag(const std::string& name, bool& into, const std::string& help) {
    return m_app.add_flag(name, into, help);
}

CLI::Option* CommandLine::AddText(const std::string& name, std::string& into, const std::string& help,
                                  bool nonEmpty) {
    // The name is captured by copy because the lambda outlives this call.
    return AddValue(name, help, [&into, nonEmpty, name](const std::string& value) -> std::string {
               if (nonEmpty && value.empty()) return name + " needs a value";
               into = value;
               return {};
           })
        ->type_name("TEXT");
}

namespace {
// "NAME needs RULE, not 'VALUE'" unless read() takes the value.
template <typename Read>
CommandLine::Reader Strict(const std::string& name, const std::string& rule, Read read) {
    // read stores the value itself and only when it accepts it, so a refused value leaves the
    // caller's variable as it was.
    return [name, rule, read](const std::string& value) -> std::string {
        if (read(value)) return {};
        return name + " needs " + rule + ", not '" + value + "'";
    };
}
}  // namespace

CLI::Option* CommandLine::AddInt(const std::string& name, int& into, int lo, int hi, const std::string& help) {
    return AddWhole(name, lo, hi, help, [&into](int n) { into = n; });
}

CLI::Option* CommandLine::AddInt(const std::string& name, std::optional<int>& into, int lo, int hi,
                                 const std::string& help) {
    // The optional is assigned only when the option is given, so an empty one can tell the caller
    // that it was absent.
    return AddWhole(name, lo, hi, help, [&into](int n) { into = n; });
}

CLI::Option* CommandLine::AddWhole(const std::string& name, int lo, int hi, const std::string& help,
                                   const std::function<void(int)>& take) {
    return AddValue(name, help, Strict(name, WholeRange(lo, hi), [take, lo, hi](const std::string& value) {
                        auto n = ParseInt(value);
                        // With a range of 1 to 10, "11" parses but is refused with the same
                        // sentence as "x".
                        if (!n || *n < lo || *n > hi) return false;
                        take(*n);
                        return true;
                    }))
        ->type_name("N");
}

CLI::Option* CommandLine::AddCount(const std::string& name, int& into, int lo, int hi, const std::string& help) {
    return AddValue(name, help,
                    Strict(name, WholeRange(lo, hi) + " (digits only)", [&into, lo, hi](const std::string& value) {
                        auto n = ParseUnsigned(value);
                        // Both limits must be 0 or more: a negative lo would turn into a huge
                        // unsigned number and refuse everything. As hi is an int, an accepted
                        // value fits the cast below.
                        if (!n || *n < static_cast<uint64_t>(lo) || *n > static_cast<uint64_t>(hi)) return false;
                        into = static_cast<int>(*n);
                        return true;
                    }))
        ->type_name("N");
}

CLI::Option* CommandLine::AddUnsigned(const std::string& name, uint64_t& into, const std::string& help) {
    return AddValue(name, help, Strict(name, "a whole number of at most 64 bits (digits only)", [&into](const std::string& value) {
                        auto n = ParseUnsigned(value);
                        if (n) into = *n;
                        return n.has_value();
                    }))
        ->type_name("N");
}

CLI::Option* CommandLine::AddPositive(const std::string& name, double& into, double max, const std::string& help) {
    return AddValue(name, help, Strict(name, Format("a decimal number above 0 and at most {0}", max), [&into, max](const std::string& value) {
                        auto n = ParseNumber(value);
                        // Written as !(*n > 0) so that NaN, for which every comparison is false,
                        // would be refused too.
                        if (!n || !(*n > 0) || *n > max) return false;
                        into = *n;
                        return true;
                    }))
        ->type_name("S");
}

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(std::move(args));
}

std::optional<int> CommandLine::Parse(std::vector<std::string> args) {
    // CLI11 takes the arguments last to first.
    std::reverse(args.begin(), args.end());
    return Finish([&] { m_app.parse(args); });
}

// CLI11 reports help and version requests as exceptions too. Their types derive from ParseError,
// so their handlers have to stand before the general one or they would end as bad arguments with
// code 2.
std::optional<int> CommandLine::Finish(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const CLI::CallForHelp&) {
        std::cout << m_app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::cout << m_app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        return Fail(error.what());
    }
    return std::nullopt;
}

int CommandLine::Fail(const std::string& why) const {
    std::cerr << m_program << ": " << why << " (see " << m_program << " --help)\n";
    return 2;
}

}  // namespace engine
