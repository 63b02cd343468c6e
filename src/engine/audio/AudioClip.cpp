/*
 * Turns file bytes or raw samples into clips and keeps a cache of those loaded by path. File bytes
 * are parsed only for their format and stay encoded, while samples are wrapped as a WAV file
 * first, so a back end gets file bytes either way. LoadClip puts the cache and the error log
 * around Load.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

// One frame per millisecond: 0.25 seconds becomes 250 samples, and anything finer is rounded.
constexpr int SILENCE_RATE = 1000;

uint64_t NextClipId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;  // null: failed, already reported
};
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<uint8_t> bytes, WavFormat format)
    : m_name(std::move(name)), m_bytes(std::move(bytes)), m_format(format), m_id(NextClipId()) {}

Result<AudioClipPtr> AudioClip::FromFile(std::string name, std::vector<uint8_t> bytes) {
    // Bytes that do not start like Ogg go to the WAV parser, so a file of some other kind reports
    // that parser's error.
    auto format = IsOgg(bytes) ? ParseOggVorbis(bytes) : ParseWav(bytes);
    if (!format) return Error{format.ErrorText()};
    return AudioClipPtr(std::make_shared<AudioClip>(std::move(name), std::move(bytes), *format));
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::span<const int16_t> samples, int channels, int sampleRate) {
    // A frame is one sample for each channel: 88200 samples in 2 channels are 44100 frames. The
    // max avoids a division by zero channels.
    WavFormat format{channels, sampleRate, 16, samples.size() / size_t(std::max(channels, 1))};
    return std::make_shared<AudioClip>(std::move(name), EncodeWav16(samples, channels, sampleRate), format);
}

AudioClipPtr AudioClip::Silence(std::string name, double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(std::llround(std::max(seconds, 0.0) * SILENCE_RATE)), 0);
    return FromSamples(std::move(name), samples, 1, SILENCE_RATE);
}

Result<AudioClipPtr> AudioClip::Load(std::string_view resourcePath) {
    auto file = Resources::Find(resourcePath);
    if (!file) return Error{Format("no sound file {0} in {1}", resourcePath, Paths::AssetPath().string())};
    auto bytes = ReadBinaryFile(*file);
    if (!bytes) return Error{bytes.ErrorText()};
    auto clip = FromFile(std::filesystem::path(resourcePath).filename().string(), std::move(bytes).Value());
    if (!clip) return Error{Format("{0}: {1}", file->string(), clip.ErrorText())};
    return clip;
}

AudioClipPtr LoadClip(std::string_view resourcePath) {
    auto& cache = Cache();
    {
        // Locked for the lookup only, so a slow load does not hold up other threads. Two threads
        // may therefore load the same path at once.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.clips.find(resourcePath); it != cache.clips.end()) return it->second;
    }
    auto loaded = AudioClip::Load(resourcePath);
    AudioClipPtr clip;
    if (loaded)
        clip = *loaded;
    else
        Log::Error(Format("Audio clip {0} could not be loaded: {1}", resourcePath, loaded.ErrorText()));
    std::lock_guard lock(cache.mutex);
    // emplace keeps an entry another thread added meanwhile and returns that one, so both callers
    // share a clip. A null is stored too, which stops a failed path from being tried again until
    // the cache is cleared.
    return cache.clips.emplace(std::string(resourcePath), clip).first->second;
}

// Drops only the cache's references: a clip held elsewhere lives on, and the next load of its path
// makes a new clip with a new id.
void ClearClipCache() {
    std::lock_guard lock(Cache().mutex);
    Cache().clips.clear();
}

}  // namespace engine
