/*
 * Checks how a source turns its calls and fields into voices, on the silent back end, which
 * records the voices started in History and needs no device. The fixture makes the engine, the
 * back end and a source in that order; a test then gives the source a clip, calls it and moves
 * time on with Run. History is in starting order, so index 0 is the main clip wherever Play came
 * before the one-shots.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// The durations used below are whole numbers of such frames, for example 1.9 s = 38 frames and
// 0.25 s = 5 frames.
constexpr float DT = 0.05f;

struct AudioSourceTest : ::testing::Test {
    // Members are built in the order they are declared, so the engine exists before MakeSource
    // creates an object, and it is destroyed after the members below it.
    Engine engine;
    SilentAudioBackend& silent = Audio::UseSilent();
    AudioSource* source = MakeSource();
    AudioClipPtr twoSeconds = AudioClip::Silence("two", 2.0);
    AudioClipPtr half = AudioClip::Silence("half", 0.5);

    static AudioSource* MakeSource() {
        auto* s = CreateGameObject("speaker")->AddComponent<AudioSource>();
        // Keeps enabling from starting a clip, so that the voices in a test come from its own
        // calls. The test of playOnAwake builds a separate source with the default value.
        s->playOnAwake = false;
        return s;
    }
    void Run(double seconds) { engine.RunFor(seconds, DT); }
};
}  // namespace

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLength) {
    source->clip = twoSeconds;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Run(1.9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 1.9, 0.01);
    // 1.9 + 0.2 = 2.1 s, just past the clip's 2 s.
    Run(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWrapsItsTime) {
    source->clip = twoSeconds;
    source->loop = true;
    source->Play();
    Run(5.0);
    EXPECT_TRUE(source->IsPlaying());
    // 5 s are two full passes of 2 s and 1 s of the third.
    EXPECT_NEAR(source->PlaybackTime(), 1.0, 0.01);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    source->clip = twoSeconds;
    source->Play();
    Run(1.5);
    source->Play();
    Run(1.5);
    EXPECT_TRUE(source->IsPlaying());
    // 3 s have passed since the first Play, more than the clip lasts, so a source that had not
    // restarted would have ended. The time counts from the second Play.
    EXPECT_NEAR(source->PlaybackTime(), 1.5, 0.01);
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhileTheGameIsPaused) {
    source->clip = twoSeconds;
    source->Play();
    Time::SetTimeScale(0);
    engine.RunFrames(50, DT);  // 2.5 s of frames, no game time
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAtTheirScaleAndEndByThemselves) {
    source->clip = twoSeconds;
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(half, 0.5f);
    source->PlayOneShot(half, 1.0f);
    EXPECT_EQ(source->OneShotCount(), 2);
    ASSERT_EQ(silent.History().size(), 3u);
    // A one-shot's volume is the source volume times its scale: 0.5 * 0.5 = 0.25 here and 0.5 *
    // 1.0 = 0.5 for the next.
    EXPECT_FLOAT_EQ(silent.History()[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(silent.History()[2].volume, 0.5f);
    EXPECT_FALSE(silent.History()[1].loop);
    EXPECT_NEAR(source->PlaybackTime(), 0.0, 1e-9) << "a one-shot does not restart the main clip";
    // 0.6 s outlast the 0.5 s one-shots but not the 2 s clip.
    Run(0.6);
    EXPECT_EQ(source->OneShotCount(), 0);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsEveryVoiceAndUnPauseContinuesWhereItStopped) {
    source->clip = twoSeconds;
    source->Play();
    source->PlayOneShot(half);
    Run(0.25);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Ten seconds would end both voices many times over if the pause did not hold their positions.
    Run(10.0);
    EXPECT_NEAR(source->PlaybackTime(), 0.25, 0.01);
    EXPECT_EQ(silent.PlayingCount(), 0);
    source->Resume();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 1) << "the one-shot had 0.25 s left";
    // 0.25 s before the pause and 1.6 s after it make 1.85 s, so the clip still plays; the next
    // 0.2 s bring it to 2.05 s and end it.
    Run(1.6);
    EXPECT_TRUE(source->IsPlaying());
    Run(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
    source->clip = twoSeconds;
    source->loop = true;
    source->Play();
    // No time is run after this start, so a count of 0 below can come only from Stop and not from
    // the one-shot reaching its end.
    source->PlayOneShot(twoSeconds);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->OneShotCount(), 0);
    EXPECT_EQ(silent.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, MutedVoicesStillPlayAtZeroVolume) {
    source->clip = twoSeconds;
    source->SetVolume(0.8f);
    source->SetMute(true);
    source->Play();
    source->PlayOneShot(half, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // Muting starts the voices at volume 0 instead of holding them back, so there is a running
    // voice to make audible later.
    EXPECT_FLOAT_EQ(silent.History()[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(silent.History()[1].volume, 0.0f);
    source->SetMute(false);
    // SetMute reaches running voices at once, with no frame in between. The one-shot keeps its own
    // scale through the mute: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(silent.Volume(silent.History()[0].voice), 0.8f);
    EXPECT_FLOAT_EQ(silent.Volume(silent.History()[1].voice), 0.4f);
}

TEST_F(AudioSourceTest, FieldsWrittenDirectlyApplyAtTheLateTick) {
    source->clip = twoSeconds;
    source->Play();
    // A plain write to the field calls nothing, so the voice learns of it when the source next
    // ticks, in the frame below.
    source->mute = true;
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(silent.Volume(silent.History()[0].voice), 0.0f);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(silent.History().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    auto prototype = GameObject::CreateTemplate("speaker");
    auto* settings = prototype->AddComponent<AudioSource>();
    settings->clip = twoSeconds;
    settings->loop = true;
    settings->volume = 0.3f;
    // playOnAwake is left at its default here. The template itself starts no voice, which is why
    // the copy's voice is the first in History.
    auto* copy = Instantiate(*prototype)->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FLOAT_EQ(silent.History().at(0).volume, 0.3f);
    EXPECT_TRUE(silent.History().at(0).loop);
    copy->SetEnabled(false);
    EXPECT_FALSE(copy->IsPlaying());
    copy->Play();
    EXPECT_FALSE(copy->IsPlaying()) << "a disabled source does not play";
    // Enabling plays the clip again, so playOnAwake acts on a later enabling as well as on the
    // first.
    copy->SetEnabled(true);
    EXPECT_TRUE(copy->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsVoices) {
    source->clip = twoSeconds;
    source->loop = true;
    source->Play();
    // The clip loops and would not end by itself. No frame follows, so the voice has to be stopped
    // inside this call.
    DestroyImmediate(source->gameObject());
    EXPECT_EQ(silent.PlayingCount(), 0);
}

