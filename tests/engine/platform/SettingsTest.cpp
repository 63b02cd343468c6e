/*
 * Checks that Settings, a static key-value store, keeps its values through reloads, damage,
 * failing writes and killed processes. Each change outside a batch goes to a JSON file and to a
 * backup copy beside it; loading tries the main file first and the copy when that fails. Most
 * tests change values, tamper with the files, clear the log, point the store at the file again,
 * and then check both the values and the number of log lines. Clearing the log before the reload
 * matters, as the counts are exact.
 */
#include "engine/platform/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {
namespace {

using test::ScratchFolder;

size_t ErrorLines() {
    size_t n = 0;
    for (const auto& line : Log::Lines()) n += line.level == LogLevel::Error;
    return n;
}

// The store as it stands on disk, or nothing when the file is not a JSON object.
std::optional<json> OnDisk(const fs::path& file) {
    // Reads the file without going through Settings, so a value that is only in memory cannot pass
    // for a saved one.
    auto text = ReadTextFile(file);
    if (!text) return std::nullopt;
    // The false turns exceptions off: bad JSON gives a discarded value, which is tested next.
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    return root;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before UseFile, so that the default file also resolves into the scratch folder.
        Paths::SetPersistentDataPath(m_scratch.Path());
        UseFile(m_file);
    }
    // The declared keys are static state; left in place, they would change how the next test's
    // files are judged.
    void TearDown() override { Settings::DeclareIntKeys({}); }
    // Pointing the store at a file (again) drops what is in memory: the next call reads the disk.
    void UseFile(const fs::path& file) { Settings::UseFile(file); }
    void Reload() { Settings::UseFile(m_file); }

    ScratchFolder m_scratch;
    // Built from m_scratch, so it must stay declared after it: members are initialised in the
    // order of declaration.
    fs::path m_file = m_scratch / "settings.json";
};

TEST_F(SettingsTest, DefaultFileIsInTheDataFolder) {
    // An empty path selects the default file in the data folder.
    Settings::UseFile({});
    EXPECT_EQ(Settings::File(), m_scratch / "settings.json");
    Settings::SetInt("selected_level", 2);
    ASSERT_TRUE(OnDisk(m_scratch / "settings.json").has_value());
    EXPECT_EQ((*OnDisk(m_scratch / "settings.json"))["selected_level"], 2);
}

TEST_F(SettingsTest, FreshStoreReadsDefaultsAndWritesNothing) {
    EXPECT_EQ(Settings::GetInt("already_review"), 0);
    EXPECT_EQ(Settings::GetInt("largest_cleared_stage", 42), 42);
    EXPECT_EQ(Settings::GetString("gameplay_bg_color"), "");
    EXPECT_EQ(Settings::GetString("editor_selected_stage_score_string", "10,20,50"), "10,20,50");
    EXPECT_FALSE(Settings::HasKey("already_review"));
    // Reading must create neither the store nor its copy, and a store that does not exist yet is
    // nothing to log.
    EXPECT_TRUE(m_scratch.Names().empty());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsTest, EveryChangeIsOnDiskAtOnceAndSurvivesAReload) {
    // Multi-byte characters, quotes, a newline and a tab all need correct encoding or escaping in
    // JSON.
    const std::string text = "チーズ \"quoted\"\n\ttab";
    Settings::SetInt("low", INT_MIN);
    Settings::SetInt("high", INT_MAX);
    Settings::SetString("text", text);
    Settings::SetString("", "empty key");
    // The copy is written along with the main file, not only when that one breaks.
    for (const fs::path& file : {m_file, Settings::BackupFile(m_file)}) {
        auto disk = OnDisk(file);
        ASSERT_TRUE(disk.has_value()) << file;
        EXPECT_EQ((*disk)["low"], INT_MIN);
        EXPECT_EQ((*disk)["text"], text);
    }
    Reload();
    EXPECT_EQ(Settings::GetInt("low"), INT_MIN);
    EXPECT_EQ(Settings::GetInt("high"), INT_MAX);
    EXPECT_EQ(Settings::GetString("text"), text);
    EXPECT_EQ(Settings::GetString(""), "empty key");

    Settings::DeleteKey("low");
    Reload();
    EXPECT_FALSE(Settings::HasKey("low"));
    EXPECT_TRUE(Settings::HasKey("high"));
    Settings::DeleteAll();
    Reload();
    EXPECT_FALSE(Settings::HasKey("high"));
    // DeleteAll leaves a file with an empty object rather than removing it. A missing file would
    // look like a loss and bring the old values back from the copy.
    EXPECT_EQ(OnDisk(m_file), json::object());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsTest, ANoChangeWritesNothing) {
    Settings::SetInt("sound", 1);
    Settings::SetString("name", "pot");
    const fs::path backup = Settings::BackupFile(m_file);
    // With the files gone, only a write would bring them back.
    fs::remove(m_file);
    // Both files must go, since either one coming back would reveal a write.
    fs::remove(backup);
    Settings::SetInt("sound", 1);
    Settings::SetString("name", "pot");
    Settings::DeleteKey("absent");
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_FALSE(fs::exists(backup));
    Settings::SetString("sound", "1");  // the other type is a change
    // The save holds "name" too: a write always stores the whole set from memory, not just the
    // changed key.
    EXPECT_EQ(OnDisk(m_file), (json{{"name", "pot"}, {"sound", "1"}}));
    EXPECT_EQ(OnDisk(backup), OnDisk(m_file));
}

