/*
 * Checks how the game's language is picked: one passed to Start wins, then the one stored by
 * Choose, then the system's. The fixture pins the locale variables, and the tests read the outcome
 * through Preferred, Translation::Current and the stored setting.
 */
#include "services/GameLanguage.h"

#include <gtest/gtest.h>

#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "support/Scratch.h"

namespace cheesepot {
namespace {

using engine::Language;
using engine::Translation;

// Clears the three variables that outrank LANG in the usual locale lookup, so a test can switch
// the system's language by setting LANG alone.
class GameLanguageTest : public ::testing::Test {
protected:
    // The system says Japanese, whatever the machine running the tests says.
    engine::test::ScopedEnv m_language{"LANGUAGE", std::nullopt}, m_all{"LC_ALL", std::nullopt},
        m_messages{"LC_MESSAGES", std::nullopt}, m_lang{"LANG", "ja_JP.UTF-8"};
};

TEST_F(GameLanguageTest, UntilOneIsChosenTheSystemsLanguageHolds) {
    EXPECT_EQ(GameLanguage::Preferred(), Language::Japanese);
    // Preferred has to look at the environment again on the next call, since the expected answer
    // changes here without a restart.
    engine::test::ScopedEnv english{"LANG", "en_GB.UTF-8"};
    EXPECT_EQ(GameLanguage::Preferred(), Language::English);
    GameLanguage::Start();
    EXPECT_EQ(Translation::Current(), Language::English);
    EXPECT_FALSE(engine::Settings::HasKey(Consts::KEY_LANGUAGE)) << "following the system stores nothing";
}

TEST_F(GameLanguageTest, TheChoiceIsKeptAndWinsOverTheSystemAndARunsOwnLanguageWinsOverBoth) {
    ASSERT_TRUE(GameLanguage::Choose(Language::English));
    EXPECT_EQ(Translation::Current(), Language::English);
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_LANGUAGE), "en");
    EXPECT_EQ(GameLanguage::Preferred(), Language::English);
    GameLanguage::Start(Language::Japanese);
    EXPECT_EQ(Translation::Current(), Language::Japanese);
    EXPECT_EQ(engine::Settings::GetString(Consts::KEY_LANGUAGE), "en") << "a run's own language is not kept";
    // A stored value that is no language counts as no choice.
    engine::Settings::SetString(Consts::KEY_LANGUAGE, "tlh");
    EXPECT_EQ(GameLanguage::Preferred(), Language::Japanese);
}

}  // namespace
}  // namespace cheesepot
