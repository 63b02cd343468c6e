/*
 * Sets up a whole result screen in a headless engine, for test classes to derive from. SetUp first
 * points the process-wide services at a scratch folder, the silent audio backend and the recording
 * share sheet, then registers the two scenes the screen can leave for, and at last calls Build.
 * Build wires the elements to the controllers and runs one frame, so a test starts with the screen
 * prepared and idle. Tests drive it through the manager and then read phases, positions, ad
 * counters, shared contents and started clips. The element pointers are good only while this scene
 * is still loaded.
 */
#pragma once
// A result screen laid out as the closing animation expects it (upper cover 1000 high, lower
// cover, cut line 1300 × 600 over a 1080 × 1920 parent, buttons container, video holder, three
// stars), with its three behaviours, a silent sound manager, a scratch data folder and settings
// store, a stand-in share sheet and stand-in ads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "support/Scratch.h"
#include "engine/platform/Settings.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VideoPlayer.h"
#include "screens/ClosingAnimationController.h"
#include "screens/NextStageAnimationController.h"
#include "screens/ResultAds.h"
#include "screens/ResultUIManager.h"
#include "services/AdManager.h"
#include "services/AppController.h"
#include "services/SceneManagerWithParameters.h"
#include "services/SoundManager.h"

namespace cheesepot::test {

inline constexpr float RESULT_DT = 1.0f / 60;

// Ads that answer as told and count what they were asked.
struct FakeResultAds : ResultAds {
    // The answer ShowInterstitial gives; a test sets it before pressing the button. False stands
    // for an ad that could not be shown.
    bool interstitialShown = false;
    int resultAdCalls = 0, playAdCalls = 0, interstitialCalls = 0;
    void ShowResultAd() override { ++resultAdCalls; }
    void ShowPlayAd() override { ++playAdCalls; }
    bool ShowInterstitial() override {
        // Counted whatever the answer is, so a test can tell an ad that was refused from one that
        // was never asked for.
        ++interstitialCalls;
        return interstitialShown;
    }
};

// Keeps what it was asked to share.
struct RecordingShareSheet : engine::ShareSheet {
    std::vector<engine::ShareContent> shared;
    // Stores a copy, so earlier entries stay readable after later presses. The completion callback
    // is dropped and never called.
    void Open(const engine::ShareContent& content, Done) override { shared.push_back(content); }
};

class ResultScreenTest : public ::testing::Test {
protected:
    // The expected cover destinations in the closing test are worked out from these sizes;
    // changing one means working those numbers out again.
    static constexpr float UPPER_HEIGHT = 1000;
    static constexpr float UNDER_HEIGHT = 1400;
    static constexpr float CUT_WIDTH = 1300;
    static constexpr float CUT_HEIGHT = 600;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::InitState(7);
        // The folders are set before Build, so the behaviours start with paths inside the scratch
        // folder and write nothing into real user data.
        engine::Paths::SetAssetPath(m_scratch / "assets");
        engine::Paths::SetPersistentDataPath(m_scratch / "data");
        engine::Settings::UseFile(m_scratch / "data" / "settings.json");
        engine::Graphics::UseHeadless(540, 960);
        engine::Graphics::SetDrawingEnabled(false);
        // The fixture never creates this file, so the tests do not depend on a font being there.
        engine::Font::SetFontFile((m_scratch / "no-font.ttf").string());
        // Chosen before Build creates the sound manager. The pointer is kept because Played reads
        // the backend's history.
        silent = &engine::Audio::UseSilent();
        engine::ShareSheet::Install(&sheet);
        // Both scenes are empty: a load can go through, and the tests need only the name of the
        // scene that follows.
        eng.RegisterScene(ResultUIManager::TOP_SCENE, [](engine::Scene&) {});
        eng.RegisterScene(ResultUIManager::GAMEPLAY_SCENE, [](engine::Scene&) {});
        Build();
    }

    // Looks up the active scene at each call, so after a load it gives the new scene, not the one
    // Build filled.
    engine::Scene& Scene() { return eng.ActiveScene(); }
    engine::RectTransform* Element(const std::string& name, engine::Transform* into, engine::Vec2 anchor,
                                   engine::Vec2 pivot, engine::Vec2 size) {
        auto* rect = engine::UI::CreateElement(Scene(), name, into)->GetComponent<engine::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        return rect;
    }

