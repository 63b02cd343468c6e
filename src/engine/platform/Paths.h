#pragma once
// Where the game's files live: the persistent data folder (writable, per user) and the read-only
// asset folder shipped with the game.
#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

class Paths {
public:
    // Per-user writable folder: the program's DATA_DIR environment setting if set, else
    // SDL_GetPrefPath-style $XDG_DATA_HOME/<data folder> (or ~/.local/share/<data folder>), the
    // data folder named by the program's identity. Created on first use.
    static std::filesystem::path PersistentDataPath();
    // Read-only assets: the program's ASSETS environment setting if set, else found from the
    // executable's location (AssetPathFor).
    static std::filesystem::path AssetPath();
    // The asset folder is there and can be read; otherwise one line naming it.
    static Status CheckAssetFolder();

    // Overrides win over the environment; an empty path drops the override.
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void SetAssetPath(const std::filesystem::path& path);

    // The asset folder found from an executable's location: "assets" beside it, else "assets" in
    // the folder above it (a build folder of the source tree), else the installed folder of the
    // program's identity (`installed`, relative to the executable's folder), else "assets" in the
    // working directory. When none is there: the installed folder, or without one the working
    // directory's.
    static std::filesystem::path AssetPathFor(const std::filesystem::path& executable,
                                              const std::filesystem::path& workingDirectory,
                                              const std::filesystem::path& installed = {});

    static constexpr const char* ASSET_FOLDER = "assets";
};

}  // namespace engine
