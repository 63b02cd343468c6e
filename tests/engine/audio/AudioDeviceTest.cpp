// The device back end, on SDL's dummy driver (no sound card needed), and the fall-back to the
// silent back end when no driver opens.
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"
#include "support/Scratch.h"

using namespace engine;
using engine::test::ScopedEnv;

TEST(AudioDeviceTest, WithoutADeviceTheSilentBackEndPlaysAfterOneWarning) {
    // SDL reads this variable when its audio starts, so it has to be set before the back end is
    // opened. A name that no driver has makes the opening fail.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // The log is static and may hold lines from earlier work; the exact counts below need it
    // empty.
    Log::Clear();
    AudioBackend& backend = Audio::OpenDefault();
    EXPECT_EQ(backend.Name(), "silent");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "No audio device"), 1u);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST(AudioDeviceTest, MixerVoicesPauseResumeAndStop) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto opened = MixerAudioBackend::Open();
    // Where not even the dummy driver opens there is no mixer to test, so the test is skipped and
    // does not fail.
    if (!opened) GTEST_SKIP() << opened.ErrorText();
    auto& mixer = *opened.Value();
    auto clip = AudioClip::Silence("hum", 1.0);
    std::vector<VoiceId> voices;
    // Four voices more than FIRST_CHANNELS. They loop, so none can end by itself before its state
    // is read.
    for (int i = 0; i < MixerAudioBackend::FIRST_CHANNELS + 4; ++i) voices.push_back(mixer.Start(clip, true, 0.5f));
    for (VoiceId v : voices) ASSERT_EQ(mixer.State(v), VoiceState::Playing) << "channels are added as needed";
    mixer.Pause(voices[0]);
    EXPECT_EQ(mixer.State(voices[0]), VoiceState::Paused);
    mixer.Resume(voices[0]);
    EXPECT_EQ(mixer.State(voices[0]), VoiceState::Playing);
    mixer.Stop(voices[1]);
    EXPECT_EQ(mixer.State(voices[1]), VoiceState::Stopped);
    VoiceId reused = mixer.Start(clip, true, 1.0f);
    EXPECT_EQ(mixer.State(reused), VoiceState::Playing);
    EXPECT_EQ(mixer.State(voices[1]), VoiceState::Stopped) << "a freed channel's new voice is not the old one";
}
