/*
 * Turns a resource path into a file and loads text or a picture from it. Find settles the path: an
 * override registered under exactly that path decides, otherwise the asset folder is searched.
 * LoadText and LoadImage both go through Find, so they follow overrides too, and they return an
 * error naming the asset folder when it finds nothing. The overrides are one process-wide table
 * that lasts until changed or cleared.
 */
#include "engine/platform/Resources.h"

#include <map>

#include <system_error>

#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Translation.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Compares whole path parts, so "a..b" passes, while "Levels/../x" is refused although it would
// end up inside the folder.
bool StaysInside(const fs::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

Error NotFound(std::string_view resourcePath) {
    return Error{Format("Resource not found: {0} (in {1})", resourcePath, Paths::AssetPath().string())};
}

}  // namespace

namespace {
std::map<std::string, fs::path, std::less<>>& Overrides() {
    static std::map<std::string, fs::path, std::less<>> overrides;
    return overrides;
}
}  // namespace

void Resources::Override(std::string_view resourcePath, const fs::path& file) {
    if (file.empty()) {
        if (auto it = Overrides().find(resourcePath); it != Overrides().end()) Overrides().erase(it);
        return;
    }
    Overrides()[std::string(resourcePath)] = file;
}

void Resources::ClearOverrides() { Overrides().clear(); }

std::optional<fs::path> Resources::Find(std::string_view resourcePath) {
    // An override whose file is missing gives none; the asset folder is not tried in its place.
    if (auto it = Overrides().find(resourcePath); it != Overrides().end())
        return IsFile(it->second) ? std::optional<fs::path>(it->second) : std::nullopt;
    fs::path relative(resourcePath);
    if (!StaysInside(relative)) return std::nullopt;
    fs::path base = Paths::AssetPath() / relative;
    for (const char* extension : EXTENSIONS) {
        fs::path candidate = base;
        // Appends instead of replacing an extension: "logo.en" becomes "logo.en.png", where
        // replace_extension would drop the ".en" that LoadImage relies on.
        candidate += extension;
        if (IsFile(candidate)) return candidate;
    }
    if (IsFile(base)) return base;
    return std::nullopt;
}

fs::path Resources::LookedFor(std::string_view resourcePath, std::string_view extension) {
    // Does not check that the file exists, since the path is wanted for messages about missing
    // files.
    if (auto it = Overrides().find(resourcePath); it != Overrides().end()) return it->second;
    fs::path file = Paths::AssetPath() / fs::path(resourcePath);
    file += extension;
    return file;
}

Result<std::string> Resources::LoadText(std::string_view resourcePath) {
    auto file = Find(resourcePath);
    if (!file) return NotFound(resourcePath);
    return ReadTextFile(*file);
}

Result<Image> Resources::LoadImage(std::string_view resourcePath) {
    // A picture with texts has its drawing in another language beside it.
    if (const Language language = Translation::Current(); language != Language::Japanese)
        if (auto translated = Find(std::string(resourcePath) + "." + std::string(Translation::Code(language))))
            return Image::ReadPng(*translated);
    auto file = Find(resourcePath);
    if (!file) return NotFound(resourcePath);
    return Image::ReadPng(*file);
}

}  // namespace engine
