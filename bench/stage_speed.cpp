// Headless speed: a starter stage played from its recorded swipes to its result, without
// drawing, in simulated seconds per wall second. The reference is real time (1 s per second);
// the aim is at least 50 times real time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "scenes/StageRunner.h"

namespace fs = std::filesystem;

int main() {
    engine::Log::SetEcho(false);
    const fs::path root = fs::path(__FILE__).parent_path().parent_path();
    fs::path data = fs::temp_directory_path() / "cheesepot-bench-stage-speed";
    fs::create_directories(data);
    engine::Paths::SetAssetPath(root / "assets");
    engine::Paths::SetPersistentDataPath(data);
    engine::Settings::UseFile(data / "settings.json");

    // The first recorded solution of the starter stages, or a plain cut through stage 1.
    cheesepot::StageRunOptions options;
    options.globalStage = 1;
    std::ifstream in(root / "tests" / "scenes" / "solutions" / "level0.json");
    if (in) {
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_array() && !json.empty()) {
            options.globalStage = json[0].at("stage").get<int>();
            for (auto& s : json[0].at("swipes"))
                if (auto swipe = cheesepot::ParseSwipe(s.get<std::string>())) options.swipes.push_back(*swipe);
        }
    }
    if (options.swipes.empty()) options.swipes.push_back({{-2.5f, 2.0f}, {2.5f, 2.1f}, 1.0});

    double bestRatio = 0;
    cheesepot::StageRunResult last;
    for (int run = 0; run < 5; ++run) {
        last = cheesepot::RunStage(options);
        double ratio = last.simSeconds / (last.wallMs / 1000.0);
        if (ratio > bestRatio) bestRatio = ratio;
    }
    std::printf("stage %d: %s, %d kcal, %.1f simulated s in %.1f wall ms (%lld frames)\n", last.stage,
                last.result.c_str(), last.score, last.simSeconds, last.wallMs, last.frames);
    std::printf("BENCH stage_speed ours=%.1fx ref=1.0x ratio=%.1f (target >= 50)\n", bestRatio, bestRatio);
    fs::remove_all(data);
    return 0;
}
