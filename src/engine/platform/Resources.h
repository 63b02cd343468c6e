#pragma once
// Resources loaded by path from the asset folder: "Levels/LevelsData" is
// assets/Levels/LevelsData.json (the first file whose stem matches, .json/.txt/.png/.wav/.ogg...).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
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
    // In a language other than Japanese, a picture "NAME.<code>" beside it wins ("logo.en.png").
    static Result<Image> LoadImage(std::string_view resourcePath);

    static constexpr std::array<const char*, 6> EXTENSIONS = {".json", ".txt", ".png", ".wav", ".ogg", ".ttf"};
};

// Whole-file helpers shared by the platform code. Errors name the file and the system's reason.
// Only a regular file of at most maxBytes is read: a FIFO, a device or a folder is refused at
// once (nothing waits for a writer), and so is a larger file, also one that grows while read.
constexpr size_t MAX_TEXT_FILE_BYTES = size_t{16} << 20;     // settings, level files, scripts
constexpr size_t MAX_BINARY_FILE_BYTES = size_t{256} << 20;  // pages, pictures, sounds, videos
Result<std::string> ReadTextFile(const std::filesystem::path& file, size_t maxBytes = MAX_TEXT_FILE_BYTES);
Result<std::vector<uint8_t>> ReadBinaryFile(const std::filesystem::path& file,
                                            size_t maxBytes = MAX_BINARY_FILE_BYTES);
// Atomic write: temporary file next to the target, flush, fsync, rename, fsync of the folder.
// On failure the old file is left as it was and no temporary file stays behind.
Status WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);
// Whether atomic writes wait for the disk (the two fsyncs); on by default. A program whose data
// folder is thrown away at its end (the simulator's private folder, the solver's workers) turns
// it off: its writes stay atomic, they only no longer wait for the disk.
void SetWritesWaitForDisk(bool wait);
bool WritesWaitForDisk();
// Removes the temporary files that writes of this file left behind when their process was killed
// (those of processes still running are theirs); the number removed. Call it only where no
// write of this process is under way.
int RemoveStaleTemporaryFiles(const std::filesystem::path& file);
// Moves a damaged file out of the way, keeping it for inspection under the first free name
// "<file>.damaged", "<file>.damaged-2", ... up to "-9" (the last is reused). Returns a note for a
// log line (", kept as NAME"), empty when the file stays (it is not a regular file, or the rename
// failed).
std::string SetFileAside(const std::filesystem::path& file);
// The file a chain of symbolic links ends at (the path itself when it is no link).
std::filesystem::path LinkTarget(const std::filesystem::path& file);
// Read-modify-write of a whole file under an exclusive advisory lock (flock) on it, so that
// writers that lock it wait for each other and none loses another's change. A link's target is
// read and replaced, atomically. change gets the text read under the lock (none when the file
// does not exist yet) and gives the new text, or an error that leaves the file as it is.
Status UpdateFileLocked(const std::filesystem::path& file,
                        const std::function<Result<std::string>(const std::optional<std::string>& current)>& change);

}  // namespace engine
