/*
 * Checks how Paths chooses the data folder and the asset folder from overrides, environment
 * variables and the place of the executable. An override set in code comes before the environment,
 * and an empty data path drops it again. That state is static and outlives a test, which is why
 * data path tests set or drop the override before they ask. Folders live in a scratch folder so
 * that nothing touches the user's own data.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using test::ScopedEnv;
using test::ScratchFolder;

class PathsTest : public ::testing::Test {
protected:
    ScratchFolder m_scratch;
};

// Variables as set for each case; "{0}" stands for the scratch folder.
struct DataPathCase {
    const char* name;
    // std::nullopt leaves the variable unset, while an empty string sets it to nothing. Both must
    // lead to the next choice, but they are different inputs.
    std::optional<std::string> dataDir;
    std::optional<std::string> xdgDataHome;
    const char* expected;
};

// The own variable is used as it stands, while the XDG folder and the one under HOME get a
// "cheesepot" folder added. A relative XDG path counts as unset, as the XDG base directory rules
// ask.
TEST_F(PathsTest, PersistentDataPathFollowsTheEnvironmentAndIsCreated) {
    const DataPathCase cases[] = {
        {"own variable wins", "{0}/own/data", "{0}/xdg", "{0}/own/data"},
        {"empty own variable is ignored", "", "{0}/xdg", "{0}/xdg/cheesepot"},
        {"XDG data home", std::nullopt, "{0}/xdg", "{0}/xdg/cheesepot"},
        {"empty XDG data home", std::nullopt, "", "{0}/home/.local/share/cheesepot"},
        {"relative XDG data home is ignored", std::nullopt, "relative/xdg", "{0}/home/.local/share/cheesepot"},
        {"home only", std::nullopt, std::nullopt, "{0}/home/.local/share/cheesepot"},
    };
    const std::string scratch = m_scratch.Path().string();
    // An unset value passes through, since formatting it into an empty string would turn "unset"
    // into "set but empty".
    auto fill = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
        if (!v) return v;
        return Format(*v, scratch);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // HOME points into the scratch folder in each case, so the fallback never creates anything
        // in the real home.
        ScopedEnv home("HOME", scratch + "/home");
        ScopedEnv own("CHEESEPOT_DATA_DIR", fill(c.dataDir));
        ScopedEnv xdg("XDG_DATA_HOME", fill(c.xdgDataHome));
        // Drops an override from an earlier test, which would hide the variables set here.
        Paths::SetPersistentDataPath({});
        // Asking for the path also creates the folder, with its missing parents, as checked below.
        fs::path path = Paths::PersistentDataPath();
        EXPECT_EQ(path, fs::path(Format(c.expected, scratch)));
        EXPECT_TRUE(fs::is_directory(path));
    }
}

TEST_F(PathsTest, OverrideWinsUntilDropped) {
    ScopedEnv own("CHEESEPOT_DATA_DIR", (m_scratch / "env").string());
    Paths::SetPersistentDataPath(m_scratch / "override" / "deep");
    EXPECT_EQ(Paths::PersistentDataPath(), m_scratch / "override" / "deep");
    EXPECT_TRUE(fs::is_directory(m_scratch / "override" / "deep"));
    Paths::SetPersistentDataPath({});
    EXPECT_EQ(Paths::PersistentDataPath(), m_scratch / "env");
}

TEST_F(PathsTest, FolderThatCannotBeMadeIsLogged) {
    // A plain file where a parent folder is needed makes creation fail.
    m_scratch.Write("plain-file", "x");
    Log::Clear();
    Paths::SetPersistentDataPath(m_scratch / "plain-file" / "data");
    // Every frame asks for the folder: it is tried each time and reported once.
    for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(Paths::PersistentDataPath(), m_scratch / "plain-file" / "data");
    EXPECT_EQ(Log::Count(LogLevel::Error, (m_scratch / "plain-file" / "data").string()), 1u);
    // With the file gone, the same override works on the next call, so a failure must not be
    // remembered as final.
    fs::remove(m_scratch / "plain-file");
    EXPECT_TRUE(fs::is_directory(Paths::PersistentDataPath())) << "made once the way is clear";
}

TEST_F(PathsTest, AssetPathOverrideThenEnvironment) {
    ScopedEnv assets("CHEESEPOT_ASSETS", (m_scratch / "env-assets").string());
    EXPECT_EQ(Paths::AssetPath(), m_scratch / "env-assets");
    Paths::SetAssetPath(m_scratch / "mine");
    EXPECT_EQ(Paths::AssetPath(), m_scratch / "mine");
}

// The executable and the working directory are passed in, so the search runs without a real
// installation. Folders are created from the least to the most preferred, and each new one must
// beat those already there.
TEST_F(PathsTest, AssetFolderBesideTheExecutableThenAboveThenWorkingDirectory) {
    const fs::path exe = m_scratch / "game" / "bin" / "cheesepot";
    const fs::path wd = m_scratch / "wd";
    EXPECT_EQ(Paths::AssetPathFor(exe, wd), wd / "assets");
    // An empty executable path skips the folders around it and leaves the working directory.
    EXPECT_EQ(Paths::AssetPathFor({}, wd), wd / "assets");
    fs::create_directories(m_scratch / "game" / "assets");
    EXPECT_EQ(Paths::AssetPathFor(exe, wd), m_scratch / "game" / "assets");
    fs::create_directories(m_scratch / "game" / "bin" / "assets");
    EXPECT_EQ(Paths::AssetPathFor(exe, wd), m_scratch / "game" / "bin" / "assets");
}

// An installed game: bin/cheesepot and share/cheesepot under one prefix.
TEST_F(PathsTest, AnInstalledProgramFindsItsSharedAssetsOrNamesThemWhenMissing) {
    const fs::path prefix = m_scratch / "usr";
    const fs::path exe = prefix / "bin" / "cheesepot";
    const fs::path wd = m_scratch / "wd";
    // Relative to the executable's folder: usr/bin with ../share/cheesepot gives
    // usr/share/cheesepot, with the ".." resolved in the result.
    const fs::path installed = "../share/cheesepot";
    // No folder exists yet, so the answer is the path to name in an error, not one that can be
    // used.
    EXPECT_EQ(Paths::AssetPathFor(exe, wd, installed), prefix / "share" / "cheesepot") << "missing: the installed one";
    // An existing folder in the working directory beats an installed one that is missing, and
    // loses once that exists.
    fs::create_directories(wd / "assets");
    EXPECT_EQ(Paths::AssetPathFor(exe, wd, installed), wd / "assets");
    fs::create_directories(prefix / "share" / "cheesepot");
    EXPECT_EQ(Paths::AssetPathFor(exe, wd, installed), prefix / "share" / "cheesepot");
    fs::create_directories(prefix / "assets");
    EXPECT_EQ(Paths::AssetPathFor(exe, wd, installed), prefix / "assets") << "a build folder of the source tree first";
}

TEST_F(PathsTest, AMissingAssetFolderOrAFileInItsPlaceIsOneLineNamingIt) {
    ScopedEnv assets("CHEESEPOT_ASSETS", (m_scratch / "nowhere").string());
    auto missing = Paths::CheckAssetFolder();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.ErrorText(),
              "no asset folder at " + (m_scratch / "nowhere").string() + " (set CHEESEPOT_ASSETS to the game's assets)");
    // The path now exists but is a file, so checking for mere existence would not be enough.
    m_scratch.Write("nowhere", "a file");
    EXPECT_FALSE(Paths::CheckAssetFolder());
    fs::create_directories(m_scratch / "assets");
    ScopedEnv real("CHEESEPOT_ASSETS", (m_scratch / "assets").string());
    EXPECT_TRUE(Paths::CheckAssetFolder());
}

}  // namespace
}  // namespace engine
