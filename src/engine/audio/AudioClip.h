#pragma once
// A sound asset: the encoded bytes of its file (WAV or Ogg Vorbis) with their name, format and
// length. Clips are shared
// (std::shared_ptr) and never change once made; back ends prepare their own playable copy.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Wav.h"
#include "engine/core/Result.h"

namespace engine {

class AudioClip {
public:
    // A clip from the bytes of a WAV or Ogg Vorbis file (told apart by their first bytes).
    static Result<std::shared_ptr<const AudioClip>> FromFile(std::string name, std::vector<uint8_t> bytes);
    // A clip from 16-bit samples (interleaved when channels > 1).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::span<const int16_t> samples,
                                                        int channels, int sampleRate);
    // Silence of the given length (at a low rate, so lengths in milliseconds are exact).
    static std::shared_ptr<const AudioClip> Silence(std::string name, double seconds);
    // Loads a sound resource by path ("Sounds/cut" is assets/Sounds/cut.wav, or cut.ogg). No
    // cache, no log.
    static Result<std::shared_ptr<const AudioClip>> Load(std::string_view resourcePath);

    const std::string& Name() const { return m_name; }
    double Length() const { return m_format.LengthSeconds(); }
    int Channels() const { return m_format.channels; }
    int Frequency() const { return m_format.sampleRate; }
    uint64_t Samples() const { return m_format.frames; }
    // The file's bytes, as the mixer reads them.
    std::span<const uint8_t> FileBytes() const { return m_bytes; }
    // Unique for the run; back ends key their prepared copies by it.
    uint64_t Id() const { return m_id; }

    AudioClip(std::string name, std::vector<uint8_t> bytes, WavFormat format);

private:
    std::string m_name;
    std::vector<uint8_t> m_bytes;
    WavFormat m_format;
    uint64_t m_id;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Loads a clip through a cache of every clip loaded by path. A missing or damaged file logs one
// error line (once per path) and gives null: a source with no clip stays silent.
AudioClipPtr LoadClip(std::string_view resourcePath);
// Drops the cache (tests that change the asset folder).
void ClearClipCache();

}  // namespace engine
