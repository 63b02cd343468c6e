/*
 * Turns the JSON manifest into a list of modules, then compares what each module declares with
 * what its sources include. ReadManifest validates the shape alone; whether a dependency names a
 * known module is left to Check. Check indexes the modules by name, scans their folders line by
 * line and asks OwnerOf whose header an include is. Faults are gathered as text in one list, so a
 * single run reports them together, cycles last. The index and the owners are pointers into the
 * caller's vector, which must not change meanwhile.
 */
#include "modcheck/ModuleCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace modcheck {
namespace {

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

// The module whose include path is the longest prefix of an include, or null.
const Module* OwnerOf(const std::vector<Module>& modules, const std::string& include) {
    const Module* best = nullptr;
    for (const Module& m : modules) {
        // The slash keeps "engine/core" from claiming an include such as "engine/corelib/X.h".
        const std::string prefix = m.includePath + "/";
        // With modules at "engine" and "engine/core", "engine/core/Log.h" goes to the second. The
        // comparison is strict, so on equal paths the module listed first stays.
        if (include.rfind(prefix, 0) == 0 && (!best || m.includePath.size() > best->includePath.size())) best = &m;
    }
    return best;
}

// Every cycle of the graph, each once, as "a -> b -> a".
void FindCycles(const std::map<std::string, const Module*>& byName, std::vector<std::string>& faults) {
    // Open means on the path being walked now, so reaching an Open module again closes a cycle.
    // Done modules are not walked a second time.
    enum class Mark { None, Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& name) {
        marks[name] = Mark::Open;
        path.push_back(name);
        auto found = byName.find(name);
        // A name without an entry counts as a leaf; Check has already reported it as unknown.
        if (found != byName.end()) {
            for (const std::string& dep : found->second->deps) {
                if (marks[dep] == Mark::Open) {
                    // With the path a, b, c and a dependency on b, the text is "b -> c -> b"; the
                    // lead-in a is left out.
                    auto start = std::find(path.begin(), path.end(), dep);
                    std::string cycle;
                    for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                    faults.push_back("module cycle: " + cycle + dep);
                } else if (marks[dep] == Mark::None) {
                    visit(dep);
                }
            }
        }
        path.pop_back();
        marks[name] = Mark::Done;
    };
    for (const auto& [name, module] : byName)
        if (marks[name] == Mark::None) visit(name);
}

}  // namespace

engine::Result<std::vector<Module>> ReadManifest(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return engine::Error{"cannot read " + file.string()};
    // The false turns exceptions off: malformed JSON comes back as a discarded value, which the
    // next test catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("modules") || !doc["modules"].is_array())
        return engine::Error{file.string() + ": not a module manifest"};
    std::vector<Module> modules;
    for (const auto& entry : doc["modules"]) {
        // A missing key reads as null and fails the type test, so absent and wrongly typed keys
        // take the same exit. The is_object test must come first because value() throws on
        // anything else.
        if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string() ||
            !entry.value("dir", nlohmann::json()).is_string() || !entry.value("include", nlohmann::json()).is_string() ||
            !entry.value("deps", nlohmann::json()).is_array())
            return engine::Error{file.string() + ": a module entry lacks name, dir, include or deps"};
        Module m{entry["name"].get<std::string>(), entry["dir"].get<std::string>(),
                 entry["include"].get<std::string>(), {}};
        for (const auto& dep : entry["deps"]) {
            if (!dep.is_string()) return engine::Error{file.string() + ": a dependency of " + m.name + " is not a name"};
            m.deps.push_back(dep.get<std::string>());
        }
        modules.push_back(std::move(m));
    }
    return modules;
}

std::vector<std::string> Check(const std::vector<Module>& modules, const fs::path& sourceRoot) {
    std::vector<std::string> faults;
    std::map<std::string, const Module*> byName;
    for (const Module& m : modules) byName[m.name] = &m;
    for (const Module& m : modules)
        for (const std::string& dep : m.deps)
            if (!byName.count(dep)) faults.push_back(m.name + ": declares unknown module " + dep);

    static const std::regex INCLUDE(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const Module& m : modules) {
        const fs::path dir = sourceRoot / m.dir;
        std::error_code ec;
        // Skipping the rest spares a missing folder a second round of faults about unused
        // dependencies.
        if (!fs::is_directory(dir, ec)) {
            faults.push_back(m.name + ": folder " + m.dir.string() + " does not exist");
            continue;
        }
        std::set<std::string> used;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no specified order; sorting keeps the report stable between
        // runs.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            int number = 0;
            const std::string shown = fs::relative(file, sourceRoot).string();
            while (std::getline(in, line)) {
                ++number;
                std::smatch match;
                if (!std::regex_search(line, match, INCLUDE)) continue;
                const std::string include = match[1];
                const std::string where = shown + ":" + std::to_string(number) + ": ";
                if (fs::exists(file.parent_path() / include)) continue;  // beside the file
                const Module* owner = OwnerOf(modules, include);
                if (!owner) {
                    faults.push_back(where + "includes \"" + include + "\", which is no module's header");
                } else if (owner != &m) {
                    if (std::find(m.deps.begin(), m.deps.end(), owner->name) == m.deps.end())
                        faults.push_back(where + "includes \"" + include + "\" of module " + owner->name + ", which " +
                                         m.name + " does not declare");
                    used.insert(owner->name);
                }
            }
        }
        // Unknown names were reported above, so they are not listed again as unused.
        for (const std::string& dep : m.deps)
            if (!used.count(dep) && byName.count(dep))
                faults.push_back(m.name + ": declares " + dep + " but includes none of its headers");
    }
    FindCycles(byName, faults);
    return faults;
}

}  // namespace modcheck
