#pragma once
// Shared by the benchmarks that play the whole game: where its assets are, what they set up
// before their rounds, and frames run on the fixed 1/60 s step with their wall time taken.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/DesktopAdService.h"
#include "engine/platform/Paths.h"
#include "engine/render/Graphics.h"
#include "support/FrameTiming.h"
#include "support/Scratch.h"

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

// The game's assets, each of the named files among them, a fresh data folder, the desktop ad
// service answering on frames, and headless drawing at 1080 x 1920. Not Ok() (the reason printed
// under the benchmark's name) when a file or the folder is missing: nothing should be timed then.
class GameBenchSetup {
public:
    GameBenchSetup(const char* bench, std::initializer_list<const char*> files) : m_ads(FrameAds()) {
        const std::filesystem::path assets = FindGameAssets();
        for (const char* file : files) {
            if (assets.empty() || !std::filesystem::is_regular_file(assets / file)) {
                std::fprintf(stderr, "%s: %s not found (assets: \"%s\"); set CHEESEPOT_ASSETS\n", bench, file,
                             assets.c_str());
                return;
            }
        }
        if (!m_data.Ok()) return;
        engine::Paths::SetAssetPath(assets);
        engine::Paths::SetPersistentDataPath(m_data.Path());
        engine::AdService::Install(&m_ads);
        engine::Graphics::UseHeadless(1080, 1920);
        engine::Graphics::SetDrawingEnabled(true);
        m_ok = true;
    }
    GameBenchSetup(const GameBenchSetup&) = delete;
    GameBenchSetup& operator=(const GameBenchSetup&) = delete;
    bool Ok() const { return m_ok; }

private:
    static engine::DesktopAdSettings FrameAds() {
        engine::DesktopAdSettings settings;
        settings.timing = engine::AdLoadTiming::Frames;
        return settings;
    }
    ScratchFolder m_data;
    engine::DesktopAdService m_ads;
    bool m_ok = false;
};

// Runs frames; with times, each frame's wall time in milliseconds is added to it.
inline void RunFrames(engine::Engine& engine, int frames, std::vector<double>* times = nullptr) {
    for (int i = 0; i < frames; ++i) {
        const auto start = WallClock::now();
        engine.Frame(GAME_FRAME);
        if (times) times->push_back(MillisecondsSince(start));
    }
}

}  // namespace bench_support
