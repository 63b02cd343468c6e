// The title screen's buttons and panels on a minimal scene: the sound button's picture and its
// double switch, the back key and the quit panel, the information panel and its web page, and
// the cross-promotion records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/AppIdentity.h"
#include "engine/device/Clipboard.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "menus/OwnAdController.h"
#include "menus/TopSceneUIManager.h"
#include "menus/WebViewPanel.h"
#include "services/SoundManager.h"
#include "services/SoundManagerSetup.h"
#include "stagedata/Consts.h"
#include "support/Keys.h"
#include "support/Scratch.h"

using namespace cheesepot;

namespace {

constexpr float FRAME = 1.0f / 60;

// Records what the panel asks of its page.
struct FakeWebView : engine::BehaviourOf<FakeWebView>, WebViewPanel {
    void Init() override { calls.push_back("Init"); }
    void ShowWebView() override { calls.push_back("Show"); }
    void HideWebView() override { calls.push_back("Hide"); }
    // One list for all three calls, so a test can check their order and not just their number.
    std::vector<std::string> calls;
};

// Tests call Build themselves, after they have prepared the stored settings, because the set-up
// frame at its end already shows the stored state.
class TopSceneUIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Audio::UseSilent();
        // Links are then recorded but not opened, so a test run starts no browser; LastOpened
        // still tells what was asked for.
        engine::LinkOpener::SetLaunchEnabled(false);
    }

    // Builds the screen's pieces and runs the set-up frame.
    void Build() {
        // Adds a whole new set of pieces to whichever scene is active. All of the manager's fields
        // are filled before the frame at the end, in which its set-up runs.
        engine::Scene& scene = eng.ActiveScene();
        CreateSoundManager(scene);
        engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "Canvas");
        auto element = [&](const char* name) { return engine::UI::CreateElement(scene, name, &canvas->transform()); };
        engine::GameObject* sound = element("BtnSound");
        // The picture sits on the same object as the button, where the manager can find it from
        // btnSoundToggle alone; no field names it.
        soundImage = sound->AddComponent<engine::UIImage>();
        manager = scene.CreateGameObject("UI")->AddComponent<TopSceneUIManager>();
        manager->btnSoundToggle = sound->AddComponent<engine::Button>();
        manager->panelInfo = element("PanelInfo");
        manager->webView = engine::UI::CreateElement(scene, "WebView", &manager->panelInfo->transform());
        // Left active on purpose: the quit panel test expects the manager's set-up to hide it.
        manager->panelConfirmQuit = element("PanelConfirmQuit");
        manager->ownAdsPopup = element("OwnAdsPopup");
        // Hidden here by the builder, so that a test sees ShowOwnAdsPopup make the change.
        manager->ownAdsPopup->SetActive(false);
        manager->tapToStartBtn = element("TapToStart");
        eng.Frame(FRAME);
    }

    void PressBackKey() { test_support::PressKey(eng, engine::Key::Escape, FRAME); }

    // An empty name stands for no sprite, so a missing picture fails a comparison instead of
    // crashing the test.
    std::string Picture() const { return soundImage->sprite ? soundImage->sprite->Name() : ""; }

    engine::Engine eng;
    TopSceneUIManager* manager = nullptr;
    engine::UIImage* soundImage = nullptr;
};

TEST_F(TopSceneUIManagerTest, TheSoundPictureFollowsTheSettingAndTheButtonSwitchesBoth) {
    struct Case {
        int stored;  // -1: nothing stored (a fresh install)
        const char* pictureAtStart;
        const char* pictureAfterPress;
        int storedAfterPress;
    };
    // A fresh install has to behave like a stored 1: sound on, and the first press stores 0. The
    // stored 0 goes the other way, from the off picture to the on picture and a stored 1.
    for (const Case& c : {Case{-1, "btn_h_sound", "btn_h_sound_off", 0}, Case{1, "btn_h_sound", "btn_h_sound_off", 0},
                          Case{0, "btn_h_sound_off", "btn_h_sound", 1}}) {
        engine::Settings::DeleteAll();
        // For -1 nothing is written, which leaves both keys missing after DeleteAll.
        if (c.stored >= 0) {
            engine::Settings::SetInt(SoundManager::KEY_SOUND_PREFERENCE, c.stored);
            engine::Settings::SetInt(SoundManager::KEY_MUSIC_PREFERENCE, c.stored);
        }
        // Each case gets a new scene, since Build would otherwise put a second sound manager and a
        // second button next to those of the case before.
        eng.LoadScene("Title");
        Build();
        EXPECT_EQ(Picture(), c.pictureAtStart) << "stored " << c.stored;
        manager->BtnSoundTogglePressed();
        EXPECT_EQ(Picture(), c.pictureAfterPress) << "stored " << c.stored;
        // The default of -1 is neither expected value, so a press that stored nothing fails here.
        // Both keys are checked because one button switches sound and music together.
        EXPECT_EQ(engine::Settings::GetInt(SoundManager::KEY_SOUND_PREFERENCE, -1), c.storedAfterPress);
        EXPECT_EQ(engine::Settings::GetInt(SoundManager::KEY_MUSIC_PREFERENCE, -1), c.storedAfterPress);
        manager->BtnSoundTogglePressed();
        EXPECT_EQ(Picture(), c.pictureAtStart) << "pressed twice";
    }
}

