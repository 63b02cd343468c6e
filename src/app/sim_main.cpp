// cheesepot-sim: plays one stage headless with scripted swipes and prints one JSON line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "engine/core/Text.h"
#include "scenes/StageRunner.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace {
constexpr const char* USAGE =
    "usage: cheesepot-sim --stage G [--levels FILE] [--swipe X1,Y1,X2,Y2[@T]]... [--seconds S] [--seed N] "
    "[--screenshot out.png] [--data DIR] [--retry]\n"
    "  plays as a first-time player (the opening and the tutorial popup, closed a second after it shows;\n"
    "  swipe times count from the end of both);\n"
    "  --retry plays as after a retry (neither)";

// Exit code 2 stands for refused arguments, including a stage that the level file does not have.
int Fail(const std::string& why) {
    std::fprintf(stderr, "cheesepot-sim: %s (%s)\n", why.c_str(), USAGE);
    return 2;
}

// No private data folder can be made: the run stops before anything is played.
int NoScratch(const std::string& folder, const std::string& why) {
    std::fprintf(stderr, "cheesepot-sim: no scratch folder in the temporary folder \"%s\": %s; set TMPDIR or pass --data DIR\n",
                 folder.c_str(), why.c_str());
    // Differs from the 2 of Fail, so a script can tell a machine problem from a bad command line.
    return 1;
}
}  // namespace

// Collects the options, checks that the stage exists, points the data path and settings at a
// folder, runs the stage once and prints the result. The order of the middle steps counts: the
// level file override comes before the stage check, and the data folder before the run.
int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::Consts::DeclareStoreTypes();
    cheesepot::StageRunOptions options;
    options.firstTime = true;
    bool haveStage = false;
    std::filesystem::path dataFolder;  // none: a private scratch folder, removed at the end
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // "--name value" or "--name=value".
        std::string inlineValue;
        // Kept apart from the text because "--data=" does carry a value, an empty one, and must
        // not take the next argument instead.
        bool hasInline = false;
        // Splits at the first equals sign only, so "--levels=a=b.txt" gives "--levels" and
        // "a=b.txt". Arguments without the leading dashes are left whole.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        // Call this at most once per option: for a separate value it moves i forward, and a second
        // call would swallow the next argument. It returns null when the command line ends first.
        auto value = [&]() -> const char* {
            if (hasInline) return inlineValue.c_str();
            return i + 1 < argc ? argv[++i] : nullptr;
        };
        if (arg == "--help" || arg == "-h") {
            std::puts(USAGE);
            return 0;
        }
        // These flags take no value, so "--retry=1" is not matched here and ends as an unknown
        // argument. If both flags are given, the last one wins.
        if ((arg == "--retry" || arg == "--first-time") && !hasInline) {
            options.firstTime = arg == "--first-time";
            continue;
        }
        static const std::set<std::string> KNOWN = {"--stage", "--levels", "--swipe", "--seconds", "--seed", "--screenshot",
                                                   "--data"};
        // Checked before a value is fetched, so a misspelt last argument is reported as unknown
        // and not as missing its value.
        if (!KNOWN.count(arg)) return Fail("unknown argument " + arg);
        const char* v = value();
        if (!v) return Fail("missing value after " + arg);
        if (arg == "--stage") {
            auto stage = engine::ParseInt(v);
            if (!stage || *stage < 1) return Fail(std::string("bad stage \"") + v + "\"");
            options.globalStage = *stage;
            haveStage = true;
        } else if (arg == "--levels") {
            if (!std::filesystem::is_regular_file(v)) return Fail(std::string("no level file \"") + v + "\"");
            options.levelsFile = v;
        } else if (arg == "--swipe") {
            auto swipe = cheesepot::ParseSwipe(v);
            if (!swipe) return Fail(swipe.ErrorText());
            // Swipes add up in the order given, while a repeated single option replaces its
            // earlier value.
            options.swipes.push_back(*swipe);
        } else if (arg == "--seconds") {
            auto seconds = engine::ParseNumber(v);
            // Written as !(x > 0) so that NaN is refused as well; a plain x <= 0 would let it
            // through.
            if (!seconds || !(*seconds > 0) || *seconds > 36000) return Fail(std::string("bad seconds \"") + v + "\"");
            options.seconds = *seconds;
        } else if (arg == "--seed") {
            auto seed = engine::ParseUnsigned(v);
            if (!seed) return Fail(std::string("bad seed \"") + v + "\"");
            options.seed = *seed;
        } else if (arg == "--screenshot") {
            options.screenshot = v;
        } else if (arg == "--data") {
            // An empty dataFolder later means "make a scratch folder", so an empty value is
            // refused here and not silently taken that way.
            if (*v == '\0') return Fail("--data needs a folder");
            dataFolder = v;
        } else {
            return Fail("unknown argument " + arg);
        }
    }
    if (!haveStage) return Fail("--stage is required");
    // Must come before StageExists, so that the stage is looked up in the given file. It stays in
    // force during the run.
    if (options.levelsFile) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, *options.levelsFile);
    if (!cheesepot::LevelManager::StageExists(options.globalStage))
        return Fail("no stage " + std::to_string(options.globalStage) + " in the level file");
    engine::Log::SetEcho(true, false);
    // Without --data a private data folder: runs never touch the player's progress, nor each other.
    std::string scratch;
    if (dataFolder.empty()) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        // The lookup fails when, for example, TMPDIR names something that is not a folder. The
        // variable may also be unset, and a std::string must not be built from a null pointer,
        // hence the "" fallback.
        if (ec) return NoScratch(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "", ec.message());
        scratch = (temp / "cheesepot-sim-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in the string, so parallel runs get
        // different folders.
        if (!mkdtemp(scratch.data())) return NoScratch(temp.string(), std::strerror(errno));
        // From here on a non-empty scratch marks a folder this run created. One passed with --data
        // leaves it empty and is kept at the end.
        dataFolder = scratch;
    }
    engine::Paths::SetPersistentDataPath(dataFolder);
    // Built from the path set on the line above, so the two calls cannot be swapped.
    engine::Settings::UseFile(engine::Paths::PersistentDataPath() / engine::Settings::FILE_NAME);
    auto result = cheesepot::RunStage(options);
    // Detaches the settings before their folder may be deleted.
    engine::Settings::UseFile({});
    if (!scratch.empty()) {
        std::error_code ignored;
        // The error code overload reports a failed cleanup without throwing, so the result is
        // still printed.
        std::filesystem::remove_all(scratch, ignored);
    }
    std::puts(result.ToJson().c_str());
    // A completed run exits with 0 whatever the stage's outcome was; callers have to read that
    // from the JSON.
    return 0;
}