TEST_F(SettingsTest, ABatchWritesItsChangesOnceAtItsEnd) {
    Settings::SetInt("before", 1);
    {
        // The batch needs a name: an unnamed temporary would end at once and hold nothing back.
        const Settings::Batch outer;
        Settings::SetInt("a", 1);
        {
            // The end of an inner batch must not write; only the outermost one does.
            const Settings::Batch inner;
            Settings::SetString("b", "two");
            Settings::DeleteKey("before");
        }
        // Read back from memory, not yet on disk.
        EXPECT_EQ(Settings::GetString("b"), "two");
        // The disk still shows the state before the batch, including the key deleted in memory.
        EXPECT_EQ(OnDisk(m_file), (json{{"before", 1}}));
    }
    EXPECT_EQ(OnDisk(m_file), (json{{"a", 1}, {"b", "two"}}));
    EXPECT_EQ(OnDisk(Settings::BackupFile(m_file)), OnDisk(m_file));
    // Changes a batch holds when the store moves to another file go to the file they were made for.
    {
        const Settings::Batch batch;
        Settings::SetInt("c", 3);
        // Moving to another file inside the batch must first save "c" to the old one, or the
        // change would be lost or end up in other.json.
        UseFile(m_scratch / "other.json");
        EXPECT_FALSE(Settings::HasKey("c"));
    }
    Reload();
    EXPECT_EQ(Settings::GetInt("c"), 3);
}

TEST_F(SettingsTest, KeyHoldsOneTypeAndTheOtherReadsAsDefault) {
    Settings::SetInt("k", 5);
    EXPECT_TRUE(Settings::HasKey("k"));
    EXPECT_EQ(Settings::GetString("k", "d"), "d");
    Settings::SetString("k", "7");
    // The first pass reads from memory and ends with a reload, so the second checks the same
    // answers from disk.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reload");
        EXPECT_EQ(Settings::GetInt("k", -1), -1);
        EXPECT_EQ(Settings::GetString("k", "d"), "7");
        Reload();
    }
    Settings::SetInt("k", 9);
    Reload();
    EXPECT_EQ(Settings::GetInt("k", -1), 9);
    EXPECT_EQ(Settings::GetString("k", "d"), "d");
}

