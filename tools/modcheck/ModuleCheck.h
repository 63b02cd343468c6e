#pragma once
// Checks the project's module graph against its sources: every quoted include of a module's
// sources names a header of the module itself or of a module it declares; every declared
// module is used; the graph has no cycle.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace modcheck {

struct Module {
    std::string name;
    std::filesystem::path dir;  // relative to the source root
    std::string includePath;    // what includes of its headers start with ("engine/core")
    std::vector<std::string> deps;
};

// Reads the manifest the build writes ({"modules": [{"name", "dir", "include", "deps"}]}).
engine::Result<std::vector<Module>> ReadManifest(const std::filesystem::path& file);

// One line per fault, "file:line: ..." for includes; empty when the tree is sound.
std::vector<std::string> Check(const std::vector<Module>& modules, const std::filesystem::path& sourceRoot);

}  // namespace modcheck
