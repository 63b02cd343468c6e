#pragma once
// RIFF/WAVE files with integer PCM samples: reading the format and length, and writing 16-bit
// files. Only what the game's clips need: 8- and 16-bit PCM, any channel count and rate.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint64_t frames = 0;  // samples per channel

    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

// Reads the "fmt " and "data" chunks; errors name what is wrong with the bytes.
Result<WavFormat> ParseWav(std::span<const uint8_t> bytes);

// A complete 16-bit PCM file; samples are interleaved when channels > 1.
std::vector<uint8_t> EncodeWav16(std::span<const int16_t> samples, int channels, int sampleRate);
Status WriteWav16(const std::filesystem::path& file, std::span<const int16_t> samples, int channels, int sampleRate);

}  // namespace engine
