// cheesepot-solve: searches for the best play of one stage and prints one JSON line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/StageSolver.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"

namespace {
constexpr const char* USAGE =
    "usage: cheesepot-solve --stage G [--levels FILE] [--budget SECONDS] [--threads N] [--seed N]";

int Fail(const std::string& why) {
    std::fprintf(stderr, "cheesepot-solve: %s (%s)\n", why.c_str(), USAGE);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::SolveOptions options;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool haveStage = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts(USAGE);
            return 0;
        }
        const char* value = i + 1 < argc ? argv[++i] : nullptr;
        if (!value) return Fail("missing value after " + arg);
        if (arg == "--stage") {
            auto stage = engine::ParseInt(value);
            if (!stage || *stage < 1) return Fail(std::string("bad stage \"") + value + "\"");
            options.globalStage = *stage;
            haveStage = true;
        } else if (arg == "--levels") {
            if (!std::filesystem::is_regular_file(value)) return Fail(std::string("no level file \"") + value + "\"");
            options.levelsFile = value;
        } else if (auto search = cheesepot::ReadSearchArgument(arg, value, options.budgetSeconds, options.threads,
                                                               options.seed);
                   search.taken) {
            if (!search.error.empty()) return Fail(search.error);
        } else {
            return Fail("unknown argument " + arg);
        }
    }
    if (!haveStage) return Fail("--stage is required");
    engine::Log::SetEcho(false, false);

    if (options.levelsFile) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, *options.levelsFile);
    auto text = engine::Resources::LoadText(cheesepot::LevelManager::LevelResourcePath);
    if (!text) return Fail("the level file cannot be read: " + text.ErrorText());
    auto stage = cheesepot::LevelFile::FindStage(*text, options.globalStage);
    if (!stage) return Fail("no stage record carries the number " + std::to_string(options.globalStage));
    engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, {});

    auto result = cheesepot::StageSolver(options, *stage).Solve();
    std::puts(result.ToJson().c_str());
    return 0;
}