TEST_F(TopSceneUIManagerTest, WithoutAPictureTheSoundButtonStillSwitches) {
    Build();
    soundImage->SetEnabled(false);
    // From here on soundImage dangles, so this test must not call Picture().
    engine::Engine::Current().DestroyImmediate(*soundImage);
    // Both calls would normally change the picture; they must cope with its absence, and the press
    // must still reach the sound manager.
    manager->SyncBtnSoundStatus(false);
    manager->BtnSoundTogglePressed();
    EXPECT_TRUE(SoundManager::Instance->IsSoundOff());
    EXPECT_TRUE(SoundManager::Instance->IsMusicOff());
}

TEST_F(TopSceneUIManagerTest, TheBackKeyOpensTheQuitPanelAndAgainKeepsItOpen) {
    Build();
    EXPECT_FALSE(manager->panelConfirmQuit->ActiveSelf()) << "hidden at set-up";
    PressBackKey();
    EXPECT_TRUE(manager->panelConfirmQuit->ActiveSelf());
    PressBackKey();
    EXPECT_TRUE(manager->panelConfirmQuit->ActiveSelf()) << "a second press keeps it open";
    // Cancelling only closes the panel; the check after it makes sure that no quit was asked for
    // on the way.
    manager->BtnCancelQuitPressed();
    EXPECT_FALSE(manager->panelConfirmQuit->ActiveSelf());
    EXPECT_FALSE(eng.QuitRequested());
    // The quit is only a request that the engine notes, so the test can go on and read it. It
    // works here although the panel is closed again.
    manager->BtnConfirmQuitPressed();
    EXPECT_TRUE(eng.QuitRequested());
}

TEST_F(TopSceneUIManagerTest, TheInformationPanelAsksItsPageToShowAndHide) {
    Build();
    // The WebView object exists but carries no WebViewPanel component at this point.
    manager->BtnInfoPressed();  // no page yet: the panel alone
    EXPECT_TRUE(manager->panelInfo->ActiveSelf());
    manager->BtnCloseInfoPressed();
    EXPECT_FALSE(manager->panelInfo->ActiveSelf());

    // Added after the set-up frame and after a press that found no page, so the manager cannot
    // rely on a lookup made once at set-up.
    auto* page = manager->webView->AddComponent<FakeWebView>();
    manager->BtnInfoPressed();
    manager->BtnCloseInfoPressed();
    manager->BtnInfoPressed();
    // Init comes again with the second opening, and before Show each time; closing hides the page
    // without undoing that.
    EXPECT_EQ(page->calls, (std::vector<std::string>{"Init", "Show", "Hide", "Init", "Show"}));
    EXPECT_TRUE(manager->panelInfo->ActiveSelf());
}

TEST_F(TopSceneUIManagerTest, PopupsOpenAndCloseAndTheSocialButtonOpensTheSocialPage) {
    Build();
    manager->ShowOwnAdsPopup();
    EXPECT_TRUE(manager->ownAdsPopup->ActiveSelf());
    manager->BtnDismissPressed(manager->ownAdsPopup);
    EXPECT_FALSE(manager->ownAdsPopup->ActiveSelf());
    manager->BtnDismissPressed(nullptr);  // nothing named: nothing happens
    manager->DisableTapToStartButton();
    EXPECT_FALSE(manager->tapToStartBtn->ActiveSelf());

    // The record is shared by all tests, so it is emptied first; otherwise a link opened earlier
    // could satisfy the check.
    engine::LinkOpener::ResetRecord();
    manager->BtnTwitterPressed();
    EXPECT_EQ(engine::LinkOpener::LastOpened(), Consts::TWITTER_URL());
}

