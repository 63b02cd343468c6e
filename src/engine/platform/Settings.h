#pragma once
// The settings store: ints and strings under string keys, kept across runs in the user's data
// folder. Absent keys read as the caller's default. Every change is written at once, atomically
// (temporary file, flush, fsync, rename), so a crash never leaves a half-written store; setting
// the value a key holds already, or deleting an absent key, changes nothing and writes nothing.
//
// A key holds one type: setting the other type replaces the value, and reading a key as the
// other type gives the caller's default. The store is a JSON object in File(), mirrored in
// File() + ".bak". A file is damaged when it cannot be read, is no JSON object, or holds a value
// that is neither an int nor a string (or not an int under a key declared to hold ints). A
// damaged file is renamed to "<file>.damaged" (then ".damaged-2", ...) and the copy is read
// instead; one error line says so, and the next change rewrites both. When both are damaged,
// the values of the right type that the fuller of the two holds are kept.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Keys for which isIntKey holds must hold ints; an empty function drops the rule. Reloads.
    static void DeclareIntKeys(std::function<bool(std::string_view key)> isIntKey);

    // The file the store lives in; by default "settings.json" in Paths::PersistentDataPath().
    // Changing it reloads the store from that file (tests point it at a scratch folder); an
    // empty path goes back to the default.
    static void UseFile(const std::filesystem::path& file);
    static std::filesystem::path File();
    // The last good copy kept beside a store file.
    static std::filesystem::path BackupFile(const std::filesystem::path& file);

    static constexpr const char* FILE_NAME = "settings.json";

    // While a batch lives, changes are kept in memory and written once, together, when the
    // outermost batch ends (for code that sets several keys in a row).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

}  // namespace engine
