/*
 * Checks the silent back end by itself, on a clock that the test owns: it takes a function that
 * gives the time, so no engine or frame is needed. The time stays at 0 throughout.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"

using namespace engine;

TEST(SilentAudioBackendTest, ClipOfNoLengthIsOverAtOnce) {
    double now = 0;
    SilentAudioBackend silent([&] { return now; });
    VoiceId once = silent.Start(AudioClip::Silence("empty", 0), false, 1);
    // A loop of no length has nothing to repeat, so it ends as well instead of playing for ever.
    VoiceId looped = silent.Start(AudioClip::Silence("empty", 0), true, 1);
    EXPECT_NE(once, 0u);
    EXPECT_EQ(silent.State(once), VoiceState::Stopped);
    EXPECT_EQ(silent.State(looped), VoiceState::Stopped);
}

TEST(SilentAudioBackendTest, VoiceIdsNeverRepeatAcrossBackEnds) {
    double now = 0;
    auto clip = AudioClip::Silence("one", 1);
    SilentAudioBackend first([&] { return now; });
    VoiceId old = first.Start(clip, true, 1);
    SilentAudioBackend second([&] { return now; });
    VoiceId fresh = second.Start(clip, true, 1);
    EXPECT_NE(old, fresh);
    EXPECT_EQ(second.State(old), VoiceState::Stopped);
}
