/*
 * Drives a SoundManager on a running engine with a silent audio backend, and judges it by the
 * backend's play history, the audio sources, the stored settings and the events raised. Most tests
 * get their manager from Make, which fills sources and clip slots before a frame starts it, and
 * then move time on with Run. Make's clips last 2 seconds and are named after their slots, so
 * expected times and volumes can be worked out by hand. The live manager is held in the static
 * Instance, and a second one can take over only once the first is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "services/SoundManager.h"
#include "services/SoundManagerSetup.h"
#include "services/UIHelper.h"

using namespace cheesepot;
using engine::AudioClip;
using engine::AudioSource;
using engine::Settings;

namespace {
// Seconds per frame. The timing checks stay at least one such step away from the moment they test,
// for example 1.35 s and 1.45 s around a release at 1.4 s.
constexpr float DT = 0.05f;

struct SoundManagerTest : ::testing::Test {
    engine::Engine engine;
    // Members are initialised in declaration order, so the engine exists before the silent backend
    // is asked for.
    engine::SilentAudioBackend& silent = engine::Audio::UseSilent();

    // A manager with every slot holding a 2-second clip named after it; started.
    SoundManager* Make(bool withSpecialSource = true) {
        auto* object = engine::CreateGameObject("SoundManager");
        auto* manager = object->AddComponent<SoundManager>();
        // A manager created while another lives can already be destroyed here. Returning early
        // keeps sources and clips off its object and runs no frame; the caller must not play
        // anything through the returned pointer.
        if (manager->IsDestroyed()) return manager;
        auto source = [&] {
            auto* s = object->AddComponent<AudioSource>();
            s->playOnAwake = false;
            return s;
        };
        // Sources and clips have to be in place before the frame below, because Start applies the
        // stored mute settings to these sources.
        manager->bgmSource = source();
        manager->sfxSource = source();
        manager->specialSfxSource = withSpecialSource ? source() : nullptr;
        manager->cheeseMeltingSfxSource = source();
        for (auto* slot : {&manager->topSceneBackground, &manager->background, &manager->button,
                           &manager->cheeseMelting, &manager->resultSceneBackground})
            (*slot)->clip = AudioClip::Silence(SlotName(*manager, *slot), 2.0);
        engine.Frame(DT);  // Start
        return manager;
    }
    // The next run's manager: the live one goes first.
    SoundManager* Remake(bool withSpecialSource = true) {
        // Destroyed at once rather than later: Make creates the next manager straight away, and
        // that one would remove itself if the old one still held Instance.
        if (SoundManager::Instance) engine::DestroyImmediate(SoundManager::Instance->gameObject());
        silent.ClearHistory();
        return Make(withSpecialSource);
    }
    // Matches the slot by pointer identity, not by content. Whatever matches none of the four
    // tests is called "result", so a further slot in Make's list needs its own branch here.
    static std::string SlotName(const SoundManager& m, const std::shared_ptr<SoundManager::Sound>& s) {
        if (s == m.topSceneBackground) return "title";
        if (s == m.background) return "game";
        if (s == m.button) return "button";
        if (s == m.cheeseMelting) return "melt";
        return "result";
    }
    // Keeps the order of the history, so the result's size counts the plays and its n-th entry is
    // the n-th play's volume. A muted play is listed too, as 0.
    std::vector<float> VolumesOf(const std::string& clip) const {
        std::vector<float> volumes;
        for (const auto& s : silent.History())
            if (s.clip == clip) volumes.push_back(s.volume);
        return volumes;
    }
    void Run(double seconds) { engine.RunFor(seconds, DT); }
};

// Collects the values an event passes, in call order. The listener holds this recorder's address,
// so the recorder must stay in place while the event can still be raised.
struct Recorder {
    std::vector<bool> calls;
    engine::ListenerId Listen(engine::Event<bool>& event) {
        return event.Add([this](bool on) { calls.push_back(on); });
    }
};

}  // namespace

TEST_F(SoundManagerTest, PlaysBeyondTheLimitAreDroppedUntilAPlaceIsFree) {
    SoundManager* m = Make();
    // All eight requests fall in the same frame, so no place can come free between them.
    for (int i = 0; i < 8; ++i) m->PlaySound(m->button);
    EXPECT_EQ(VolumesOf("button").size(), 7u) << "the eighth request plays nothing";
    EXPECT_EQ(m->button->simultaneousPlayCount, 7);
    Run(1.5);  // 0.7 x 2 s
    EXPECT_EQ(m->button->simultaneousPlayCount, 0);
    m->PlaySound(m->button);
    // 7 + 1: the dropped request was not queued for later, or the history would hold 9 by now.
    EXPECT_EQ(VolumesOf("button").size(), 8u);
}

TEST_F(SoundManagerTest, OverlappingCopiesPlayQuieterWhenScaled) {
    struct Case {
        bool autoScale;
        float maxScale;
        std::vector<float> volumes;
    };
    // With scaling on, the n-th overlapping copy plays at maxScale / n: 0.6 gives 0.6, 0.3 and
    // 0.2. With it off, each copy plays at full volume.
    const std::vector<Case> cases = {
        {true, 1.0f, {1.0f, 0.5f, 1.0f / 3}},
        {false, 1.0f, {1.0f, 1.0f, 1.0f}},
        {true, 0.6f, {0.6f, 0.3f, 0.2f}},
    };
    SoundManager* m = Make();
    for (const auto& c : cases) {
        silent.ClearHistory();
        for (int i = 0; i < 3; ++i) m->PlaySound(m->button, false, c.autoScale, c.maxScale);
        auto volumes = VolumesOf("button");
        ASSERT_EQ(volumes.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(volumes[i], c.volumes[i]) << c.autoScale << " " << c.maxScale;
        // Lets the three places go before the next case. Otherwise its first copy would count as
        // the fourth and, when scaled, start at a quarter of the volume.
        Run(1.5);
    }
}

TEST_F(SoundManagerTest, APlaceIsReleasedAfterSeventyPercentOfTheClip) {
    SoundManager* m = Make();
    m->PlaySound(m->button);
    Run(1.35);
    EXPECT_EQ(m->button->simultaneousPlayCount, 1);
    // Now at 1.45 s. The place is free although the clip has 0.55 s left, so the source still
    // counts one sounding copy while simultaneousPlayCount is back to 0.
    Run(0.1);
    EXPECT_EQ(m->button->simultaneousPlayCount, 0) << "released at 1.4 s, before the clip ends";
    EXPECT_EQ(m->sfxSource->OneShotCount(), 1);
}

TEST_F(SoundManagerTest, PlacesAreHeldWhileTheGameIsPaused) {
    SoundManager* m = Make();
    for (int i = 0; i < 7; ++i) m->PlaySound(m->button);
    engine::Time::SetTimeScale(0);
    // 100 frames of 0.05 s make 5 s, far beyond the 1.4 s a place is held. None comes free because
    // the release waits on scaled time, which stands still at 0.
    engine.RunFrames(100, DT);
    m->PlaySound(m->button);
    EXPECT_EQ(VolumesOf("button").size(), 7u) << "an eighth click during a pause plays nothing";
    engine::Time::SetTimeScale(1);
    Run(1.5);
    m->PlaySound(m->button);
    EXPECT_EQ(VolumesOf("button").size(), 8u);
}

TEST_F(SoundManagerTest, MutedEffectsStillTakePlaces) {
    SoundManager* m = Make();
    m->SetSoundOn(false);
    for (int i = 0; i < 8; ++i) m->PlaySound(m->button);
    EXPECT_EQ(m->button->simultaneousPlayCount, 7);
    // Sound off mutes the source but does not block the request: seven plays reach the backend at
    // volume 0, and the eighth is still refused by the limit.
    EXPECT_EQ(VolumesOf("button"), std::vector<float>(7, 0.0f));
}

TEST_F(SoundManagerTest, SpecialSoundsUseTheirOwnSourceWhenThereIsOne) {
    for (bool withSpecial : {true, false}) {
        SoundManager* m = Remake(withSpecial);
        m->PlaySound(m->resultSceneBackground, true);
        m->PlaySound(m->button);
        // Without a special source the jingle shares sfxSource with the click, hence 2 copies
        // there instead of 1. StopSound(true) then silences both; with a separate source the click
        // plays on.
        AudioSource* jingleSource = withSpecial ? m->specialSfxSource : m->sfxSource;
        EXPECT_EQ(jingleSource->OneShotCount(), withSpecial ? 1 : 2);
        m->StopSound(true);
        EXPECT_EQ(jingleSource->OneShotCount(), 0) << withSpecial;
        EXPECT_EQ(silent.PlayingCount(), withSpecial ? 1 : 0) << "without a special source the ordinary one stops";
    }
}

TEST_F(SoundManagerTest, StoredSettingsApplyWhenTheManagerStarts) {
    SoundManager* m = Make();
    EXPECT_FALSE(m->IsMusicOff());
    EXPECT_FALSE(m->IsSoundOff());
    EXPECT_FALSE(m->sfxSource->mute);
    // The fallback -1 would come back if the key were absent, so 1 shows that Start stored the
    // default.
    EXPECT_EQ(Settings::GetInt("SoundPreference", -1), 1) << "start writes the settings it applies";

    Settings::SetInt("SoundPreference", 0);
    Recorder sound;
    // Attached before Remake, so that an event raised while the new manager starts would be
    // caught.
    sound.Listen(SoundManager::SoundStatusChanged);
    SoundManager* restarted = Remake();
    for (AudioSource* s : {restarted->sfxSource, restarted->specialSfxSource, restarted->cheeseMeltingSfxSource})
        EXPECT_TRUE(s->mute);
    // Music has its own key, so a stored sound setting of 0 leaves the music source alone.
    EXPECT_FALSE(restarted->bgmSource->mute);
    EXPECT_TRUE(sound.calls.empty()) << "a stored 0 or 1 raises nothing at start";
}

TEST_F(SoundManagerTest, OnlyAStoredZeroCountsAsOff) {
    struct Case {
        const char* stored;
        bool off;
    };
    // One manager serves all the cases: IsMusicOff and IsSoundOff must read the settings on each
    // call, as the stored values change behind its back.
    SoundManager* m = Make();
    for (const Case& c : std::vector<Case>{{nullptr, false}, {"0", true}, {"1", false}, {"5", false}, {"-1", false}}) {
        // Removes the previous case's values; the nullptr case stands for keys that are absent.
        Settings::DeleteAll();
        if (c.stored) {
            Settings::SetInt("MusicPreference", std::stoi(c.stored));
            Settings::SetInt("SoundPreference", std::stoi(c.stored));
        }
        EXPECT_EQ(m->IsMusicOff(), c.off) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(m->IsSoundOff(), c.off) << (c.stored ? c.stored : "absent");
    }
}

TEST_F(SoundManagerTest, MusicSwitchedOffPausesAndOnContinuesWhereItWas) {
    SoundManager* m = Make();
    Recorder music;
    music.Listen(SoundManager::MusicStatusChanged);
    m->PlayMusic(m->topSceneBackground, true);
    Run(0.5);
    m->ToggleMusic();
    EXPECT_EQ(m->MusicState(), SoundManager::PlayingState::Paused);
    EXPECT_TRUE(m->bgmSource->mute);
    EXPECT_EQ(Settings::GetInt("MusicPreference", -1), 0);
    // Longer than the 2 s clip on purpose: had the loop kept running, it would stand at 3.5 - 2 =
    // 1.5 s instead of 0.5 s.
    Run(3.0);
    m->SetMusicOn(false);
    EXPECT_EQ(music.calls, std::vector<bool>{false}) << "already off: no second event";
    m->ToggleMusic();
    EXPECT_EQ(m->MusicState(), SoundManager::PlayingState::Playing);
    EXPECT_FALSE(m->bgmSource->mute);
    EXPECT_NEAR(m->bgmSource->PlaybackTime(), 0.5, 0.01);
    EXPECT_EQ(music.calls, (std::vector<bool>{false, true}));
}

TEST_F(SoundManagerTest, PlayMusicKeepsTheTrackThatPlays) {
    SoundManager* m = Make();
    m->PlayMusic(m->topSceneBackground, true);
    m->PlayMusic(m->background, true);
    EXPECT_EQ(m->bgmSource->clip, m->topSceneBackground->clip);
    EXPECT_TRUE(m->bgmSource->loop);
    // The request for the second track was ignored while the first played. Once the music is
    // stopped, the same request takes effect.
    m->StopMusic();
    EXPECT_EQ(m->MusicState(), SoundManager::PlayingState::Stopped);
    m->PlayMusic(m->background, false);
    EXPECT_EQ(m->bgmSource->clip, m->background->clip);
    EXPECT_EQ(m->MusicState(), SoundManager::PlayingState::Playing);
}

TEST_F(SoundManagerTest, MusicSwitchedOffBeforeItStartsPlaysMuted) {
    Settings::SetInt("MusicPreference", 0);
    SoundManager* m = Make();
    m->PlayMusic(m->topSceneBackground, true);
    // Unlike switching off during playback, which pauses, a setting that was off beforehand lets
    // the track run with its source muted.
    EXPECT_EQ(m->MusicState(), SoundManager::PlayingState::Playing);
    EXPECT_TRUE(m->bgmSource->IsPlaying());
    EXPECT_TRUE(m->bgmSource->mute);
}

TEST_F(SoundManagerTest, TheMeltLoopIsNotRestartedWhilePlaying) {
    SoundManager* m = Make();
    m->PlayCheeseMeltingSFX();
    Run(0.5);
    m->PlayCheeseMeltingSFX();
    // Melting and boiling share one source and one clip, so either name leaves a running loop
    // alone and either stop call ends it.
    m->PlayPotBoilingSFX();
    EXPECT_NEAR(m->cheeseMeltingSfxSource->PlaybackTime(), 0.5, 0.01);
    EXPECT_TRUE(m->cheeseMeltingSfxSource->loop);
    Run(5.0);
    EXPECT_TRUE(m->cheeseMeltingSfxSource->IsPlaying());
    m->StopPotMeltingSFX();
    EXPECT_FALSE(m->cheeseMeltingSfxSource->IsPlaying());
    m->PlayPotBoilingSFX();
    m->StopCheeseMeltingSFX();
    EXPECT_FALSE(m->cheeseMeltingSfxSource->IsPlaying());
    // Two starts in all: the first call and the one after StopPotMeltingSFX. The repeated calls in
    // between left no entry.
    EXPECT_EQ(VolumesOf("melt").size(), 2u);
}

TEST_F(SoundManagerTest, ToggleSoundFlipsAndTellsListenersInOrder) {
    SoundManager* m = Make();
    std::vector<std::string> order;
    SoundManager::SoundStatusChanged.Add([&](bool on) { order.push_back(std::string("first ") + (on ? "on" : "off")); });
    SoundManager::SoundStatusChanged.Add([&](bool on) { order.push_back(std::string("second ") + (on ? "on" : "off")); });
    // Listeners get the new state, not the old one, and are called in the order they were added.
    m->ToggleSound();
    EXPECT_TRUE(m->IsSoundOff());
    EXPECT_TRUE(m->sfxSource->mute);
    m->ToggleSound();
    EXPECT_FALSE(m->cheeseMeltingSfxSource->mute);
    EXPECT_EQ(order, (std::vector<std::string>{"first off", "second off", "first on", "second on"}));
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItselfAndTheFirstSurvivesLoads) {
    engine.RegisterScene("Menu", [this](engine::Scene&) { Make(); });
    engine.LoadScene("Menu");
    SoundManager* first = SoundManager::Instance;
    ASSERT_NE(first, nullptr);
    first->PlayMusic(first->topSceneBackground, true);
    // The scene's builder calls Make again. The first manager is still alive, so the new one is
    // destroyed and Make returns before adding sources.
    engine.LoadScene("Menu");
    engine.Frame(DT);
    EXPECT_EQ(SoundManager::Instance, first);
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_TRUE(first->bgmSource->IsPlaying()) << "the music goes on across the load";
}

TEST_F(SoundManagerTest, ButtonHelperPlaysTheClickWhenAManagerLives) {
    // The helper is created before the manager, so it has to look for one at each click rather
    // than once at creation.
    auto* helper = engine::CreateGameObject("button")->AddComponent<UIHelper>();
    helper->PlayButtonSoundEffect();  // no manager yet: nothing
    SoundManager* m = Make();
    helper->PlayButtonSoundEffect();
    EXPECT_EQ(VolumesOf("button"), std::vector<float>{1.0f});
    EXPECT_EQ(m->button->simultaneousPlayCount, 1);
}

TEST_F(SoundManagerTest, TheGameSetupLoadsEveryClip) {
    SoundManager* m = CreateSoundManager(engine.ActiveScene());
    ASSERT_NE(m, nullptr);
    for (const auto& slot : {m->topSceneBackground, m->background, m->button, m->cheeseCut, m->burnerStart,
                             m->cheeseMelting, m->starAchieved, m->resultSceneBackground,
                             m->ingredientFellInPotSound, m->gameOver, m->gameCleared, m->countdownTick})
        EXPECT_NE(slot->clip, nullptr);
    // Checked besides the pointers, so an error logged for a path under Sounds/ fails the test
    // even if the slot holds a clip.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Sounds/"));
    // The two music loops last a minute or more, so their bars do not come round every few seconds.
    for (const auto& music : {m->topSceneBackground, m->background})
        EXPECT_GE(music->clip->Length(), 60.0) << music->clip->Name();
    // A second call returns null, not the living manager, so callers that need that one must use
    // Instance.
    EXPECT_EQ(CreateSoundManager(engine.ActiveScene()), nullptr) << "one manager for the run";
}
