/*
 * Tests the ad manager and the app controller against a desktop ad service that records requests
 * and ends loads on a chosen schedule or with a chosen failure. The fixture installs the service
 * before a manager is made; the manager sends its four requests when it starts, and the tests then
 * show, tap and close the ads. Callbacks reach the game as frames run, so the checks depend on
 * exact frame counts. Results are read from the manager's static events, the request list, the log
 * and the panels in the persistent scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopAdService.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "services/AdManager.h"
#include "services/AdManagerSetup.h"
#include "services/AppController.h"

using namespace cheesepot;
using engine::Log;
using engine::LogLevel;

namespace {
constexpr float DT = 1.0f / 60;
// Used both for the service's settings and for the frame counts in the tests, so the two stay in
// step when it changes.
constexpr int LOAD_FRAMES = 3;

// Counting frames instead of seconds makes the end of a load independent of the machine's speed.
engine::DesktopAdSettings FrameTimed(engine::AdFailure failure = engine::AdFailure::None) {
    engine::DesktopAdSettings settings;
    settings.timing = engine::AdLoadTiming::Frames;
    settings.loadFrames = LOAD_FRAMES;
    settings.failure = failure;
    return settings;
}

class AdManagerTest : public ::testing::Test {
protected:
    // The settings come in through the constructor because ads is built here; derived fixtures
    // pass their own. The log is shared by the whole process, so it is cleared for the tests that
    // count lines.
    explicit AdManagerTest(engine::DesktopAdSettings settings = FrameTimed()) : ads(std::move(settings)) {
        Log::SetEcho(false);
        Log::Clear();
        engine::Graphics::UseHeadless(540, 960);  // 1.5 pixels per dp
        engine::Font::SetFontFile("/nonexistent/no-font.ttf");
        engine::Graphics::SetDrawingEnabled(false);  // the panels are laid out, not drawn
        engine::AdService::Install(&ads);
    }

    // The manager as the scenes make it, started and with every load finished.
    AdManager* Started(const AdManagerSettings& settings = {}) {
        AdManager* manager = CreateAdManager(engine.ActiveScene(), settings);
        // One frame for the manager's start, which sends the requests, LOAD_FRAMES for the loads,
        // and one to spare.
        engine.RunFrames(LOAD_FRAMES + 2, DT);
        return manager;
    }
    // Returns copies, so the result stays usable when later requests make the service's list grow.
    std::vector<engine::DesktopAdService::Request> RequestsOf(const std::string& kind) const {
        std::vector<engine::DesktopAdService::Request> out;
        for (const auto& r : ads.Requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    // The stand-in's panel for a unit, shown or not.
    engine::GameObject* Ad(const std::string& unitId) {
        // The panels are looked up among the roots of the persistent scene, not the active one.
        // The result is null if no live panel exists, as after a failed load.
        engine::GameObject* found = nullptr;
        for (engine::GameObject* root : engine.PersistentScene().RootObjects())
            if (root->Name() == "Ad " + unitId && !root->IsDestroyed()) found = root;
        return found;
    }
    // Walks the tree depth first with its own stack and presses the first match directly, without
    // going through touch input. It returns void because the ASSERT macros need that; a failed one
    // leaves only this helper, and the calling test goes on.
    void ClickIn(engine::GameObject* root, const std::string& name) {
        ASSERT_NE(root, nullptr);
        engine::Transform* found = nullptr;
        std::vector<engine::Transform*> open{&root->transform()};
        while (!open.empty() && !found) {
            engine::Transform* t = open.back();
            open.pop_back();
            if (t->gameObject().Name() == name) found = t;
            for (engine::Transform* c : t->Children()) open.push_back(c);
        }
        ASSERT_NE(found, nullptr) << name;
        found->gameObject().GetComponent<engine::Button>()->Click();
    }

    // Declared first: the stand-in outlives the engine and the ads it made.
    engine::DesktopAdService ads;
    engine::Engine engine;
};

TEST(AppControllerTest, InterstitialAfterClearFollowsStageAndEveryThirdClear) {
    struct Case {
        int clears, stage;
        bool expected;
    };
    // Above stage 20 the clear count does not matter. Up to stage 20 the count must be a multiple
    // of three and not zero: 0 clears at stage 20 gives false, 3 gives true.
    for (Case c : {Case{0, 21, true}, Case{5, 50, true}, Case{0, 20, false}, Case{1, 20, false}, Case{2, 20, false},
                   Case{3, 20, true}, Case{4, 20, false}, Case{6, 1, true}, Case{9, 20, true}}) {
        // A new engine and controller for each case, so that clears do not add up from one case to
        // the next.
        engine::Engine engine;
        AppController* app = CreateAppController(engine.ActiveScene());
        for (int i = 0; i < c.clears; ++i) app->CountClear();
        EXPECT_EQ(app->ShouldShowInterstitialAfterClear(c.stage), c.expected) << c.clears << " clears, stage " << c.stage;
    }
}

TEST(AppControllerTest, InterstitialOnEveryThirdRetryAndBeforeAny) {
    engine::Engine engine;
    AppController* app = CreateAppController(engine.ActiveScene());
    // Unlike the rule for clears, zero counts as a multiple of three here, so the answer is yes
    // before the first retry.
    EXPECT_TRUE(app->ShouldShowInterstitialAfterRetry());
    for (int retry = 1; retry <= 9; ++retry) {
        app->CountRetry();
        EXPECT_EQ(app->ShouldShowInterstitialAfterRetry(), retry % 3 == 0) << "retry " << retry;
    }
}

TEST_F(AdManagerTest, ServicesSurviveLoadsAndLaterCopiesRemoveThemselves) {
    // The scene creates both services on every load, so each reload brings a second pair that has
    // to give way to the first.
    engine.RegisterScene("Any", [](engine::Scene& scene) { CreateAdServices(scene); });
    engine.LoadScene("Any");
    engine.RunFrames(2, DT);
    AdManager* manager = AdManager::Instance;
    AppController* app = AppController::Instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(app, nullptr);
    // Marks the surviving controller: a replacement would report 0 clears at the end.
    app->CountClear();
    for (int i = 0; i < 2; ++i) {
        engine.LoadScene("Any");
        engine.RunFrames(2, DT);
    }
    EXPECT_EQ(AdManager::Instance, manager);
    EXPECT_EQ(AppController::Instance, app);
    EXPECT_EQ(engine.FindObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<AppController>().size(), 1u);
    EXPECT_EQ(app->GetClearCount(), 1);
    EXPECT_EQ(RequestsOf("interstitial").size(), 1u);  // the copies requested nothing
}

TEST_F(AdManagerTest, ShowBeforeAnyRequestWarnsAndChangesNothing) {
    AdManager* manager = CreateAdManager(engine.ActiveScene());  // not started yet
    manager->ShowBanner();
    manager->ShowRectangleAd();
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Banner Ad is null???"), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Rectangle Ad is null???"), 1u);
    EXPECT_FALSE(manager->ShowInterstitial());
    EXPECT_FALSE(manager->ShowRewardAd());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Interstitial ad not loaded"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Reward ad not loaded"));
    // Showing an ad that is not there must not start a load by itself.
    EXPECT_TRUE(ads.Requests().empty());
}

TEST_F(AdManagerTest, RequestsCarryTheirUnitIdsAndTestDevices) {
    AdManagerSettings settings;
    settings.useTestAd = true;
    settings.testDeviceId = "device-7";
    Started(settings);
    ASSERT_EQ(ads.Requests().size(), 4u);
    const auto& r = ads.Requests();
    // Banner, rectangle, interstitial, rewarded, in this order; the rectangle uses the banner test id.
    EXPECT_EQ(r[0].unitId, settings.androidBannerTestAdUnitId);
    EXPECT_EQ(r[1].unitId, settings.androidBannerTestAdUnitId);
    EXPECT_EQ(r[2].unitId, settings.androidInterstitialTestAdUnitId);
    EXPECT_EQ(r[3].unitId, settings.androidRewardTestAdUnitId);
    // The banner and the rectangle list the simulator before the configured device, while the
    // other two name the device alone. Vectors are compared, so the order counts.
    const std::vector<std::string> bannerDevices{engine::AdRequest::SIMULATOR, "device-7"};
    EXPECT_EQ(r[0].testDevices, bannerDevices);
    EXPECT_EQ(r[1].testDevices, bannerDevices);
    EXPECT_EQ(r[2].testDevices, std::vector<std::string>{"device-7"});
    EXPECT_EQ(r[3].testDevices, std::vector<std::string>{"device-7"});
}

TEST_F(AdManagerTest, LoadsFinishAfterTheirFramesOnTheGameThread) {
    CreateAdManager(engine.ActiveScene());
    engine.RunFrames(1, DT);  // Start: the four requests
    ASSERT_EQ(ads.Requests().size(), 4u);
    // Stops one frame short of the end of the loads, which pins the exact frame on which they
    // finish.
    engine.RunFrames(LOAD_FRAMES - 1, DT);
    EXPECT_FALSE(Log::Contains("HandleAdLoaded event received"));
    engine.RunFrames(1, DT);
    // Banner, rectangle and interstitial share this message; the rewarded ad has its own, checked
    // next.
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleAdLoaded event received"), 3u);
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleRewardedAdLoaded event received"), 1u);
    // 540 × 960 pixels: a 360-dp wide phone, 1.5 pixels per dp.
    EXPECT_TRUE(Log::Contains("Ad Height: 84, width: 540"));
    // At 1.5 pixels per dp this is 300 by 250 dp; the banner above is 360 by 56.
    EXPECT_TRUE(Log::Contains("Ad Height: 375, width: 450"));
}

TEST_F(AdManagerTest, BannerAtTheBottomFullWidthAndRectangleOnlyWhenShown) {
    AdManager* manager = Started();
    engine.RunFrames(1, DT);
    engine::GameObject* banner = Ad(manager->BannerUnitId());
    engine::GameObject* rectangle = Ad(manager->RectangleUnitId());
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(rectangle, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_FALSE(rectangle->ActiveSelf());
    // The first child is the visible panel. Of its corners, 0 is the lower left and 2 the upper
    // right.
    auto* panel = banner->transform().Children().front()->gameObject().GetComponent<engine::RectTransform>();
    auto corners = panel->GetWorldCorners();  // screen pixels, origin lower left
    EXPECT_NEAR(corners[0].x, 0, 0.5f);
    EXPECT_NEAR(corners[0].y, 0, 0.5f);
    EXPECT_NEAR(corners[2].x, 540, 0.5f);
    EXPECT_NEAR(corners[2].y, 84, 0.5f);

    manager->HideBanner();
    manager->ShowRectangleAd();
    // Hiding and showing switch the panels at once, without a frame in between.
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_TRUE(rectangle->ActiveSelf());
    engine.RunFrames(1, DT);
    auto* card = rectangle->transform().Children().front()->gameObject().GetComponent<engine::RectTransform>();
    corners = card->GetWorldCorners();
    // Centred: (540 - 450) / 2 = 45 on the left, and 45 + 450 = 495 on the right.
    EXPECT_NEAR(corners[0].x, 45, 0.5f);
    EXPECT_NEAR(corners[0].y, 0, 0.5f);
    EXPECT_NEAR(corners[2].x, 495, 0.5f);
    EXPECT_NEAR(corners[2].y, 375, 0.5f);
}

TEST_F(AdManagerTest, ClosedInterstitialIsAnnouncedAndRequestedAgain) {
    AdManager* manager = Started();
    int closings = 0;
    std::thread::id raisedOn;
    AdManager::InterstitialAdClosed.Add([&] {
        // Counts the closings and notes the thread, because game code listening to this event
        // expects to run on the game thread.
        ++closings;
        raisedOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(manager->ShowInterstitial());
    engine.RunFrames(2, DT);
    EXPECT_TRUE(Log::Contains("HandleAdOpened event received"));
    EXPECT_FALSE(manager->ShowInterstitial());  // the one shown is no longer ready

    // A tap on the close button in the top right corner (40 dp round, 14 dp from the edges).
    engine::Input::InjectTap({540 - 34 * 1.5f, 960 - 34 * 1.5f});
    engine.RunFrames(2, DT);  // pressed, released
    EXPECT_EQ(closings, 0);   // the closing reaches the game on the frame after
    engine.RunFrames(1, DT);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(raisedOn, std::this_thread::get_id());
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleAdClosed event received"), 1u);
    // Closing sends the next request, which is still loading on the line below, so a show is
    // refused again.
    EXPECT_EQ(RequestsOf("interstitial").size(), 2u);
    EXPECT_FALSE(manager->ShowInterstitial());
    // One warning from the try while the ad was open and one from the try just now.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Interstitial ad not loaded"), 2u);

    // Exactly the load time of the second request, after which an interstitial is ready again.
    engine.RunFrames(LOAD_FRAMES, DT);
    EXPECT_TRUE(manager->ShowInterstitial());
}

// Counts the back key as the game under an ad sees it.
struct BackKeyWatcher : engine::BehaviourOf<BackKeyWatcher> {
    int seen = 0;
    void Update(float) override {
        // Counts the frames on which the key reads as newly pressed, so a press taken by an ad
        // leaves the count alone.
        if (engine::Input::GetBackKeyDown()) ++seen;
    }
};

TEST_F(AdManagerTest, TheBackKeyClosesTheInterstitialAloneAndTapsLeaveOnce) {
    // Made before the ad, so it updates first, as the stage's HUD does.
    auto* watcher = engine.ActiveScene().CreateGameObject("Hud")->AddComponent<BackKeyWatcher>();
    // The watchers stand on both sides of the ad in creation order, because a press could
    // otherwise reach what updates before the ad takes it, or what updates after the ad has
    // closed.
    AdManager* manager = Started();
    int closings = 0;
    AdManager::InterstitialAdClosed.Add([&] { ++closings; });
    ASSERT_TRUE(manager->ShowInterstitial());
    // And one made after it, as the HUD of a stage reloaded under a retry's interstitial.
    auto* late = engine.ActiveScene().CreateGameObject("ReloadedHud")->AddComponent<BackKeyWatcher>();
    engine.RunFrames(2, DT);
    // Two taps on the action pill: the first leaves the game, the second changes nothing.
    for (int tap = 0; tap < 2; ++tap) {
        // 170 dp below the centre of the screen is 255 pixels, so the tap lands at (270, 225).
        engine::Input::InjectTap({270, 480 - 170 * 1.5f});
        engine.RunFrames(3, DT);
    }
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleAdLeavingApplication event received"), 1u);
    // Escape plays the back key. It is released again before the second press below, so that one
    // counts as a new key-down.
    engine::Input::InjectKeyDown(engine::Key::Escape);
    engine.RunFrames(1, DT);
    engine::Input::InjectKeyUp(engine::Key::Escape);
    engine.RunFrames(2, DT);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(watcher->seen, 0) << "the ad on top took the back key";
    EXPECT_EQ(late->seen, 0) << "also from what updates after the ad has closed";
    engine::Input::InjectKeyDown(engine::Key::Escape);
    engine.RunFrames(1, DT);
    // A count of exactly 1 also shows that the first press was swallowed and not just delivered
    // late.
    EXPECT_EQ(watcher->seen, 1) << "with the ad gone the game has it again";
    EXPECT_EQ(late->seen, 1);
}

TEST_F(AdManagerTest, RewardComesAfterTheCountdownThenTheCloseAppears) {
    AdManager* manager = Started();
    std::vector<std::string> order;
    // Only the closing is recorded here; the reward is read from the log, so the list must still
    // be empty once the reward has been given.
    AdManager::RewardAdClosed.Add([&] { order.push_back("closed"); });
    ASSERT_TRUE(manager->ShowRewardAd());
    engine::GameObject* overlay = Ad(manager->RewardedUnitId());
    ASSERT_NE(overlay, nullptr);
    engine::Transform* close = nullptr;
    // The button is found while it is still inactive, and the same pointer is used later to see it
    // appear and to press it.
    for (engine::Transform* c : overlay->transform().Children())
        if (c->gameObject().Name() == "BtnClose") close = c;
    ASSERT_NE(close, nullptr);

    // The countdown takes five seconds: 4.9 s stays just below it, and the 0.2 s run below passes
    // it at 5.1 s.
    engine.RunFor(4.9, 0.1f);
    EXPECT_FALSE(close->gameObject().ActiveSelf());
    EXPECT_FALSE(Log::Contains("HandleRewardedAdRewarded"));
    engine.RunFor(0.2, 0.1f);
    EXPECT_TRUE(close->gameObject().ActiveSelf());
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleRewardedAdRewarded event received for 1 skip"), 1u);
    EXPECT_TRUE(order.empty());

    close->gameObject().GetComponent<engine::Button>()->Click();
    // The closing is delivered on the next frame, and the request for a new ad goes out with it.
    engine.RunFrames(1, DT);
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
    EXPECT_TRUE(Log::Contains("HandleRewardedAdClosed event received"));
    EXPECT_EQ(RequestsOf("rewarded").size(), 2u);
    engine.RunFrames(LOAD_FRAMES + 1, DT);
    EXPECT_EQ(Ad(manager->RewardedUnitId()), nullptr);  // the overlay is gone
    EXPECT_TRUE(manager->ShowRewardAd());
}

struct ForcedFailure {
    engine::AdFailure failure;
    const char* message;  // null: the load never ends in time
};

class AdFailureTest : public AdManagerTest, public ::testing::WithParamInterface<ForcedFailure> {
protected:
    // GetParam() is static and the framework sets the parameter before it builds the fixture, so
    // it can be used while the base classes are still being constructed.
    AdFailureTest() : AdManagerTest(FrameTimed(GetParam().failure)) {}
};

TEST_P(AdFailureTest, FailedLoadsAreLoggedAndNeverTriedAgain) {
    AdManager* manager = Started();
    // Two seconds, many times the normal load time, so a retry would show up as a fifth request
    // below.
    engine.RunFrames(120, DT);
    const std::string line = std::string("HandleFailedToReceiveAd event received with message: ") +
                             (GetParam().message ? GetParam().message : "");
    // Banner, rectangle and interstitial listen for failures; the rewarded ad does not.
    EXPECT_EQ(Log::Count(LogLevel::Warning, line), GetParam().message ? 3u : 0u);
    EXPECT_FALSE(Log::Contains("HandleAdLoaded event received"));
    EXPECT_FALSE(manager->ShowInterstitial());
    EXPECT_FALSE(manager->ShowRewardAd());
    manager->ShowBanner();  // a view exists, it just has nothing to show
    EXPECT_FALSE(Log::Contains("Banner Ad is null???"));
    // A panel comes only with a successful load, so showing the view brings nothing on screen.
    EXPECT_FALSE(Ad(manager->BannerUnitId()));
    EXPECT_EQ(ads.Requests().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Forced, AdFailureTest,
                         ::testing::Values(ForcedFailure{engine::AdFailure::NoFill, engine::DesktopAdSettings::NO_FILL_MESSAGE},
                                           ForcedFailure{engine::AdFailure::LoadError,
                                                         engine::DesktopAdSettings::LOAD_ERROR_MESSAGE},
                                           ForcedFailure{engine::AdFailure::SlowLoad, nullptr}));

TEST(AdFailureSettingTest, EnvironmentNamesTheFailure) {
    EXPECT_EQ(engine::DesktopAdService::ParseFailure("nofill"), engine::AdFailure::NoFill);
    EXPECT_EQ(engine::DesktopAdService::ParseFailure("error"), engine::AdFailure::LoadError);
    EXPECT_EQ(engine::DesktopAdService::ParseFailure("slow"), engine::AdFailure::SlowLoad);
    EXPECT_EQ(engine::DesktopAdService::ParseFailure("none"), engine::AdFailure::None);
    // An unknown word gives an empty result instead of None, so a caller can tell a typing error
    // from a deliberate "none".
    EXPECT_FALSE(engine::DesktopAdService::ParseFailure("sometimes"));
}

// Here loads end on another thread after 10 ms of real time, so the number of frames they take
// cannot be known beforehand.
class WorkerThreadAdTest : public AdManagerTest {
protected:
    // Static because it is called for the base constructor's argument, before this object exists.
    static engine::DesktopAdSettings Settings() {
        engine::DesktopAdSettings settings;
        settings.timing = engine::AdLoadTiming::WorkerThread;
        settings.loadDelaySeconds = 0.01;
        return settings;
    }
    WorkerThreadAdTest() : AdManagerTest(Settings()) {}
};

TEST_F(WorkerThreadAdTest, LoadsFromTheWorkerArriveOnTheGameThread) {
    AdManager* manager = CreateAdManager(engine.ActiveScene());
    std::thread::id loadedOn;
    engine.RunFrames(1, DT);
    // The loads end on the worker; frames run until they have been handed over (or a generous bound).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits on the rewarded ad's message, since that request is sent last. The sleep gives the
    // worker real time, and the frame lets a finished load be handed over to the game thread.
    while (!Log::Contains("HandleRewardedAdLoaded event received") && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.RunFrames(1, DT);
    }
    // Also the check that the wait ended with a load and not by running out of time.
    ASSERT_TRUE(manager->ShowRewardAd());
    engine::GameObject* overlay = Ad(manager->RewardedUnitId());
    ASSERT_NE(overlay, nullptr);
    // The id noted is that of the thread raising the close event, after the ad itself was loaded
    // through the worker.
    AdManager::RewardAdClosed.Add([&] { loadedOn = std::this_thread::get_id(); });
    // Gets past the five-second countdown, so that the close button is active before it is
    // pressed.
    engine.RunFor(5.1, 0.1f);
    ClickIn(overlay, "BtnClose");
    engine.RunFrames(1, DT);
    EXPECT_EQ(loadedOn, std::this_thread::get_id());
}

}  // namespace