// A store holding a value of the wrong type is damaged: the last good copy is read, the damaged
// file is kept aside, and the next save writes every value of the copy back to both files.
TEST_F(SettingsTest, WrongTypedValueMakesTheFileDamagedAndTheLastGoodCopyIsRead) {
    // Tells the store which keys must hold an int. Without it, a string under such a key would be
    // valid, as keys may hold either type.
    Settings::DeclareIntKeys([](std::string_view key) { return key.ends_with("_cleared") || key == "largest"; });
    // Each is valid JSON but no int: 5000000000 is a whole number beyond the int range.
    const char* wrongValues[] = {"\"3\"", "2.5", "[2]", "null", "{}", "true", "5000000000"};
    int round = 0;
    for (const char* wrong : wrongValues) {
        SCOPED_TRACE(wrong);
        ++round;
        // Starts each round from good files again; the three sets below fill both the main file
        // and the copy.
        Settings::DeleteAll();
        Settings::SetInt("stage_1_level_0_cleared", 3);
        Settings::SetInt("largest", 12);
        Settings::SetString("gameplay_bg_color", "#FFEEDD");
        // Only the main file is replaced. Its colour has the right type but a different value, so
        // the result shows whether the two files were mixed.
        m_scratch.Write("settings.json", Format(R"({"stage_1_level_0_cleared": {0}, "gameplay_bg_color": "#000000"})", wrong));
        const std::string damagedText = ReadTextFile(m_file).Value();
        Log::Clear();
        Reload();
        EXPECT_EQ(Settings::GetInt("stage_1_level_0_cleared"), 3);
        EXPECT_EQ(Settings::GetInt("largest"), 12);
        EXPECT_EQ(Log::Count(LogLevel::Error, "\"stage_1_level_0_cleared\""), 1u);
        // Earlier damaged files are not overwritten: round 1 makes settings.json.damaged, round 2
        // settings.json.damaged-2, and so on.
        const fs::path aside = m_scratch / (round == 1 ? std::string("settings.json.damaged")
                                                       : Format("settings.json.damaged-{0}", round));
        EXPECT_EQ(ReadTextFile(aside).ValueOr(""), damagedText);

        Settings::SetInt("selected_level", 1);
        // The colour is the copy's #FFEEDD and not the damaged file's #000000: the copy is taken
        // as a whole.
        const json expected = {{"stage_1_level_0_cleared", 3}, {"largest", 12}, {"gameplay_bg_color", "#FFEEDD"},
                               {"selected_level", 1}};
        EXPECT_EQ(OnDisk(m_file), expected);
        EXPECT_EQ(OnDisk(Settings::BackupFile(m_file)), expected);
    }
}

TEST_F(SettingsTest, WithNoGoodCopyTheValuesOfTheRightTypeAreKept) {
    // No copy exists here, so the damaged file is the only source. Of its seven values, "a", "s"
    // and "neg" are usable.
    m_scratch.Write("settings.json",
                    R"({"a": 1, "s": "x", "neg": -3, "f": 1.5, "list": [1], "big": 5000000000, "none": null})");
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_EQ(Settings::GetInt("neg"), -3);
    EXPECT_EQ(Settings::GetString("s"), "x");
    for (const char* key : {"f", "list", "big", "none"}) EXPECT_FALSE(Settings::HasKey(key)) << key;
    // Four bad values still make a single error line, which gives the number of values kept.
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, "keeping the 3 values"), 1u);
    EXPECT_TRUE(fs::exists(m_scratch / "settings.json.damaged"));
}

// One way to lose the main file, with the log level expected on the next load.
struct Damage {
    const char* name;
    // What becomes of the main file, given its good text; nothing: the file is gone.
    std::function<std::optional<std::string>(const std::string&)> mainFile;
    // A file with bad content is an error; one that is gone while its copy exists is only a
    // warning.
    LogLevel level;
};

