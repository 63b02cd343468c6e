// cheesepot-solve: searches for the best play of one stage and prints one JSON line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>
#include <string>
#include <thread>

#include "app/SolutionPolisher.h"
#include "app/StageReport.h"
#include "app/StageSolver.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageSolutions.h"

namespace {
constexpr const char* USAGE =
    "usage: cheesepot-solve --stage G [--levels FILE] [--budget SECONDS] [--threads N] [--seed N] "
    "[--polish \"X1,Y1,X2,Y2@T ...\"|recorded [--rounds N]]";

// The solution to polish: swipes separated by blanks, or the stage's recorded one.
engine::Result<std::vector<cheesepot::ScriptedSwipe>> ReadPolishStart(const std::string& text, int stage) {
    std::vector<cheesepot::ScriptedSwipe> swipes;
    if (text == "recorded") {
        auto solutions = cheesepot::LoadRecordedSolutions();
        if (!solutions) return engine::Error{solutions.ErrorText()};
        auto found = solutions->find(stage);
        if (found == solutions->end()) return engine::Error{"no recorded solution of stage " + std::to_string(stage)};
        return found->second.swipes;
    }
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != ';') {
            word += text[i];
            continue;
        }
        if (word.empty()) continue;
        auto swipe = cheesepot::ParseSwipe(word);
        if (!swipe) return engine::Error{swipe.ErrorText()};
        if (!swipe->at) return engine::Error{"a swipe to polish needs its time: \"" + word + "\""};
        swipes.push_back(*swipe);
        word.clear();
    }
    if (swipes.empty()) return engine::Error{"no swipes to polish"};
    return swipes;
}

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
    std::optional<std::string> polish;
    int rounds = cheesepot::PolishOptions{}.rounds;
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
        } else if (arg == "--polish") {
            polish = value;
        } else if (arg == "--rounds") {
            auto count = engine::ParseUnsigned(value);
            if (!count || *count < 1 || *count > 1000) return Fail(std::string("bad round count \"") + value + "\"");
            rounds = static_cast<int>(*count);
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

    if (polish) {
        auto start = ReadPolishStart(*polish, options.globalStage);
        if (!start) return Fail(start.ErrorText());
        cheesepot::PolishOptions polishing;
        polishing.globalStage = options.globalStage;
        polishing.rounds = rounds;
        polishing.seed = options.seed;
        cheesepot::StagePlayers players(std::max(1, options.threads), options);
        auto polished = cheesepot::PolishSolution(players, *start, polishing);
        std::puts(polished.ToJson().c_str());
        return 0;
    }
    auto result = cheesepot::StageSolver(options, *stage).Solve();
    std::puts(result.ToJson().c_str());
    return 0;
}
