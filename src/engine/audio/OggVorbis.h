#pragma once
// Ogg Vorbis files through libvorbis: encoding float samples (the music loops), and reading a
// file's format and length. The whole stream is kept: a decoder plays exactly the samples that
// were encoded, so a loop stays as long as it was made.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/core/Result.h"

namespace engine {

// The bytes start like an Ogg stream ("OggS").
bool IsOgg(std::span<const uint8_t> bytes);

// Samples in -1..1, interleaved when channels > 1; quality from -0.1 (smallest) to 1 (best).
// Deterministic: the same samples give the same bytes.
Result<std::vector<uint8_t>> EncodeOggVorbis(std::span<const float> samples, int channels, int sampleRate,
                                             float quality = 0.4f);

// Channels, rate and length of a Vorbis stream (bitsPerSample 16: what it decodes to).
Result<WavFormat> ParseOggVorbis(std::span<const uint8_t> bytes);

// The whole stream as 16-bit samples, interleaved when there are several channels.
Result<std::vector<int16_t>> DecodeOggVorbis(std::span<const uint8_t> bytes);

}  // namespace engine
