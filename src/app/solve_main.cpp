// cheesepot-solve: searches for the best play of one stage and prints one JSON line.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>
#include <string>

#include "app/SolutionPolisher.h"
#include "app/StageReport.h"
#include "app/SolverWorkers.h"
#include "app/StageSolver.h"
#include "engine/core/Cores.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageSolutions.h"

namespace {
// The solution to polish: swipes separated by blanks, or the stage's recorded one.
engine::Result<std::vector<cheesepot::ScriptedSwipe>> ReadPolishStart(const std::string& text, int stage) {
    std::vector<cheesepot::ScriptedSwipe> swipes;
    if (text == "recorded") {
        // The recorded swipes are copied out of the loaded table, which ends with this block.
        auto solutions = cheesepot::LoadRecordedSolutions();
        if (!solutions) return engine::Error{solutions.ErrorText()};
        auto found = solutions->find(stage);
        if (found == solutions->end()) return engine::Error{"no recorded solution of stage " + std::to_string(stage)};
        return found->second.swipes;
    }
    std::string word;
    // The index runs one step past the end, and that extra step acts as a separator that flushes
    // the last word. With "A;B", A is parsed at the semicolon (i = 1) and B at i = 3, where no
    // character is left.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != ';') {
            word += text[i];
            continue;
        }
        // Separators in a row, or at either end, leave an empty word, which is skipped rather than
        // reported as a bad swipe.
        if (word.empty()) continue;
        auto swipe = cheesepot::ParseSwipe(word);
        if (!swipe) return engine::Error{swipe.ErrorText()};
        // ParseSwipe accepts a swipe without a time, so that case has to be refused here.
        if (!swipe->at) return engine::Error{"a swipe to polish needs its time: \"" + word + "\""};
        swipes.push_back(*swipe);
        word.clear();
    }
    // Reached with an empty text or one made of separators only.
    if (swipes.empty()) return engine::Error{"no swipes to polish"};
    return swipes;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the options are parsed: a process started as a worker does its serving here and
    // ends with the given exit code.
    if (auto worker = cheesepot::ServeIfSolverWorker(argc, argv)) return *worker;
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::SolveOptions options;
    // The defaults are set before the options are declared, because the parser gets these
    // variables by reference and overwrites them only when asked to.
    options.threads = engine::UsableCores();
    // Being optional, it tells a missing --polish, which means a search, from any given value,
    // which means polishing.
    std::optional<std::string> polish;
    int rounds = cheesepot::PolishOptions{}.rounds;
    engine::CommandLine commandLine("cheesepot-solve", "Searches for the best play of one stage and prints one JSON line.",
                                    CHEESEPOT_VERSION);
    commandLine.AddInt("--stage", options.globalStage, 1, INT_MAX, "the global stage to solve")->type_name("G")->required();
    cheesepot::AddLevelsOption(commandLine, options.levelsFile);
    cheesepot::AddSearchOptions(commandLine, options.budgetSeconds, options.threads, options.seed);
    commandLine
        .AddValue("--polish",
                  "polishes a solution instead: swipes X1,Y1,X2,Y2@T separated by blanks, or \"recorded\" for the "
                  "stage's recorded one",
                  [&polish](const std::string& value) {
                      // Only stored here: "recorded" needs the stage number, which may follow
                      // later on the command line.
                      polish = value;
                      return std::string();
                  })
        ->type_name("SWIPES|recorded");
    commandLine.AddCount("--rounds", rounds, 1, 1000, "rounds of polishing");
    if (auto stop = commandLine.Parse(argc, argv)) return *stop;
    engine::Log::SetEcho(false, false);

    if (options.levelsFile) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, *options.levelsFile);
    auto text = engine::Resources::LoadText(cheesepot::LevelManager::LevelResourcePath);
    if (!text) return commandLine.Fail("the level file cannot be read: " + text.ErrorText());
    auto stage = cheesepot::LevelFile::FindStage(*text, options.globalStage);
    if (!stage) return commandLine.Fail("no stage record carries the number " + std::to_string(options.globalStage));
    // The replacement served only to read the text above. The path itself stays in
    // options.levelsFile, which goes on to the solver or the worker pool.
    engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, {});

    std::optional<std::vector<cheesepot::ScriptedSwipe>> polishStart;
    if (polish) {
        // Read before any worker pool is made, so a malformed solution ends the run as a usage
        // error.
        auto start = ReadPolishStart(*polish, options.globalStage);
        if (!start) return commandLine.Fail(start.ErrorText());
        polishStart = *start;
    }
    // The JSON text is complete before puts is called, so a runtime_error on the way leaves stdout
    // empty, and the caller sees the message on stderr and exit status 1.
    try {
        if (polishStart) {
            // Polishing is bounded by its rounds; the time budget is not copied into its options,
            // while the thread count sets the size of the pool.
            cheesepot::PolishOptions polishing;
            polishing.globalStage = options.globalStage;
            polishing.rounds = rounds;
            polishing.seed = options.seed;
            // The pool gets at least one player, even for a thread count of zero or less.
            cheesepot::SolverWorkerPool players(std::max(1, options.threads), options);
            std::puts(cheesepot::PolishSolution(players, *polishStart, polishing).ToJson().c_str());
        } else {
            std::puts(cheesepot::StageSolver(options, *stage).Solve().ToJson().c_str());
        }
    } catch (const std::runtime_error& failure) {
        // A worker that died or stuck: no answer rather than a wrong one.
        std::fprintf(stderr, "cheesepot-solve: %s\n", failure.what());
        return 1;
    }
    return 0;
}
