// The .deb as a player's package manager installs it: its files unpacked into a scratch root, the
// game run from there with no source tree around, the desktop entry and the AppStream data
// checked by their validators. Also `cmake --install` under another prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Image.h"
#include "support/RunProgram.h"
#include "support/Scratch.h"

namespace {
namespace fs = std::filesystem;
using test_support::Outcome;

// Each test works inside its own m_scratch: Run keeps logs, home and data folders there, and
// Unpacked puts the package and the unpacked tree there. The CHEESEPOT_ names in capitals are
// fixed by the build, so the tests need no setup by hand.
class PackageTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so no packaging tool is started in
    // other builds.
    void SetUp() override {
        if (!CHEESEPOT_PACKAGE_TEST) GTEST_SKIP() << "packages are tried in the plain build only";
    }

    // Starts a program with the settings below and returns its exit code and both outputs.
    // RunProgram is given no working folder, so this changes the test process's own and lets the
    // child inherit it; an empty cwd leaves it alone. As that folder belongs to the whole process,
    // two calls must not overlap on different threads.
    Outcome Run(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd = {}) {
        fs::create_directories(m_scratch / "logs");
        // No setting points the game at the source tree or a data folder; the folder it runs in
        // holds no assets.
        const std::map<std::string, std::optional<std::string>> environment{
            {"CHEESEPOT_ASSETS", std::nullopt},       {"CHEESEPOT_DATA_DIR", std::nullopt},
            {"HOME", (m_scratch / "home").string()}, {"XDG_DATA_HOME", (m_scratch / "xdg").string()},
            {"PWD", std::nullopt}};
        std::error_code ec;
        const fs::path before = fs::current_path();
        if (!cwd.empty()) fs::current_path(cwd, ec);
        Outcome outcome = test_support::RunProgram(program, args, m_scratch / "logs", environment);
        // The old folder comes back before returning, so relative paths in the test mean the same
        // after each call.
        fs::current_path(before, ec);
        return outcome;
    }

    // The .deb made from this build, unpacked into root.
    fs::path Unpacked(const fs::path& root) {
        // The -B folder sends the package and cpack's working files to the scratch folder, not
        // into the build tree.
        Outcome made = Run(CHEESEPOT_CPACK, {"--config", std::string(CHEESEPOT_BUILD_DIR) + "/CPackConfig.cmake", "-G",
                                             "DEB", "-B", (m_scratch / "package").string()});
        EXPECT_EQ(made.code, 0) << made.out << made.err;
        for (const auto& entry : fs::directory_iterator(m_scratch / "package"))
            if (entry.path().extension() == ".deb") m_deb = entry.path();
        // Google Test's ASSERT macros need a function returning void, so this one can only record
        // the failure and go on. A caller has to check m_deb itself before using the returned
        // root.
        EXPECT_FALSE(m_deb.empty()) << made.out;
        // The -x option only extracts files: nothing is registered with the system and no
        // maintainer script runs, so root rights are not needed.
        Outcome unpacked = Run(CHEESEPOT_DPKG_DEB, {"-x", m_deb.string(), root.string()});
        EXPECT_EQ(unpacked.code, 0) << unpacked.err;
        return root;
    }

    engine::test::ScratchFolder m_scratch;
    // Empty until Unpacked has found a package.
    fs::path m_deb;
};

