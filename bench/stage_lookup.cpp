// Stage lookup: GetStageData(50) on a 50-record level file (read the persistent copy, parse the
// entries in order into records) against parsing all 50 entries of the same text into JSON
// values with nlohmann::json, the least any lookup that reads the file must do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "support/Scratch.h"

namespace {

using namespace cheesepot;

// A stage of the size the game's stages have: a few of each kind of object.
LevelData MakeStage(int n) {
    LevelData d;
    d.levelNumber = n;
    // Spreads coordinates repeatably from -4.3 to about 4.35, so each run writes and parses the
    // same values. For n = 50 and k = 0, 1850 % 200 = 50, and 50 / 23 - 4.3 is about -2.13.
    auto f = [n](int k) { return static_cast<float>((n * 37 + k * 11) % 200) / 23.0f - 4.3f; };
    for (int i = 0; i < 2; ++i)
        d.listCheeseSourceData.push_back({"Cheese", {f(i), 3.1f + f(i + 1) / 10}, {1.2f, 0.8f}});
    for (int i = 0; i < 2; ++i) d.listPotTargetData.push_back({"Pot", {f(i + 2), -3.5f}, {1, 1}});
    for (int i = 0; i < 3; ++i)
        d.listObstacleData.push_back({"HotPlate",
                                      {f(i + 3), f(i + 4)},
                                      {0, 0, 0.38268343f, 0.92387953f},
                                      {1.5f, 0.3f},
                                      i % 2 ? RotateDirection::Left : RotateDirection::Right,
                                      45.5f});
    const char* ids[] = {"Carrot", "Tomato", "Cabbage", "Meat"};
    // Five ingredients share four ids, so the fifth wraps round to "Carrot" again.
    for (int i = 0; i < 5; ++i)
        d.listIngredientData.push_back({ids[i % 4], {f(i + 5), f(i + 6)}, {0, 0, f(i) / 10, 0.99f}, {0.9f, 0.9f}});
    d.listHandTutorialData.push_back({std::nullopt, {0.25f, 1.75f}, {0, 0, 0, 1}, {1, 1}, RotateDirection::Right, 0});
    d.scoreString = "10,20,50";
    // Multi-byte characters and a line break, which JSON can only hold as an escape, give the
    // string parsers more than plain ASCII to handle.
    d.openningText = "身につけたカロリーは\n裏切らない";
    d.tutorialText = "";
    return d;
}

template <class Fn>
double TimeUs(Fn fn) {
    auto t0 = std::chrono::steady_clock::now();
    // The callable destroys its locals before it returns, so freeing the parsed records or JSON
    // values is part of the measured time on both sides.
    fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    engine::Log::SetEcho(false);
    const bench_support::ScratchFolder scratch;
    if (!scratch.Ok()) return 1;
    // The paths must point into the scratch folder before the level file and its persistent copy
    // are written, since the lookup finds them through these settings.
    engine::Paths::SetAssetPath(scratch / "assets");
    engine::Paths::SetPersistentDataPath(scratch / "data");
    engine::Settings::UseFile(scratch / "data" / "settings.json");

    std::vector<LevelData> stages;
    for (int n = 1; n <= 50; ++n) stages.push_back(MakeStage(n));
    // Kept in memory as well as written to disk: the reference parses this same text and so pays
    // for no file access.
    const std::string text = LevelFile::WriteFile(stages);
    std::filesystem::create_directories(scratch / "assets" / "Levels");
    if (!engine::WriteFileAtomically(scratch / "assets" / "Levels" / "LevelsData.json", text).Ok()) return 1;
    if (!LevelManager::WritePersistentLevelCopy().Ok()) return 1;
    // Compares the whole record before timing, so a fast but wrong lookup fails here. Stage 50 is
    // the last entry, the longest way through a file that is read in order.
    if (LevelManager::GetStageData(50) != stages.back()) {
        std::printf("lookup returned the wrong record\n");
        return 1;
    }

    auto ours = [&] {
        auto stage = LevelManager::GetStageData(50);
        benchmark::DoNotOptimize(stage);
    };
    auto reference = [&] {
        std::vector<nlohmann::json> parsed;
        // Reserving up front keeps vector growth out of the reference's time.
        parsed.reserve(50);
        // The entries are views, so the text they come from has to outlive this loop.
        for (std::string_view entry : LevelFile::SplitEntries(text))
            parsed.push_back(nlohmann::json::parse(entry.begin(), entry.end()));
        benchmark::DoNotOptimize(parsed);
    };
    for (int i = 0; i < 50; ++i) ours(), reference();  // warm up

    // Interleaved so that both see the same machine state.
    std::vector<double> oursUs, refUs;
    for (int i = 0; i < 400; ++i) {
        oursUs.push_back(TimeUs(ours));
        refUs.push_back(TimeUs(reference));
    }
    std::sort(oursUs.begin(), oursUs.end());
    std::sort(refUs.begin(), refUs.end());
    // With 400 sorted samples this takes index 200, the upper of the two middle values, so a few
    // slow outliers don't move the result.
    const double o = oursUs[oursUs.size() / 2], r = refUs[refUs.size() / 2];

    // Takes the settings off the scratch file while the folder object is still alive.
    engine::Settings::UseFile({});

    std::printf("level file: %zu bytes, 50 records\n", text.size());
    std::printf("GetStageData(50): %.1f us (median of 400); nlohmann::json parse of 50 entries: %.1f us\n", o, r);
    std::printf("BENCH stage_lookup ours=%.1fus ref=%.1fus ratio=%.3f\n", o, r, o / r);
    return 0;
}
