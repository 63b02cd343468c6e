/*
 * Tries a plugin file at each candidate path in turn and looks up the symbol in the first one that
 * loads.
 */
#include "engine/core/Plugin.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {
namespace {
std::vector<std::string> Candidates(const std::string& file) {
    std::vector<std::string> paths;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For a program at /opt/game/bin/app these two give /opt/game/bin/ and
        // /opt/game/lib/cheesepot/.
        paths.push_back((exe.parent_path() / file).string());
        paths.push_back((exe.parent_path().parent_path() / "lib" / "cheesepot" / file).string());
    }
    paths.push_back(file);
    return paths;
}
}  // namespace

PluginSymbol LoadPluginSymbol(const std::string& file, const char* symbol) {
    PluginSymbol found;
    for (const std::string& path : Candidates(file)) {
        // dlopen hands out the same handle again for a plugin already loaded.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // The first failure is the one reported; later candidates do not replace its text.
            if (found.why.empty()) found.why = dlerror();
            continue;
        }
        // A file that loads but lacks the symbol still ends the search.
        found.address = dlsym(handle, symbol);
        found.why = found.address ? "" : path + " has no " + symbol;
        break;
    }
    return found;
}

}  // namespace engine
