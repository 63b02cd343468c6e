#pragma once
// The audio device through SDL2_mixer: each voice plays on a mixer channel; channels are added
// as more voices overlap. Clips become mixer chunks on first play and are kept while the clip
// lives. SDL2_mixer is in the mixer plugin (MixerFunctions.h), loaded when the device opens.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

struct Mix_Chunk;

namespace engine {

struct MixerFunctions;

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the device; the error names why it could not.
    static Result<std::unique_ptr<MixerAudioBackend>> Open();
    ~MixerAudioBackend() override;

    std::string_view Name() const override { return "SDL2_mixer"; }
    VoiceId Start(const AudioClipPtr& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    VoiceState State(VoiceId voice) override;
    double Position(VoiceId voice) override;

    static constexpr int FREQUENCY = 44100;
    static constexpr int FIRST_CHANNELS = 16;
    static constexpr int MAX_CHANNELS = 256;

private:
    explicit MixerAudioBackend(const MixerFunctions& mix) : m_mix(mix) {}

    struct Channel {
        VoiceId voice = 0;
        AudioClipPtr clip;  // held while the channel may be playing it
        bool loop = false;
        double startedAt = 0;  // seconds, SDL ticks
        double pausedAt = 0;   // elapsed when paused
        bool paused = false;
    };
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    void FreeUnusedChunks();
    int FreeChannel();
    // The channel of a voice still on the mixer, or -1.
    int ChannelOf(VoiceId voice);
    static double Now();

    const MixerFunctions& m_mix;
    std::vector<Channel> m_channels;
    std::unordered_map<VoiceId, int> m_voiceChannels;
    std::unordered_map<uint64_t, Chunk> m_chunks;
    bool m_warnedFull = false;
};

}  // namespace engine
