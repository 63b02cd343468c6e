#pragma once
// Shared by the benchmarks that play the whole game: where its assets are, and frames run on
// the fixed 1/60 s step with their wall time taken.
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "support/FrameTiming.h"

namespace bench_support {

inline constexpr float GAME_FRAME = 1.0f / 60.0f;

// The game's assets: CHEESEPOT_ASSETS, or the assets folder of the source tree the program was
// built in; empty when neither holds the videos.
inline std::filesystem::path FindGameAssets() {
    namespace fs = std::filesystem;
    if (!engine::Paths::AssetPath().empty() && fs::is_directory(engine::Paths::AssetPath() / "Videos"))
        return engine::Paths::AssetPath();
    std::error_code ec;
    for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path())
        if (fs::is_directory(dir / "assets" / "Videos", ec)) return dir / "assets";
    return {};
}

// Runs frames; with times, each frame's wall time in milliseconds is added to it.
inline void RunFrames(engine::Engine& engine, int frames, std::vector<double>* times = nullptr) {
    for (int i = 0; i < frames; ++i) {
        const auto start = WallClock::now();
        engine.Frame(GAME_FRAME);
        if (times) times->push_back(MillisecondsSince(start));
    }
}

}  // namespace bench_support
