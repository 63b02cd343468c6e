#include "engine/platform/Settings.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>
#include <vector>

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
    bool damaged = false;  // a file was read back from its copy (or lost): the next change rewrites both
    int batches = 0;       // batches alive: changes wait for the last one to end
    bool unsaved = false;  // a change waits for the batches
    Store values;
    std::function<bool(std::string_view)> isIntKey;
    // The last save error logged per file, so a file that cannot be written is reported once.
    std::map<fs::path, std::string> reportedSaveErrors;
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

// One store file as read: the values of the right types, and what is wrong with the file (empty
// when nothing is).
struct Reading {
    Store values;
    std::string problem;
    bool Good() const { return problem.empty(); }
};

Reading ReadStore(const fs::path& file, const std::function<bool(std::string_view)>& isIntKey) {
    auto text = ReadTextFile(file);
    if (!text) return {{}, text.ErrorText()};
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded()) return {{}, "not valid JSON"};
    if (!root.is_object()) return {{}, "not a JSON object"};
    Reading reading;
    std::vector<std::string> wrong;
    for (const auto& [key, value] : root.items()) {
        const bool intOnly = isIntKey && isIntKey(key);
        if (auto number = AsInt(value)) {
            reading.values.emplace(key, *number);
        } else if (value.is_string() && !intOnly) {
            reading.values.emplace(key, value.get<std::string>());
        } else {
            wrong.push_back(Format("\"{0}\"", key));
        }
    }
    if (!wrong.empty()) {
        constexpr size_t NAMED = 5;
        std::string names;
        for (size_t i = 0; i < std::min(wrong.size(), NAMED); ++i) names += (i ? ", " : "") + wrong[i];
        if (wrong.size() > NAMED) names += Format(" and {0} more", wrong.size() - NAMED);
        reading.problem = Format("values of the wrong type under {0}", names);
    }
    return reading;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing. Load then
    // reports it as unreadable instead of taking it for a fresh store.
    return fs::exists(fs::symlink_status(file, ec));
}

void WriteOut(SettingsState& s);

void Load(SettingsState& s, const fs::path& file) {
    // Changes a batch still holds go to the file they were made for.
    if (s.unsaved) WriteOut(s);
    s.values.clear();
    s.loaded = true;
    s.damaged = false;
    s.loadedFrom = file;
    s.reportedSaveErrors.clear();
    const fs::path backup = Settings::BackupFile(file);
    // Saves cut short by a kill leave their temporary files; nothing of this process writes now.
    for (const fs::path& written : {file, backup}) RemoveStaleTemporaryFiles(written);
    const bool mainExists = Exists(file);
    const bool copyExists = Exists(backup);
    if (!mainExists && !copyExists) return;  // a fresh store

    Reading main{{}, "missing"};
    if (mainExists) {
        main = ReadStore(file, s.isIntKey);
        if (main.Good()) {
            s.values = std::move(main.values);
            return;
        }
    }
    // The damaged file goes aside, so no later save can overwrite what it still holds.
    s.damaged = true;
    const std::string mainAside = mainExists ? SetFileAside(file) : "";
    Reading copy{{}, "missing"};
    if (copyExists) copy = ReadStore(backup, s.isIntKey);
    if (copy.Good()) {
        s.values = std::move(copy.values);
        Log::Write(mainExists ? LogLevel::Error : LogLevel::Warning,
                   Format("Settings file {0} is damaged ({1}){2}; using the last good copy {3}", file.string(),
                          main.problem, mainAside, backup.string()));
        return;
    }
    const std::string copyAside = copyExists ? SetFileAside(backup) : "";
    Store& kept = main.values.size() >= copy.values.size() ? main.values : copy.values;
    std::string outcome = kept.empty() ? std::string("starting with empty settings")
                                       : Format("keeping the {0} values of the right type", kept.size());
    s.values = std::move(kept);
    Log::Error(Format("Settings file {0} is damaged ({1}){2} and so is its copy {3} ({4}){5}; {6}", file.string(),
                      main.problem, mainAside, backup.string(), copy.problem, copyAside, outcome));
}

// Call this before using values or Save: it also sets loadedFrom, which Save writes to.
SettingsState& Loaded(SettingsState& s) {
    fs::path file = CurrentFile(s);
    if (!s.loaded || file != s.loadedFrom) Load(s, file);
    return s;
}

// Writes the whole store to the main file and then to its copy. Each write is atomic, so at any
// moment both files hold a complete store, old or new.
void WriteOut(SettingsState& s) {
    s.unsaved = false;
    json root = json::object();
    for (const auto& entry : s.values) std::visit([&](const auto& v) { root[entry.first] = v; }, entry.second);
    // Bytes that are not UTF-8 cannot go into JSON; they are written as U+FFFD.
    std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::error_code ec;
    if (fs::path folder = s.loadedFrom.parent_path(); !folder.empty()) fs::create_directories(folder, ec);
    s.damaged = false;
    for (const fs::path& target : {s.loadedFrom, Settings::BackupFile(s.loadedFrom)}) {
        auto written = WriteFileAtomically(target, text);
        if (written) {
            s.reportedSaveErrors.erase(target);
        } else if (auto [it, fresh] = s.reportedSaveErrors.try_emplace(target, written.ErrorText());
                   fresh || it->second != written.ErrorText()) {
            it->second = written.ErrorText();
            Log::Error(Format("Settings not saved: {0}", written.ErrorText()));
        }
    }
}

// Writes the store now, or when the last batch ends.
void Save(SettingsState& s) {
    if (s.batches > 0)
        s.unsaved = true;
    else
        WriteOut(s);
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
    Store& values = Loaded(s).values;
    // A store that already holds the value has nothing to write (unless a file needs mending).
    if (auto it = values.find(key); it != values.end() && it->second == value && !s.damaged) return;
    values.insert_or_assign(std::string(key), std::move(value));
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
    auto it = values.find(key);
    if (it == values.end() && !s.damaged) return;
    if (it != values.end()) values.erase(it);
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

void Settings::DeclareIntKeys(std::function<bool(std::string_view key)> isIntKey) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.isIntKey = std::move(isIntKey);
    s.loaded = false;
}

fs::path Settings::File() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return CurrentFile(s);
}

Settings::Batch::Batch() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    ++s.batches;
}

Settings::Batch::~Batch() {
    try {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (--s.batches == 0 && s.unsaved) WriteOut(s);
    } catch (const std::exception& failure) {  // a destructor must not throw; the values stay unsaved
        Log::Error(std::string("Settings: the batch's values were not written: ") + failure.what());
    }
}

fs::path Settings::BackupFile(const fs::path& file) {
    fs::path backup = file;
    // Appends to the full name: "a.json" becomes "a.json.bak" in the same folder.
    backup += ".bak";
    return backup;
}

}  // namespace engine