TEST_F(TopSceneUIManagerTest, WhereNoLinkOpenerWorksTheSocialLinkIsCopiedAndANoticeShows) {
    Build();
    // Build leaves linkNotice unset, so only this test has a notice to show.
    manager->linkNotice = engine::UI::CreateElement(eng.ActiveScene(), "LinkNotice", nullptr);
    manager->linkNotice->SetActive(false);
    // Points the opener at a program that does not exist, so the launch fails on every machine,
    // whatever is installed there.
    engine::test::ScopedEnv opener(engine::App::EnvironmentName(engine::LinkOpener::ENV_OPENER), "/nonexistent/opener");
    // The failure only occurs when launching is really tried. The switch is global, so it is
    // turned off again right after the press.
    engine::LinkOpener::SetLaunchEnabled(true);
    manager->BtnTwitterPressed();
    engine::LinkOpener::SetLaunchEnabled(false);
    EXPECT_EQ(engine::Clipboard::LastCopied(), Consts::TWITTER_URL());
    EXPECT_TRUE(manager->linkNotice->ActiveSelf());
    // Six frames more than the notice's time, so rounding in the frame steps cannot leave it
    // showing.
    eng.RunFor(TopSceneUIManager::LINK_NOTICE_SECONDS + 0.1, FRAME);
    EXPECT_FALSE(manager->linkNotice->ActiveSelf()) << "for a moment";
}

TEST(OwnAdDataTest, RecordsWithoutTitleOrLinkAreLeftOutAndACellOpensItsPage) {
    engine::Log::SetEcho(false);
    // Of the four records, A and D remain: the second has an empty title and the third none at
    // all. D names a picture that does not exist, which costs it the banner but not its place.
    auto ads = ParseOwnAdData(R"({"ads": [{"title": "A", "url": "https://cheesepot.game/a"},
                                          {"title": "", "url": "https://cheesepot.game/b"},
                                          {"url": "https://cheesepot.game/c"},
                                          {"title": "D", "url": "https://cheesepot.game/d", "banner": "Sprites/none"}]})");
    ASSERT_TRUE(ads.Ok()) << ads.ErrorText();
    ASSERT_EQ(ads->size(), 2u);
    EXPECT_EQ((*ads)[0].title, "A");
    EXPECT_EQ((*ads)[1].url, "https://cheesepot.game/d");
    EXPECT_EQ((*ads)[1].banner, nullptr) << "a missing picture leaves the record without a banner";
    // Valid JSON of the wrong shape, a list where an object with "ads" is expected, is refused
    // just like the broken text after it.
    EXPECT_FALSE(ParseOwnAdData("[1, 2]").Ok());
    EXPECT_FALSE(ParseOwnAdData("{").Ok());

    engine::Engine eng;
    engine::LinkOpener::SetLaunchEnabled(false);
    engine::LinkOpener::ResetRecord();
    auto* cell = eng.ActiveScene().CreateGameObject("Cell");
    auto* title = cell->AddComponent<engine::UIText>();
    auto* controller = cell->AddComponent<OwnAdController>();
    // The record and the text field are set before the frame, because the title is filled in
    // during that frame.
    controller->data = (*ads)[0];
    controller->txtTitle = title;
    eng.Frame(FRAME);
    EXPECT_EQ(title->text, "A");
    controller->bannerAdPressed();
    EXPECT_EQ(engine::LinkOpener::LastOpened(), "https://cheesepot.game/a");
}

TEST(OwnAdDataTest, TheGamesRecordsLoadWithTheirBanners) {
    engine::Log::SetEcho(false);
    auto ads = LoadOwnAdData("OwnAds/OwnAds");
    ASSERT_TRUE(ads.Ok()) << ads.ErrorText();
    // With no records the loop below would check nothing and pass.
    ASSERT_FALSE(ads->empty());
    for (const OwnAdData& ad : *ads) {
        EXPECT_TRUE(engine::LinkOpener::IsOpenableLink(ad.url)) << ad.url;
        EXPECT_NE(ad.banner, nullptr) << ad.title;
    }
}

}  // namespace
