// Headless speed: every stage that has a recorded solution (tests/scenes/solutions/*.json) played from its recorded swipes to its result, without drawing, in
// simulated seconds per wall second. The reference is real time (1 s per second); the aim is at
// least 50 times real time. A missing or unreadable solution file is an error: nothing is timed.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "scenes/StageRunner.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace {
constexpr int ROUNDS = 3;

constexpr const char* SOLUTIONS_FOLDER = "tests/scenes/solutions";

// Returns the .json files directly inside the solutions folder. If the folder can't be opened, the
// error code overload yields an empty range instead of throwing, and main reports the empty list.
std::vector<fs::path> SolutionFiles(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code error;
    for (auto& entry : fs::directory_iterator(root / SOLUTIONS_FOLDER, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the order of play and of the printed lines the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Appends the file's solutions to out and stops at the first bad one. Entries added before the
// failure stay in out, so a caller must give up on false, as main does.
bool ReadSolutions(const fs::path& file, std::vector<cheesepot::StageRunOptions>& out) {
    std::ifstream in(file);
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches together with an empty list.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!in || json.is_discarded() || !json.is_array() || json.empty()) {
        std::fprintf(stderr, "stage_speed: %s is not a list of solutions\n", file.c_str());
        return false;
    }
    for (auto& item : json) {
        // The order of these tests matters: indexing a value that isn't an object throws, and
        // indexing a missing key on this non-const object would insert a null.
        if (!item.is_object() || !item.contains("stage") || !item["stage"].is_number_integer() || !item.contains("swipes") ||
            !item["swipes"].is_array()) {
            std::fprintf(stderr, "stage_speed: %s holds a solution without \"stage\" and \"swipes\"\n", file.c_str());
            return false;
        }
        cheesepot::StageRunOptions options;
        options.globalStage = item["stage"].get<int>();
        // A solution that gives no "seconds" gets a limit of 60.
        options.seconds = item.value("seconds", 60.0);
        for (auto& s : item["swipes"]) {
            // A swipe that isn't a string becomes an error result too, so both kinds of bad swipe
            // leave through the one message below.
            auto swipe = s.is_string() ? cheesepot::ParseSwipe(s.get<std::string>()) : engine::Result<cheesepot::ScriptedSwipe>(engine::Error{"not text"});
            if (!swipe) {
                std::fprintf(stderr, "stage_speed: %s, stage %d: bad swipe: %s\n", file.c_str(), options.globalStage,
                             swipe.ErrorText().c_str());
                return false;
            }
            options.swipes.push_back(*swipe);
        }
        out.push_back(std::move(options));
    }
    return true;
}
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    const fs::path root = fs::path(CHEESEPOT_SOURCE_DIR);
    const auto files = SolutionFiles(root);
    if (files.empty()) {
        std::fprintf(stderr, "stage_speed: no solution files in %s/%s\n", root.c_str(), SOLUTIONS_FOLDER);
        return 1;
    }
    std::vector<cheesepot::StageRunOptions> solutions;
    // All files are read before the first stage is played, so one bad file ends the program with
    // nothing timed.
    for (const auto& file : files)
        if (!ReadSolutions(file, solutions)) return 1;

    const bench_support::ScratchFolder data;
    if (!data.Ok()) return 1;
    engine::Paths::SetAssetPath(root / "assets");
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Settings::UseFile(data / "settings.json");

    // Each round plays every stage once; the best round counts.
    double bestRatio = 0;
    int cleared = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        double sim = 0, wallMs = 0;
        // Reset each round; otherwise the final count would be the sum over three rounds instead
        // of the last round's.
        cleared = 0;
        for (const auto& options : solutions) {
            auto result = cheesepot::RunStage(options);
            sim += result.simSeconds;
            // Adds up the time the runner reports for each play, so the printing in this loop
            // isn't counted.
            wallMs += result.wallMs;
            if (result.result == "CLEARED") ++cleared;
            if (round == 0)
                std::printf("stage %2d: %s, %d kcal, %d stars, %.1f simulated s in %.1f wall ms\n", result.stage,
                            result.result.c_str(), result.score, result.stars, result.simSeconds, result.wallMs);
        }
        // Divides the round's totals instead of averaging stage ratios, so longer plays weigh
        // more. Plays of 30 s in 500 ms and 60 s in 1000 ms give 90 / 1.5 = 60 times real time.
        bestRatio = std::max(bestRatio, sim / (wallMs / 1000.0));
    }
    std::printf("%zu recorded solutions from %zu files, %d cleared\n", solutions.size(), files.size(), cleared);
    // Real time is 1.0x by definition, so the speed and the ratio are the same number. The target
    // is only printed; the exit code doesn't depend on it.
    std::printf("BENCH stage_speed ours=%.1fx ref=1.0x ratio=%.1f (target >= 50)\n", bestRatio, bestRatio);
    return 0;
}
