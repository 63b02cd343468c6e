/*
 * Keeps int and string settings in memory and mirrors them to a JSON file and a backup copy. Each
 * access locks one shared state and goes through Loaded, which reads the file on first use or when
 * its path has changed. Each change rewrites both files at once, so switching files has nothing
 * left to flush. Loading prefers the main file, then the backup, then an empty store. The helpers
 * expect the mutex to be held and must not call the public methods that lock it.
 */
#include "engine/platform/Settings.h"

#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

using Value = std::variant<int, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

struct SettingsState {
    std::mutex mutex;
    fs::path fileOverride;
    fs::path loadedFrom;
    bool loaded = false;
    Store values;
    bool saveFailing = false;  // the last save failed: it was reported once, not again until one succeeds
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

// Asked on every access, so a changed data folder is noticed as well. PersistentDataPath may
// create the folder as a side effect.
fs::path CurrentFile(const SettingsState& s) {
    return s.fileOverride.empty() ? Paths::PersistentDataPath() / Settings::FILE_NAME : s.fileOverride;
}

struct Parsed {
    Store values;
    size_t skipped = 0;  // entries that are neither an int nor a string
};

std::optional<int> AsInt(const json& value) {
    // Unsigned values are tested first because is_number_integer is true for them too. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range check; here it exceeds
    // INT_MAX and gives no value, as does 3000000000.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (value.is_number_integer()) {
        auto i = value.get<int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    }
    return std::nullopt;
}

Result<Parsed> ReadStore(const fs::path& file) {
    auto text = ReadTextFile(file);
    if (!text) return Error{text.ErrorText()};
    // The last argument turns exceptions off; broken text yields a discarded value instead.
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded()) return Error{"not valid JSON"};
    if (!root.is_object()) return Error{"not a JSON object"};
    Parsed parsed;
    for (const auto& [key, value] : root.items()) {
        if (auto number = AsInt(value)) {
            parsed.values.emplace(key, *number);
        } else if (value.is_string()) {
            parsed.values.emplace(key, value.get<std::string>());
        } else {
            // Fractions, booleans, null, arrays, objects and integers beyond int land here. They
            // are not kept in the store, so the next save writes the file without them.
            ++parsed.skipped;
        }
    }
    return parsed;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing. Load then
    // reports it as unreadable instead of taking it for a fresh store.
    return fs::exists(fs::symlink_status(file, ec));
}

void Take(SettingsState& s, Parsed parsed, const fs::path& from) {
    s.values = std::move(parsed.values);
    if (parsed.skipped > 0)
        Log::Warning(Format("Settings file {0}: skipped {1} entries that are neither an int nor a string",
                            from.string(), parsed.skipped));
}

void Load(SettingsState& s, const fs::path& file) {
    s.values.clear();
    // Set before reading, so an unreadable file is reported once and not parsed again at each
    // access.
    s.loaded = true;
    // The failure belonged to the previous file; the new one gets its own report.
    s.saveFailing = false;
    // Stays the main file even when the values come from the backup, so the next save writes the
    // main file anew.
    s.loadedFrom = file;
    const fs::path backup = Settings::BackupFile(file);
    const bool mainExists = Exists(file);
    if (!mainExists && !Exists(backup)) return;  // a fresh store

    std::string mainProblem = "missing";
    if (mainExists) {
        auto main = ReadStore(file);
        if (main) {
            Take(s, std::move(main).Value(), file);
            return;
        }
        mainProblem = main.ErrorText();
    }
    auto copy = ReadStore(backup);
    if (copy) {
        Take(s, std::move(copy).Value(), backup);
        // A damaged main file is logged as an error, a missing one with a backup present only as a
        // warning.
        Log::Write(mainExists ? LogLevel::Error : LogLevel::Warning,
                   Format("Settings file {0} is unreadable ({1}); using the last good copy {2}", file.string(),
                          mainProblem, backup.string()));
    } else {
        Log::Error(Format("Settings file {0} is unreadable ({1}) and so is its copy {2} ({3}); starting with "
                          "empty settings",
                          file.string(), mainProblem, backup.string(), copy.ErrorText()));
    }
}

// Call this before using values or Save: it also sets loadedFrom, which Save writes to.
SettingsState& Loaded(SettingsState& s) {
    fs::path file = CurrentFile(s);
    if (!s.loaded || file != s.loadedFrom) Load(s, file);
    return s;
}

// Writes the whole store to the main file and then to its copy. Each write is atomic, so at any
// moment both files hold a complete store, old or new. A folder that cannot be written is
// reported once, not at every change.
void Save(SettingsState& s) {
    json root = json::object();
    for (const auto& [key, value] : s.values) std::visit([&](const auto& v) { root[key] = v; }, value);
    // Bytes that are not UTF-8 cannot go into JSON; they are written as U+FFFD.
    std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::error_code ec;
    // The result in ec is not examined; if the folder is still missing, the write below fails and
    // supplies the message.
    if (fs::path folder = s.loadedFrom.parent_path(); !folder.empty()) fs::create_directories(folder, ec);
    std::string problem;
    // The copy is written even if the main file failed, and the first problem is the one reported.
    // The order means that a crash between the two leaves the new store in the main file and the
    // previous one in the copy.
    for (const fs::path& target : {s.loadedFrom, Settings::BackupFile(s.loadedFrom)}) {
        auto written = WriteFileAtomically(target, text);
        if (!written && problem.empty()) problem = written.ErrorText();
    }
    if (!problem.empty() && !s.saveFailing) Log::Error(Format("Settings not saved: {0}", problem));
    s.saveFailing = !problem.empty();
}

// A key stored with the other type counts as absent here: reading the string "5" as an int gives
// the fallback, without conversion.
template <class T>
T Get(std::string_view key, T fallback) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const Store& values = Loaded(s).values;
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}

void Set(std::string_view key, Value value) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // insert_or_assign replaces the whole variant, so a key may change from int to string.
    Loaded(s).values.insert_or_assign(std::string(key), std::move(value));
    Save(s);
}

}  // namespace

int Settings::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    // The default is copied into a std::string because T must be exactly one of the types Value
    // holds.
    return Get<std::string>(key, std::string(defaultValue));
}

void Settings::SetInt(std::string_view key, int value) { Set(key, value); }

void Settings::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// True for either type, so a key can exist and GetInt still return its default.
bool Settings::HasKey(std::string_view key) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const Store& values = Loaded(s).values;
    return values.find(key) != values.end();
}

void Settings::DeleteKey(std::string_view key) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    Store& values = Loaded(s).values;
    if (auto it = values.find(key); it != values.end()) values.erase(it);
    // Saves even when the key was absent, which also gives an earlier failed save another try.
    Save(s);
}

void Settings::DeleteAll() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Loading first may look wasteful, but it fixes loadedFrom and marks the store as loaded.
    // Saving the empty store to both files keeps the old values from returning through the backup.
    Loaded(s).values.clear();
    Save(s);
}

void Settings::UseFile(const fs::path& file) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::error_code ec;
    s.fileOverride = file.empty() ? fs::path() : fs::absolute(file, ec);
    if (ec) s.fileOverride = file;
    // Forces a fresh read at the next access, even if the path is the same as before.
    s.loaded = false;
}

fs::path Settings::File() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return CurrentFile(s);
}

fs::path Settings::BackupFile(const fs::path& file) {
    fs::path backup = file;
    // Appends to the full name: "a.json" becomes "a.json.bak" in the same folder.
    backup += ".bak";
    return backup;
}

}  // namespace engine
