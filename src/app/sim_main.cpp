// cheesepot-sim: plays one stage headless with scripted swipes and prints one JSON line.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "app/StageSolver.h"
#include "scenes/StageRunner.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace {
// No private data folder can be made: the run stops before anything is played.
int NoScratch(const std::string& folder, const std::string& why) {
    // The message goes to stderr, so stdout stays free for the JSON line, and the returned 1
    // becomes the exit status of main.
    std::fprintf(stderr, "cheesepot-sim: no scratch folder in the temporary folder \"%s\": %s; set TMPDIR or pass --data DIR\n",
                 folder.c_str(), why.c_str());
    return 1;
}
}  // namespace

// The order of the steps matters: the options are read and checked first, then the level file is
// replaced, then the data folder and the settings file are set, and only then does RunStage play.
// Each failure before that returns early, so no half-prepared run is started.
int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::Consts::DeclareStoreTypes();
    cheesepot::StageRunOptions options;
    std::filesystem::path dataFolder;  // none: a private scratch folder, removed at the end
    engine::CommandLine commandLine("cheesepot-sim",
                                    "Plays one stage headless with scripted swipes and prints one JSON line. It plays as a "
                                    "first-time player (the opening and the tutorial popup, closed a second after it "
                                    "shows; swipe times count from the end of both).",
                                    CHEESEPOT_VERSION);
    commandLine.AddInt("--stage", options.globalStage, 1, INT_MAX, "the global stage to play")->type_name("G")->required();
    cheesepot::AddLevelsOption(commandLine, options.levelsFile);
    commandLine
        .AddEach("--swipe", "a cut from X1,Y1 to X2,Y2 in world units, at T seconds (again and again)",
                 [&](const std::string& value) -> std::string {
                     // The returned text is the parser's verdict: a message refuses the value, an
                     // empty string accepts it. Accepted swipes are appended, so they keep their
                     // order on the command line.
                     auto swipe = cheesepot::ParseSwipe(value);
                     if (!swipe) return swipe.ErrorText();
                     options.swipes.push_back(*swipe);
                     return {};
                 })
        ->type_name("X1,Y1,X2,Y2[@T]");
    commandLine.AddPositive("--seconds", options.seconds, 36000, "how long the stage plays");
    commandLine.AddUnsigned("--seed", options.seed, "the seed of the stage's random numbers");
    std::string screenshot;
    commandLine.AddText("--screenshot", screenshot, "writes the last frame as PNG", true)->type_name("FILE.png");
    std::string data;
    commandLine.AddText("--data", data, "the data folder (instead of a private one, removed at the end)", true)
        ->type_name("DIR");
    bool retry = false;
    bool firstTime = false;
    commandLine.AddFlag("--retry", retry, "plays as after a retry (no opening, no tutorial popup)");
    commandLine.AddFlag("--first-time", firstTime, "plays as a first-time player (the default)");
    if (auto stop = commandLine.Parse(argc, argv)) return *stop;
    if (retry && firstTime) return commandLine.Fail("--retry and --first-time contradict each other");
    // Only --retry changes anything here; --first-time spells out the default, and giving both was
    // refused above.
    options.firstTime = !retry;
    if (!screenshot.empty()) options.screenshot = screenshot;
    dataFolder = data;

    // Must come before WhyNoStage, so that the stage number is looked up in the given level file
    // and not in the built-in one.
    if (options.levelsFile) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, *options.levelsFile);
    if (auto why = cheesepot::LevelManager::WhyNoStage(options.globalStage)) return commandLine.Fail(*why);
    engine::Log::SetEcho(true, false);
    // Without --data a private data folder: runs never touch the player's progress, nor each other.
    std::string scratch;
    if (dataFolder.empty()) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        // getenv gives null for an unset variable, and a std::string must not be built from null,
        // hence the empty text instead.
        if (ec) return NoScratch(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "", ec.message());
        scratch = (temp / "cheesepot-sim-XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the folder, so it needs the writable
        // buffer of scratch. The length stays the same, and scratch then holds the real folder
        // name.
        if (!mkdtemp(scratch.data())) return NoScratch(temp.string(), std::generic_category().message(errno));
        dataFolder = scratch;
        engine::SetWritesWaitForDisk(false);  // the folder goes at the end
        options.clearedScreenshot = false;     // and nobody sees its screenshot
    }
    // Must precede the settings line, which builds its file name from this path.
    engine::Paths::SetPersistentDataPath(dataFolder);
    engine::Settings::UseFile(engine::Paths::PersistentDataPath() / engine::Settings::FILE_NAME);
    auto result = cheesepot::RunStage(options);
    // Takes the settings off their file before the folder holding it may be deleted.
    engine::Settings::UseFile({});
    // scratch is filled only when this run made the folder itself, so a folder given with --data
    // is never deleted. The error code overload keeps a failed removal from throwing and losing
    // the result.
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    std::puts(result.ToJson().c_str());
    return 0;
}
