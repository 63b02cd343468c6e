#pragma once
// Where the game's files live: the persistent data folder (writable, per user) and the read-only
// asset folder shipped with the game.
#include <filesystem>

namespace engine {

class Paths {
public:
    // Per-user writable folder: the program's DATA_DIR environment setting if set, else
    // SDL_GetPrefPath-style $XDG_DATA_HOME/<data folder> (or ~/.local/share/<data folder>), the
    // data folder named by the program's identity. Created on first use.
    static std::filesystem::path PersistentDataPath();
    // Read-only assets: the program's ASSETS environment setting if set, else "assets" next to the executable or in the
    // working directory.
    static std::filesystem::path AssetPath();

    // Overrides win over the environment; an empty path drops the override.
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void SetAssetPath(const std::filesystem::path& path);

    // The asset folder found from an executable's location: "assets" beside it, else "assets" in
    // the folder above it, else "assets" in the working directory (the last one even if missing).
    static std::filesystem::path AssetPathFor(const std::filesystem::path& executable,
                                              const std::filesystem::path& workingDirectory);

    static constexpr const char* ASSET_FOLDER = "assets";
};

}  // namespace engine
