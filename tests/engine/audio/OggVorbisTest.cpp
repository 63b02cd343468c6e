/*
 * Checks the Ogg Vorbis encoder, format reader and decoder against one another with a computed
 * tone, then follows an .ogg file from disk through a clip to the mixer. The encoder makes the
 * valid input for all of these tests, so a fault in it shows up in the others too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/Scratch.h"

using namespace engine;

namespace {
constexpr int RATE = 44100;

// A 440 Hz tone of the given length, at half scale.
std::vector<float> Tone(int frames, int channels = 1) {
    // Channels are interleaved: frame i of channel c is at i * channels + c, so stereo frame 3
    // fills places 6 and 7, both with the same value.
    std::vector<float> s(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i) * channels + c] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i / RATE));
    return s;
}

TEST(OggVorbisTest, StreamKeepsItsLengthAndSound) {
    // Vorbis codes sound in blocks whose size is a power of two, and none of these lengths (44100,
    // 12345 and 132317 frames) fills such blocks evenly. The exact count has to survive that, or a
    // loop would gain a gap.
    struct Case {
        int frames, channels;
    } cases[] = {{RATE, 1}, {12345, 2}, {RATE * 3 + 17, 1}};
    for (const Case& c : cases) {
        const auto samples = Tone(c.frames, c.channels);
        auto bytes = EncodeOggVorbis(samples, c.channels, RATE);
        ASSERT_TRUE(bytes.Ok()) << bytes.ErrorText();
        EXPECT_TRUE(IsOgg(*bytes));
        // PCM takes 2 bytes a sample, so 44100 mono samples are 88200 bytes and the stream must
        // stay below 22050.
        EXPECT_LT(bytes->size(), samples.size() * 2 / 4) << "a quarter of 16-bit PCM at most";
        auto format = ParseOggVorbis(*bytes);
        ASSERT_TRUE(format.Ok()) << format.ErrorText();
        EXPECT_EQ(format->channels, c.channels);
        EXPECT_EQ(format->sampleRate, RATE);
        EXPECT_EQ(format->frames, static_cast<uint64_t>(c.frames)) << "a loop stays exactly as long";
        auto decoded = DecodeOggVorbis(*bytes);
        ASSERT_TRUE(decoded.Ok()) << decoded.ErrorText();
        ASSERT_EQ(decoded->size(), samples.size());
        double error = 0, signal = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            // Decoded samples are on the 16-bit scale; dividing by 32768 brings them to the -1 to
            // 1 scale of the input.
            const double d = (*decoded)[i] / 32768.0 - samples[i];
            error += d * d;
            signal += samples[i] * samples[i];
        }
        // This is a ratio of energies, so 0.01 is 10 * log10(0.01) = -20 dB. As samples are
        // compared place by place, a shift in time would fail here too, even if the tone sounded
        // right.
        EXPECT_LT(error / signal, 0.01) << "under -20 dB of error";
        auto again = EncodeOggVorbis(samples, c.channels, RATE);
        // An Ogg stream carries a serial number in its pages, so equal bytes need that number to
        // be the same from one call to the next.
        EXPECT_EQ(*again, *bytes) << "the same samples give the same bytes";
    }
}

TEST(OggVorbisTest, DamagedOrForeignBytesAreErrors) {
    auto bytes = EncodeOggVorbis(Tone(RATE), 1, RATE).Value();
    EXPECT_FALSE(ParseOggVorbis(std::vector<uint8_t>{'R', 'I', 'F', 'F'}).Ok());
    // The first 60 bytes still begin like an Ogg stream but end before the Vorbis headers are
    // complete, so a look at the start alone would not notice the damage.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 60);
    EXPECT_FALSE(ParseOggVorbis(cut).Ok());
    EXPECT_FALSE(AudioClip::FromFile("cut", cut).Ok());
    EXPECT_FALSE(EncodeOggVorbis(Tone(100), 0, RATE).Ok());
}

TEST(OggVorbisTest, ClipsLoadFromOggFilesAndPlayOnTheMixer) {
    engine::test::ScratchFolder assets;
    Paths::SetAssetPath(assets.Path());
    // 22050 stereo frames are 44100 samples; the length counts frames, so it is 0.5 s and not 1 s.
    auto bytes = EncodeOggVorbis(Tone(RATE / 2, 2), 2, RATE).Value();
    assets.Write("Sounds/music.ogg", std::string(bytes.begin(), bytes.end()));
    auto clip = AudioClip::Load("Sounds/music");
    ASSERT_TRUE(clip.Ok()) << clip.ErrorText();
    EXPECT_EQ((*clip)->Channels(), 2);
    EXPECT_DOUBLE_EQ((*clip)->Length(), 0.5);

    engine::test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto opened = MixerAudioBackend::Open();
    // The file checks above have already run, so a machine without the driver skips just the
    // playing part.
    if (!opened) GTEST_SKIP() << opened.ErrorText();
    Log::Clear();
    const VoiceId voice = opened.Value()->Start(*clip, true, 1.0f);
    EXPECT_EQ(opened.Value()->State(voice), VoiceState::Playing);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0u);
}
}  // namespace