TEST_F(PackageTest, TheInstalledGameRunsFromItsOwnFilesAndItsDesktopDataValidates) {
    const fs::path root = Unpacked(m_scratch / "root");
    ASSERT_FALSE(m_deb.empty());

    // The control data: the project's version, libraries found by dpkg-shlibdeps, the font.
    Outcome fields = Run(CHEESEPOT_DPKG_DEB, {"-f", m_deb.string(), "Package", "Version", "Depends"});
    ASSERT_EQ(fields.code, 0) << fields.err;
    EXPECT_NE(fields.out.find("Package: cheesepot\n"), std::string::npos) << fields.out;
    // The newline after the version makes the match exact: with version 1.2, a field reading 1.2.1
    // would not pass.
    EXPECT_NE(fields.out.find(std::string("Version: ") + CHEESEPOT_VERSION + "\n"), std::string::npos) << fields.out;
    // Names are searched as plain substrings, so a package whose name carries a longer suffix,
    // such as libpng16-16, still matches libpng16.
    for (const char* dependency :
         {"libc6", "libsdl2-2.0-0", "libbox2d", "libpng16", "libwebkit2gtk-4.1-0", "fonts-ipafont-gothic"})
        EXPECT_NE(fields.out.find(dependency), std::string::npos) << dependency << " in " << fields.out;

    const fs::path usr = root / "usr";
    const std::string id = CHEESEPOT_APP_ID;
    for (const fs::path& file :
         {fs::path("bin/cheesepot"), fs::path("lib/cheesepot/libcheesepot-webkit.so"),
          fs::path("share/cheesepot/Levels/LevelsData.json"),
          fs::path("share/applications") / (id + ".desktop"), fs::path("share/metainfo") / (id + ".metainfo.xml"),
          fs::path("share/icons/hicolor/scalable/apps/cheesepot.svg"),
          fs::path("share/icons/hicolor/48x48/apps/cheesepot.png"),
          fs::path("share/icons/hicolor/256x256/apps/cheesepot.png"), fs::path("share/man/man6/cheesepot.6"),
          fs::path("share/locale/en/LC_MESSAGES/cheesepot.mo")})
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    // Decoding the icon proves more than its presence: the picture's real size has to agree with
    // the 48x48 folder it is installed in.
    auto icon = engine::Image::ReadPng(usr / "share/icons/hicolor/48x48/apps/cheesepot.png");
    ASSERT_TRUE(icon) << icon.ErrorText();
    EXPECT_EQ(icon->Width(), 48);
    EXPECT_EQ(icon->Height(), 48);

    // 60 frames headless from the unpacked files, in a folder without assets: the same picture as
    // the build's own game draws.
    fs::create_directories(m_scratch / "elsewhere");
    const fs::path installedShot = m_scratch / "installed.png", builtShot = m_scratch / "built.png";
    Outcome installed = Run((usr / "bin/cheesepot").string(),
                            {"--headless", "--frames", "60", "--screenshot", installedShot.string()}, m_scratch / "elsewhere");
    ASSERT_EQ(installed.code, 0) << installed.err;
    // The exit code alone does not tell whether the catalog was found, so the error output is
    // searched for the message as well.
    Outcome english = Run((usr / "bin/cheesepot").string(), {"--headless", "--frames", "2", "--lang", "en"}, m_scratch / "elsewhere");
    EXPECT_EQ(english.code, 0) << english.err;
    EXPECT_EQ(english.err.find("no English texts"), std::string::npos) << "the installed game finds its catalog\n" << english.err;
    // With exceptions turned off, bad JSON becomes a discarded value instead of a throw. The
    // is_object check then stops the test with the raw output, and value() below is only called on
    // an object.
    auto report = nlohmann::json::parse(installed.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << installed.out;
    EXPECT_EQ(report.value("frames", 0), 60);
    EXPECT_EQ(report.value("scene", ""), "SplashScene");
    // Run sets HOME and XDG_DATA_HOME to different folders, so this shows which of the two the
    // game followed.
    EXPECT_TRUE(fs::is_directory(m_scratch / "xdg/cheesepot")) << "the data folder is the user's XDG one";
    Outcome built = Run(CHEESEPOT_PROGRAM, {"--headless", "--frames", "60", "--screenshot", builtShot.string()},
                        m_scratch / "elsewhere");
    ASSERT_EQ(built.code, 0) << built.err;
    // Both runs use the same frame count and the same folder, so where the program was installed
    // is what differs between the pictures.
    auto picture = engine::Image::ReadPng(installedShot);
    auto reference = engine::Image::ReadPng(builtShot);
    ASSERT_TRUE(picture) << picture.ErrorText();
    ASSERT_TRUE(reference) << reference.ErrorText();
    EXPECT_EQ(picture->Width(), 540);
    EXPECT_EQ(picture->Height(), 960);
    EXPECT_TRUE(picture->Pixels() == reference->Pixels()) << "the installed game draws what the built one draws";
    // Two blank pictures would be equal too, so pixels unlike the first one are counted. At 540 by
    // 960 there are 518400 pixels, and more than 51840 of them must differ.
    size_t differing = 0;
    for (const auto& p : picture->Pixels()) differing += !(p == picture->Pixels().front());
    EXPECT_GT(differing, picture->Pixels().size() / 10) << "a drawn splash, not an empty frame";

    Outcome desktop = Run(CHEESEPOT_DESKTOP_FILE_VALIDATE, {(usr / "share/applications" / (id + ".desktop")).string()});
    EXPECT_EQ(desktop.code, 0) << desktop.out << desktop.err;
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(desktop.out + desktop.err, "");
    // The --no-net option keeps the result independent of a network connection, and --strict makes
    // lesser findings fail the check too.
    Outcome metainfo = Run(CHEESEPOT_APPSTREAMCLI, {"validate", "--no-net", "--strict",
                                                    (usr / "share/metainfo" / (id + ".metainfo.xml")).string()});
    EXPECT_EQ(metainfo.code, 0) << metainfo.out << metainfo.err;

    // The manual page names every option that --help lists.
    Outcome help = Run((usr / "bin/cheesepot").string(), {"--help"});
    ASSERT_EQ(help.code, 0);
    const std::string manual = test_support::ReadWholeFile(usr / "share/man/man6/cheesepot.6");
    std::istringstream lines(help.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find("--");
        // Only indented lines that begin with a dash count as option lines, so an option mentioned
        // in running text is passed over.
        if (line.rfind("  -", 0) != 0 || start == std::string::npos) continue;
        // From "  -h, --help" start is 6 and the option is "--help". A space, comma or equals sign
        // ends the name; without one the length is huge and substr stops at the end of the line.
        const std::string option = line.substr(start, line.find_first_of(" ,=", start) - start);
        ++options;
        std::string escaped;  // as troff writes it: \-\-name
        for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(escaped), std::string::npos) << option << " is missing from dist/cheesepot.6";
    }
    // If the layout of the help text changed, the loop could match nothing and pass without a
    // check; this lower bound catches that.
    EXPECT_GE(options, 13) << help.out;

    // Without its asset folder the installed game says where it looked, in one line.
    fs::rename(usr / "share/cheesepot", usr / "share/cheesepot-moved");
    // This comes last because the asset folder has been moved away and every earlier run of the
    // installed game needed it. Comparing the whole error text also rules out extra lines.
    Outcome bare = Run((usr / "bin/cheesepot").string(), {"--headless"}, m_scratch / "elsewhere");
    EXPECT_EQ(bare.code, 1);
    EXPECT_EQ(bare.err, "cheesepot: no asset folder at " + (usr / "share/cheesepot").string() +
                            " (set CHEESEPOT_ASSETS to the game's assets)\n");
    EXPECT_EQ(bare.out, "");
}