TEST_F(SettingsTest, DamagedMainFileFallsBackToTheLastGoodCopy) {
    // The garbled text is given with its length of 12, because it starts with a zero byte that
    // would otherwise end the string at once.
    const Damage cases[] = {
        {"truncated", [](const std::string& good) -> std::optional<std::string> { return good.substr(0, good.size() / 2); },
         LogLevel::Error},
        {"garbled", [](const std::string&) -> std::optional<std::string> { return std::string("\0\xff{{\"stars\":", 12); },
         LogLevel::Error},
        {"empty", [](const std::string&) -> std::optional<std::string> { return ""; }, LogLevel::Error},
        {"not an object", [](const std::string&) -> std::optional<std::string> { return "[1, 2, 3]"; }, LogLevel::Error},
        {"deleted", [](const std::string&) -> std::optional<std::string> { return std::nullopt; }, LogLevel::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::DeleteAll();
        Settings::SetInt("stage_1_level_0_cleared", 3);
        Settings::SetString("gameplay_bg_color", "#FFEEDD");
        // The damage is made from text the store has just written, so the truncated case cuts a
        // real file in half.
        auto damaged = c.mainFile(ReadTextFile(m_file).Value());
        if (damaged)
            m_scratch.Write("settings.json", *damaged);
        else
            fs::remove(m_file);

        Log::Clear();
        Reload();
        EXPECT_EQ(Settings::GetInt("stage_1_level_0_cleared"), 3);
        EXPECT_EQ(Settings::GetString("gameplay_bg_color"), "#FFEEDD");
        // Exactly one line, whichever way the file was lost.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].level, c.level);
        EXPECT_THAT(Log::Lines()[0].text, ::testing::HasSubstr(m_file.string()));

        // The next change repairs the main file with every value.
        Settings::SetInt("selected_level", 1);
        auto repaired = OnDisk(m_file);
        ASSERT_TRUE(repaired.has_value());
        EXPECT_EQ(*repaired, json({{"stage_1_level_0_cleared", 3}, {"gameplay_bg_color", "#FFEEDD"}, {"selected_level", 1}}));
        // The second reload must be silent, which shows that the main file itself was repaired and
        // the copy is no longer needed.
        Log::Clear();
        Reload();
        EXPECT_EQ(Settings::GetInt("selected_level"), 1);
        EXPECT_TRUE(Log::Lines().empty());
    }
}

TEST_F(SettingsTest, BothFilesDamagedStartsEmptyWithOneErrorLine) {
    Settings::SetInt("selected_level", 4);
    m_scratch.Write("settings.json", "{\"selected_level\": 4");
    m_scratch.Write("settings.json.bak", "garbage");
    Log::Clear();
    Reload();
    EXPECT_EQ(Settings::GetInt("selected_level", -1), -1);
    EXPECT_EQ(ErrorLines(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, m_file.string()), 1u);
    Settings::SetInt("already_review", 1);
    // The old key is really gone: the save writes only what the store holds after its empty start.
    EXPECT_EQ(OnDisk(m_file), json({{"already_review", 1}}));
}

// A store file or its copy that never ends (a link to /dev/zero) or never opens (a FIFO without
// a writer) is refused with one line: the start neither hangs nor runs out of memory.
TEST_F(SettingsTest, SpecialFilesAreRefusedWithOneLine) {
    const char* places[] = {"settings.json", "settings.json.bak"};
    for (const char* place : places)
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(place) + (fifo ? " FIFO" : " /dev/zero"));
            Settings::DeleteAll();
            // Writes both files, so the one not replaced below is good.
            Settings::SetInt("selected_level", 3);
            const fs::path special = m_scratch / place;
            fs::remove(special);
            if (fifo)
                ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
            else
                fs::create_symlink("/dev/zero", special);
            // With the copy still there, the value 3 would come from it and hide what became of
            // the special file.
            if (special == m_file) fs::remove(m_scratch / "settings.json.bak");
            Log::Clear();
            Reload();
            const bool mainSpecial = special == m_file;
            // A special main file without a copy leaves the default and one line. A special copy
            // behind a good main file changes nothing and is not logged.
            EXPECT_EQ(Settings::GetInt("selected_level", -1), mainSpecial ? -1 : 3);
            EXPECT_EQ(Log::Lines().size(), mainSpecial ? 1u : 0u);
            if (mainSpecial) {
                EXPECT_THAT(Log::Lines()[0].text, ::testing::HasSubstr("not a regular file"));
            }
            // Makes room for ordinary files in the next pass. For the link this removes the link
            // itself, not its target.
            fs::remove(special);
        }
}

// Saves cut short by a kill leave temporary files; the next start removes them, but not those of
// a process still writing, nor files of other names.
TEST_F(SettingsTest, StaleTemporaryFilesAreRemovedAtStart) {
    Settings::SetInt("selected_level", 2);
    // The child exits at once and is waited for, which gives a process number that no running
    // process holds.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The number after "tmp." is the writer's process. This process's own number counts as stale
    // too, since nothing is being saved when the store is opened.
    const std::string stale[] = {Format(".settings.json.tmp.{0}.0", gone), Format(".settings.json.bak.tmp.{0}.17", gone),
                                 Format(".settings.json.tmp.{0}.3", ::getpid())};
    // Process 1 is running on a Unix system, so its file may still be in use. The others belong to
    // another store or carry no process number.
    const std::string kept[] = {".settings.json.tmp.1.0", ".other.json.tmp.1.0", Format(".other.json.tmp.{0}.0", gone),
                                ".settings.json.tmp.notapid"};
    for (const auto& name : stale) m_scratch.Write(name, "{\"half");
    for (const auto& name : kept) m_scratch.Write(name, "{}");
    Reload();
    EXPECT_EQ(Settings::GetInt("selected_level"), 2);
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(m_scratch / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(m_scratch / name)) << name;
}