    void Build() {
        auto* canvas = engine::UI::CreateCanvas(Scene(), "ResultCanvas");
        parent = engine::UI::CreateElement(Scene(), "Parent", &canvas->transform())->GetComponent<engine::RectTransform>();
        engine::UI::Stretch(*parent);
        engine::Transform* p = &parent->transform();
        background = Element("Background", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920})->gameObject()
                         ->AddComponent<engine::UIImage>();
        nextBackground = Element("NextBackground", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920})->gameObject()
                             ->AddComponent<engine::UIImage>();
        holder = Element("VideoHolder", p, {0.5f, 0}, {0.5f, 0.5f}, {1080, 600});
        player = holder->gameObject()->AddComponent<engine::VideoPlayer>();
        player->isLooping = true;
        // Anchor and pivot both at the top: at y 0 the cover hangs from the upper edge, at y 1000
        // it is just out of sight above it.
        upper = Element("UpperScreenCover", p, {0.5f, 1}, {0.5f, 1}, {CUT_WIDTH, UPPER_HEIGHT});
        // The pivot is the top edge and the anchor the bottom of the screen, so y is the height of
        // the cover's top edge. At y 0 it lies wholly below the screen.
        under = Element("UnderScreenCover", p, {0.5f, 0}, {0.5f, 1}, {CUT_WIDTH, UNDER_HEIGHT});
        cutLine = Element("CutLine", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {CUT_WIDTH, CUT_HEIGHT});
        // Anchored and pivoted on the right edge: x 0 is the resting place, x 1080 one full width
        // outside.
        buttons = Element("ButtonsContainer", p, {1, 0.25f}, {1, 0.5f}, {1080, 300});
        // A child of the upper cover, as the title is, so both travel with it.
        stars = Element("StarsContainer", &upper->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 200});
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Fill";
        for (int i = 1; i <= 3; ++i) {
            auto* star = Element("Star_" + std::to_string(i), &stars->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
            auto* animator = Element("Filled", &star->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100})
                                 ->gameObject()->AddComponent<engine::Animator>();
            animator->clips.push_back(clip);
            // Disabled at first. Enabling the animator is what fills a star, and the tests take
            // Enabled() as the sign of it.
            animator->SetEnabled(false);
            filled.push_back(animator);
        }
        title = Element("StageTitle", &upper->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 100})
                    ->gameObject()->AddComponent<engine::UIText>();

        auto* sounds = Scene().CreateGameObject("SoundManager");
        sound = sounds->AddComponent<SoundManager>();
        // The loop runs over the addresses of the manager's pointers, so the assignment fills the
        // fields themselves.
        for (auto** source : {&sound->bgmSource, &sound->sfxSource, &sound->specialSfxSource,
                              &sound->cheeseMeltingSfxSource})
            *source = sounds->AddComponent<engine::AudioSource>();
        // The clip names are what Played counts by, so they must match the names used in the
        // tests.
        sound->starAchieved->clip = engine::AudioClip::Silence("star", 0.3);
        sound->resultSceneBackground->clip = engine::AudioClip::Silence("jingle", 2.0);

        // The manager and both animation controllers share one object; destroying it removes all
        // three at once.
        auto* controllers = Scene().CreateGameObject("ResultUIManager");
        closing = controllers->AddComponent<ClosingAnimationController>();
        closing->parent = parent;
        closing->background = background;
        closing->upperScreenCover = upper;
        closing->underScreenCover = under;
        closing->cutLine = cutLine;
        closing->starsContainer = stars->gameObject();
        closing->buttonsContainer = buttons->gameObject();
        closing->videoHolder = holder->gameObject();
        closing->videoPlayer = player;
        nextStage = controllers->AddComponent<NextStageAnimationController>();
        nextStage->background = nextBackground;
        // The same two covers serve both controllers: the closing animation brings them in and the
        // next-stage one takes them away.
        nextStage->upperScreenCover = upper;
        nextStage->underScreenCover = under;
        manager = controllers->AddComponent<ResultUIManager>();
        manager->videoHolder = holder->gameObject();
        manager->videoPlayer = player;
        manager->closingAnimationController = closing;
        manager->nextStageAnimationController = nextStage;
        manager->stageTitle = title;
        // With a single clip in the list, the choice of video cannot vary.
        manager->resultVideoClips = {engine::VideoClip::MakeDemo("clip", 8, 8, 2, {0, 0, 0, 1}, {1, 1, 1, 1})};
        manager->ads = &ads;
        // All references have to be set by now, since this frame prepares the positions the tests
        // first look at.
        eng.Frame(RESULT_DT);  // every behaviour starts
    }

    int Played(const std::string& clip) const {
        int n = 0;
        // Adds 1 for a start of the named clip and 0 for others, over the whole history.
        for (const auto& started : silent->History()) n += started.clip == clip;
        return n;
    }
    // Frames until pred holds (or the time is up); whether it held.
    template <class Pred>
    bool RunUntil(Pred pred, double seconds = 10) {
        // Seconds of game time, counted from the call.
        const double end = eng.Time().time + seconds;
        while (!pred() && eng.Time().time < end) eng.Frame(RESULT_DT);
        // Asked once more after the loop, so a condition that comes true in the last frame still
        // counts. The predicate is called repeatedly and should change nothing.
        return pred();
    }

    // Declared before the engine, so it is built first and destroyed last: the folder exists for
    // as long as the engine does.
    engine::test::ScratchFolder m_scratch;
    engine::Engine eng;
    engine::SilentAudioBackend* silent = nullptr;
    RecordingShareSheet sheet;
    FakeResultAds ads;
    engine::RectTransform* parent = nullptr;
    engine::UIImage* background = nullptr;
    engine::UIImage* nextBackground = nullptr;
    engine::RectTransform* holder = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::RectTransform* upper = nullptr;
    engine::RectTransform* under = nullptr;
    engine::RectTransform* cutLine = nullptr;
    engine::RectTransform* buttons = nullptr;
    engine::RectTransform* stars = nullptr;
    // In star order: index 0 belongs to Star_1.
    std::vector<engine::Animator*> filled;
    engine::UIText* title = nullptr;
    SoundManager* sound = nullptr;
    ClosingAnimationController* closing = nullptr;
    NextStageAnimationController* nextStage = nullptr;
    ResultUIManager* manager = nullptr;
};

}  // namespace cheesepot::test