// DESTDIR is put in front of the prefix, so the files land in stage/opt/games/cheesepot and the
// real /opt is not touched.
TEST_F(PackageTest, CmakeInstallLaysOutAnyPrefixUnderDestdir) {
    const fs::path destdir = m_scratch / "stage";
    const std::map<std::string, std::optional<std::string>> environment{{"DESTDIR", destdir.string()}};
    // RunProgram is called directly because Run has a fixed environment without DESTDIR.
    Outcome install = test_support::RunProgram(
        CHEESEPOT_CMAKE, {"--install", CHEESEPOT_BUILD_DIR, "--prefix", "/opt/games/cheesepot"}, m_scratch.Path(), environment);
    ASSERT_EQ(install.code, 0) << install.out << install.err;
    const fs::path prefix = destdir / "opt/games/cheesepot";
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/cheesepot/Levels/LevelsData.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/cheesepot/Solutions/stages01-10.json"))
        << "the hints read the recorded solutions";
    fs::create_directories(m_scratch / "elsewhere");
    Outcome version = Run((prefix / "bin/cheesepot").string(), {"--version"}, m_scratch / "elsewhere");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("cheesepot ") + CHEESEPOT_VERSION + "\n");
    // The program now lies somewhere other than the prefix it was given, and Run clears
    // CHEESEPOT_ASSETS. Exit code 0 therefore shows that it found its assets from where it stands;
    // without them it exits with 1, as the test above expects.
    Outcome run = Run((prefix / "bin/cheesepot").string(), {"--headless", "--frames", "2"}, m_scratch / "elsewhere");
    EXPECT_EQ(run.code, 0) << run.err;
}

}  // namespace