TEST_F(SettingsTest, UnwritableMainFileIsLoggedAndTheCopyStillHoldsTheValue) {
    fs::create_directories(m_file);  // a folder where the main file should be
    // The first call is the change; the store's folder is fine, but the main file cannot replace a
    // directory. Repeating it must not repeat the error line.
    for (int i = 0; i < 7; ++i) Settings::SetInt("MusicPreference", 0);
    EXPECT_EQ(Settings::GetInt("MusicPreference", 1), 0);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Settings not saved"), 1u);
    EXPECT_TRUE(fs::is_directory(m_file));
    Log::Clear();
    Reload();
    // The value can only come from the copy, as the main file's place is still a directory.
    EXPECT_EQ(Settings::GetInt("MusicPreference", 1), 0);
    EXPECT_EQ(ErrorLines(), 1u);
}

TEST_F(SettingsTest, UnwritableCopyIsReportedOncePerRun) {
    Settings::SetInt("SoundPreference", 1);
    fs::remove(Settings::BackupFile(m_file));
    fs::create_directories(Settings::BackupFile(m_file));
    Reload();
    // Each value differs from the one before, starting with 0 after the stored 1, so each call
    // tries to save and fails on the copy again. Only the first failure is logged.
    for (int i = 0; i < 7; ++i) Settings::SetInt("SoundPreference", i);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Settings not saved"), 1u);
    EXPECT_EQ(ErrorLines(), 1u);
    Reload();
    // The main file has to be written even though the copy cannot be.
    EXPECT_EQ(Settings::GetInt("SoundPreference", -1), 6);
}

// A writer killed at any moment leaves a store that reads back with every value it had written.
TEST_F(SettingsTest, WriterKilledMidLoopLeavesAReadableStore) {
    // Several lengths let the kill fall on different moments of a save; the exact moment varies
    // from run to run.
    for (int stopAfter : {2, 5, 9, 14, 20, 27}) {
        SCOPED_TRACE(stopAfter);
        // A folder per run keeps the stores apart. It does not exist yet and has to be made for
        // the first save.
        const fs::path file = m_scratch / Format("run{0}", stopAfter) / "settings.json";
        UseFile(file);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            Log::SetEcho(false);
            // The high limit only keeps the loop finite; the parent's kill is what ends it.
            for (int i = 1; i < 1000000; ++i) {
                Settings::SetInt("counter", i);
                Settings::SetString("text", Format("round {0}", i));
                Settings::SetInt(Format("key_{0}", i), i);
                // Reported after all three sets, so a round the parent has read is known to be
                // saved completely. If the pipe breaks, the child stops.
                if (::write(report[1], &i, sizeof i) != sizeof i) break;
            }
            ::_exit(0);
        }
        ::close(report[1]);
        // Reads until enough rounds are reported, then kills. The second read loop collects rounds
        // reported in between; it ends because the parent closed its own writing end and the child
        // is dead.
        int last = 0, value = 0;
        while (last < stopAfter && ::read(report[0], &value, sizeof value) == sizeof value) last = value;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(report[0], &value, sizeof value) == sizeof value) last = value;
        ::close(report[0]);
        // Confirms that the child died by the signal and did not finish by itself, which would
        // make the run meaningless.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_GE(last, stopAfter);

        // Both files must parse on their own, so neither may ever be seen half written.
        EXPECT_TRUE(OnDisk(file).has_value());
        EXPECT_TRUE(OnDisk(Settings::BackupFile(file)).has_value());
        Log::Clear();
        UseFile(file);
        const int counter = Settings::GetInt("counter", -1);
        // The round after the last report may have been under way. After report 5 the counter is
        // 5, or 6 if the kill came after that set was saved.
        EXPECT_TRUE(counter == last || counter == last + 1) << counter << " after report " << last;
        const std::string text = Settings::GetString("text");
        // The text follows the counter within a round.
        EXPECT_TRUE(text == Format("round {0}", last) || (counter == last + 1 && text == Format("round {0}", counter)))
            << text;
        // One key per round proves that no earlier value was dropped by a later save.
        for (int i = 1; i <= last; ++i) EXPECT_EQ(Settings::GetInt(Format("key_{0}", i), -1), i);
        // A kill is no damage: the load must not fall back to the copy or report anything.
        EXPECT_TRUE(Log::Lines().empty());
    }
}

}  // namespace
}  // namespace engine
