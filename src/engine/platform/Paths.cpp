/*
 * Decides where the game keeps its data and where it finds its assets. In both cases an override
 * set by the program comes first, then an environment setting, then a search of default places.
 * PersistentDataPath also creates its folder, while AssetPath only picks a path, which may not
 * exist; CheckAssetFolder tells whether it can be used. Overrides and the record of folder
 * creation share one mutex-guarded state.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// An empty path in these fields means not set, or nothing recorded yet.
struct PathState {
    std::mutex mutex;
    fs::path dataOverride;
    fs::path assetOverride;
    fs::path created;   // the data folder already made (or found) on disk
    fs::path reported;  // the data folder last reported as impossible to make
};

PathState& State() {
    static PathState state;
    return state;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return ec ? path : result;
}

fs::path HomeFolder() {
    if (std::string home = Env("HOME"); !home.empty()) return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // The entry's strings point into buffer, so the home folder is copied into the returned path
    // before buffer goes out of scope.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

fs::path DefaultDataPath() {
    if (std::string dir = Env(App::EnvironmentName("DATA_DIR").c_str()); !dir.empty()) return Absolute(dir);
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the XDG rules say.
    fs::path xdg = Env("XDG_DATA_HOME");
    if (xdg.is_absolute()) return xdg / App::Identity().dataFolder;
    fs::path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / App::Identity().dataFolder;
    // With no home folder known, the data goes under the working directory.
    return Absolute(App::Identity().dataFolder);
}

}  // namespace

fs::path Paths::PersistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    fs::path path = s.dataOverride.empty() ? DefaultDataPath() : s.dataOverride;
    // Disk work is skipped while the path equals the last one made; a changed override or
    // environment value triggers creation again.
    if (path != s.created) {
        std::error_code ec;
        fs::create_directories(path, ec);
        // An error doesn't count if the folder is there anyway.
        if (ec && !fs::is_directory(path)) {
            // Tried again at every call (the way may clear), said once.
            if (path != s.reported)
                Log::Error(Format("Cannot create the data folder {0}: {1}", path.string(), ec.message()));
            s.reported = path;
        } else {
            s.created = path;
        }
    }
    return path;
}

fs::path Paths::AssetPath() {
    auto& s = State();
    {
        // The lock covers just the override, so the lookups below run without it.
        std::lock_guard lock(s.mutex);
        if (!s.assetOverride.empty()) return s.assetOverride;
    }
    if (std::string dir = Env(App::EnvironmentName("ASSETS").c_str()); !dir.empty()) return Absolute(dir);
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    // An empty executable makes AssetPathFor skip the places beside the program and the installed
    // folder.
    if (ec) executable.clear();
    fs::path workingDirectory = fs::current_path(ec);
    if (ec) workingDirectory = ".";
    return AssetPathFor(executable, workingDirectory, App::Identity().installedAssets);
}

void Paths::SetPersistentDataPath(const fs::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An empty path removes the override. Others are made absolute now, so a later change of
    // working directory doesn't move them.
    s.dataOverride = path.empty() ? fs::path() : Absolute(path);
}

void Paths::SetAssetPath(const fs::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.assetOverride = path.empty() ? fs::path() : Absolute(path);
}

fs::path Paths::AssetPathFor(const fs::path& executable, const fs::path& workingDirectory, const fs::path& installed) {
    auto there = [](const fs::path& candidate) {
        std::error_code ec;
        return fs::is_directory(candidate, ec);
    };
    fs::path installedFolder;
    if (!executable.empty()) {
        const fs::path folder = executable.parent_path();
        // For /opt/g/bin/run this tries the asset folder in /opt/g/bin, then the one in /opt/g.
        for (const fs::path& candidate : {folder / ASSET_FOLDER, folder.parent_path() / ASSET_FOLDER})
            if (there(candidate)) return candidate;
        if (!installed.empty()) {
            // A relative setting counts from the program's folder: /usr/bin with ../share/g gives
            // /usr/share/g. An absolute one replaces that folder entirely.
            installedFolder = (folder / installed).lexically_normal();
            if (there(installedFolder)) return installedFolder;
        }
    }
    const fs::path local = workingDirectory / ASSET_FOLDER;
    // When nothing exists, the installed folder is still returned if one is configured, so an
    // error message names that place and not the working directory.
    return installedFolder.empty() || there(local) ? local : installedFolder;
}

Status Paths::CheckAssetFolder() {
    const fs::path folder = AssetPath();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // A missing folder gets the hint about the setting; other errors, such as denied permission,
    // fall through to the message below.
    const bool absent = ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    if (absent || (!ec && !fs::is_directory(status)))
        return Error{Format("no asset folder at {0} (set {1} to the game's assets)", folder.string(),
                            App::EnvironmentName("ASSETS"))};
    if (!ec) fs::directory_iterator listing(folder, ec);
    // Listing needs read permission only, but opening files inside also needs search permission,
    // so both are tested.
    if (!ec && access(folder.c_str(), R_OK | X_OK) != 0) ec = std::error_code(errno, std::generic_category());
    if (ec) return Error{Format("the asset folder {0} cannot be read: {1}", folder.string(), ec.message())};
    return Success();
}

}  // namespace engine
