#pragma once
// Resources loaded by path from the asset folder: "Levels/LevelsData" is
// assets/Levels/LevelsData.json (the first file whose stem matches, .json/.txt/.png/.wav/.ogg...).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Image;

class Resources {
public:
    // Full path of the resource, or none when no file carries that path. Extensions are tried in
    // this order, then the exact name. Paths that leave the asset folder ("..", absolute) find nothing.
    static std::optional<std::filesystem::path> Find(std::string_view resourcePath);
    // Serves one resource path from a given file instead (a level file chosen on the command
    // line); an empty file removes the override.
    static void Override(std::string_view resourcePath, const std::filesystem::path& file);
    // Removes every override.
    static void ClearOverrides();
    // The file a resource is looked for at, for messages: the override's file, or the resource
    // path in the asset folder with the given extension.
    static std::filesystem::path LookedFor(std::string_view resourcePath, std::string_view extension);
    static Result<std::string> LoadText(std::string_view resourcePath);
    static Result<Image> LoadImage(std::string_view resourcePath);

    static constexpr std::array<const char*, 6> EXTENSIONS = {".json", ".txt", ".png", ".wav", ".ogg", ".ttf"};
};

// Whole-file helpers shared by the platform code. Errors name the file and the system's reason.
Result<std::string> ReadTextFile(const std::filesystem::path& file);
Result<std::vector<uint8_t>> ReadBinaryFile(const std::filesystem::path& file);
// Atomic write: temporary file next to the target, flush, fsync, rename, fsync of the folder.
// On failure the old file is left as it was and no temporary file stays behind.
Status WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
