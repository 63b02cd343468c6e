/*
 * Checks how the language is picked from environment variables, how its codes read back, and what
 * Tr answers with a good, missing or damaged catalog. The language in force, the catalog folder
 * and the revision are static state behind Translation, so a call to Use or SetCatalogFolder
 * shapes what later calls to Tr return. The catalog tests therefore switch with Use first and read
 * texts afterwards.
 */
#include "engine/platform/Translation.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "support/Scratch.h"

namespace engine {
namespace {

using test::ScratchFolder;

TEST(TranslationTest, TheSystemsLanguageIsTheFirstSetVariableJapaneseOnlyForJa) {
    struct Case {
        std::map<std::string, std::string> env;
        Language expected;
    };
    // An empty value counts as unset, but a foreign one settles the matter: with LC_ALL de_DE the
    // answer is English and the Japanese LC_MESSAGES is not reached. Of a LANGUAGE list only the
    // first entry counts, so fr:ja is English. The code must end after its two letters, in either
    // case: JA_JP matches and jav_ID does not.
    const std::vector<Case> cases = {
        {{}, Language::English},
        {{{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
        {{{"LANG", "JA_JP"}}, Language::Japanese},
        {{{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP@x"}}, Language::Japanese},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, Language::English},
        {{{"LC_MESSAGES", "C"}, {"LANG", "ja_JP.UTF-8"}}, Language::English},
        {{{"LANG", "jav_ID"}}, Language::English},
    };
    for (const Case& c : cases) {
        // An absent name gives nullopt and a present one its value, even if empty, so the cases
        // can tell unset from empty without touching the process environment.
        auto variable = [&](const char* name) -> std::optional<std::string> {
            auto found = c.env.find(name);
            if (found == c.env.end()) return std::nullopt;
            return found->second;
        };
        std::string described;
        for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
        EXPECT_EQ(Translation::FromEnvironment(variable), c.expected) << described;
    }
}

TEST(TranslationTest, CodesReadBackOnlyAsWritten) {
    EXPECT_EQ(Translation::Parse(Translation::Code(Language::Japanese)), Language::Japanese);
    EXPECT_EQ(Translation::Parse(Translation::Code(Language::English)), Language::English);
    for (const char* other : {"", "EN", "en_US", "fr", "japanese"}) EXPECT_FALSE(Translation::Parse(other)) << other;
}

TEST(TranslationTest, EnglishComesFromTheBuiltCatalogAndJapaneseIsTheTextAsWritten) {
    EXPECT_EQ(Translation::Current(), Language::Japanese);
    EXPECT_STREQ(Tr("とじる"), "とじる");
    const unsigned before = Translation::Revision();
    ASSERT_TRUE(Translation::Use(Language::English)) << Translation::CatalogFile(Language::English);
    EXPECT_EQ(Translation::Current(), Language::English);
    EXPECT_NE(Translation::Revision(), before);
    EXPECT_STREQ(Tr("とじる"), "Close");
    EXPECT_EQ(Tr(std::string("レベル {0}")), "Level {0}");
    EXPECT_STREQ(Tr("どこにもない文"), "どこにもない文") << "a text without a translation stays as it is";
    // In a gettext catalog the empty text is the key of the header entry, so a plain lookup would
    // return the header.
    EXPECT_STREQ(Tr(""), "") << "not the catalog's header";
    ASSERT_TRUE(Translation::Use(Language::Japanese));
    EXPECT_STREQ(Tr("とじる"), "とじる");
}

TEST(TranslationTest, AMissingOrDamagedCatalogLeavesTheTextsJapaneseWithOneWarning) {
    // Read before the loop redirects the catalog folder, because CatalogFile depends on it.
    auto real = ReadTextFile(Translation::CatalogFile(Language::English));
    ASSERT_TRUE(real) << real.ErrorText();
    EXPECT_EQ(Translation::WhyNotCatalog(*real), std::nullopt);
    std::string badMagic = *real, beyond = *real, latin = *real;
    badMagic[0] = 'X';
    beyond[12] = '\xff';  // the originals' table far past the end
    beyond[13] = '\xff';
    const size_t charset = latin.find("charset=UTF-8");
    ASSERT_NE(charset, std::string::npos);
    // Both strings are 13 characters long, so offsets and lengths in the catalog stay valid and
    // the charset alone is wrong.
    latin.replace(charset, 13, "charset=ASCII");
    const std::vector<std::optional<std::string>> damaged = {
        std::nullopt, std::string(), std::string("not a catalog at all"), real->substr(0, real->size() / 2), badMagic,
        beyond, latin};
    int index = 0;
    for (const auto& bytes : damaged) {
        ScratchFolder folder;
        if (bytes) folder.Write("en/LC_MESSAGES/cheesepot.mo", *bytes);
        Translation::SetCatalogFolder(folder.Path());
        // Cleared right before Use, so the single line counted below comes from that call.
        Log::Clear();
        EXPECT_FALSE(Translation::Use(Language::English)) << index;
        EXPECT_EQ(Translation::Current(), Language::Japanese) << index;
        EXPECT_STREQ(Tr("とじる"), "とじる") << index;
        const auto lines = Log::Lines();
        ASSERT_EQ(lines.size(), 1u) << index;
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(Translation::CatalogFile(Language::English).string()), std::string::npos)
            << lines[0].text;
        EXPECT_NE(lines[0].text.find("the texts stay Japanese"), std::string::npos) << lines[0].text;
        ++index;
    }
}

TEST(TranslationTest, EnglishInForceFallsBackToJapaneseWhenTheCatalogGoesBad) {
    // With the English texts already loaded, the failed second Use has to drop them as well as
    // report failure.
    ASSERT_TRUE(Translation::Use(Language::English));
    ScratchFolder folder;
    folder.Write("en/LC_MESSAGES/cheesepot.mo", "garbage");
    Translation::SetCatalogFolder(folder.Path());
    EXPECT_FALSE(Translation::Use(Language::English));
    EXPECT_STREQ(Tr("とじる"), "とじる");
}

}  // namespace
}  // namespace engine
