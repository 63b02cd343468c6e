/*
 * Checks the WAV writer and reader together: samples are written and read back, and damaged input
 * is made mostly by patching or cutting a good file. The offsets in these tests rely on the
 * writer's 44-byte header, with the format chunk first and the sample data after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Wav.h"

using namespace engine;

namespace {
std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }
}  // namespace

TEST(WavTest, EncodedSamplesReadBackWithTheirFormat) {
    std::vector<int16_t> samples(44100 * 3 / 2 * 2, 100);  // 1.5 s of stereo
    auto bytes = EncodeWav16(samples, 2, 44100);
    // A 44-byte header and 2 bytes a sample: 132300 samples give 264644 bytes.
    EXPECT_EQ(bytes.size(), 44 + samples.size() * 2);
    auto format = ParseWav(bytes);
    ASSERT_TRUE(format) << format.ErrorText();
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->sampleRate, 44100);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_DOUBLE_EQ(format->LengthSeconds(), 1.5);
}

TEST(WavTest, DamagedFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> good = EncodeWav16(std::vector<int16_t>(10, 0), 1, 8000);
    // Gives a copy of the good file with the bytes from at onwards overwritten. The size stays the
    // same and std::copy checks no bounds, so a patch has to fit inside the file.
    auto with = [&](size_t at, std::string_view patch) {
        auto copy = good;
        std::copy(patch.begin(), patch.end(), copy.begin() + static_cast<long>(at));
        return copy;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // In the header the format chunk's name is at 12, the encoding at 20, the bits per sample at
    // 34 and the data chunk's name at 36. Numbers are little-endian, so \x18\x00 is 24; the
    // explicit length 2 keeps the zero byte in the string.
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", Bytes("hello, this is no sound file"), "not a RIFF/WAVE"},
        {"float samples", with(20, std::string("\x03\x00", 2)), "unsupported sample encoding"},
        {"24-bit", with(34, std::string("\x18\x00", 2)), "unsupported sample size"},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
        {"data first", with(12, "data"), "comes before the format chunk"},
    };
    for (const auto& c : cases) {
        auto format = ParseWav(c.bytes);
        ASSERT_FALSE(format) << c.name;
        EXPECT_NE(format.ErrorText().find(c.reason), std::string::npos) << c.name << ": " << format.ErrorText();
    }
}

TEST(WavTest, CutOffDataCountsAsFarAsItGoes) {
    auto bytes = EncodeWav16(std::vector<int16_t>(1000, 0), 1, 1000);
    // Leaves 500 whole samples and one odd byte, while the header still claims 1000. The half
    // sample is not counted.
    bytes.resize(44 + 500 * 2 + 1);
    auto format = ParseWav(bytes);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->frames, 500u);
}
