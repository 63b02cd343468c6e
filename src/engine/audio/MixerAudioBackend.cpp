/*
 * Plays voices on SDL_mixer channels and tracks them in three tables: channels by number, voice
 * ids to channels, and clip ids to decoded chunks. Calls on a voice go through ChannelOf, which
 * clears a channel whose sound has run out, so ended voices are found on demand and not by a
 * callback. Positions are worked out from start and pause times on the SDL tick clock. The
 * destructor undoes the steps of Open in reverse.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
// Maps 0 to 1 onto the mixer's range, where full volume is 128: 0.5 gives 64, and a request above
// 1 plays at full volume.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{Format("SDL audio: {0}", SDL_GetError())};
    // The music is Ogg Vorbis; without its decoder the music stays silent and says so once.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warning(Format("SDL_mixer plays no Ogg Vorbis: {0}", Mix_GetError()));
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied first, because the text sits in SDL's own error buffer, which the shutdown call
        // may overwrite.
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{Format("SDL_mixer: {0}", reason)};
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    // Sized by the number of channels the mixer grants, so that index i here is mixer channel i.
    backend->m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNELS)));
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels read from the chunks, so all of them stop before the chunks are freed, and the
    // chunks go while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : m_chunks) Mix_FreeChunk(chunk.chunk);
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double MixerAudioBackend::Now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

void MixerAudioBackend::FreeUnusedChunks() {
    // A channel holds its clip until the voice is seen to have ended, so an expired clip is
    // never on the mixer.
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = m_chunks.find(clip->Id()); it != m_chunks.end()) return it->second.chunk;
    // Chunks of dead clips are swept only when a new clip is about to be decoded; replaying a
    // known clip costs one lookup.
    FreeUnusedChunks();
    auto bytes = clip->FileBytes();
    // The mixer decodes the clip into memory of its own. The final 1 makes it close the SDL_RWops,
    // failed or not, while the bytes still belong to the clip.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        Log::Error(Format("Audio clip {0} cannot be played: {1}", clip->Name(), Mix_GetError()));
        return nullptr;
    }
    // Holds the clip weakly, so the table does not keep it alive and can tell when the chunk is no
    // longer needed.
    m_chunks[clip->Id()] = Chunk{clip, chunk};
    return chunk;
}

int MixerAudioBackend::FreeChannel() {
    for (size_t i = 0; i < m_channels.size(); ++i) {
        // Mix_Playing also counts a paused channel as playing, so a paused voice does not lose its
        // channel.
        if (!Mix_Playing(static_cast<int>(i))) {
            Channel& c = m_channels[i];
            // The channel may still carry a voice that ended without anyone asking. Its id has to
            // leave the map, or it would reach the next voice on this channel.
            if (c.voice) m_voiceChannels.erase(c.voice);
            c = Channel{};
            return static_cast<int>(i);
        }
    }
    if (m_channels.size() >= MAX_CHANNELS) return -1;
    const size_t first = m_channels.size();
    // Doubles the channels, 16 to 32 and so on up to 256. Existing channels keep their numbers and
    // their sounds, and the first added one is returned.
    m_channels.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(std::min<size_t>(first * 2, MAX_CHANNELS)))));
    return m_channels.size() > first ? static_cast<int>(first) : -1;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) {
    auto it = m_voiceChannels.find(voice);
    if (it == m_voiceChannels.end()) return -1;
    const int channel = it->second;
    if (!Mix_Playing(channel)) {
        // Clearing the entry also lets go of the clip, so its chunk can be freed in a later sweep.
        m_channels[static_cast<size_t>(channel)] = Channel{};
        m_voiceChannels.erase(it);
        return -1;
    }
    return channel;
}

VoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) {
        if (!m_warnedFull) Log::Warning(Format("All {0} audio channels are busy; a sound is dropped", MAX_CHANNELS));
        // Set once and not cleared here, so a crowded scene does not fill the log.
        m_warnedFull = true;
        return 0;
    }
    // A channel keeps the volume of its last voice, so the new one is set before the sound starts.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error(Format("Audio clip {0} did not start: {1}", clip->Name(), Mix_GetError()));
        return 0;
    }
    const VoiceId id = NextVoiceId();
    m_channels[static_cast<size_t>(channel)] = Channel{id, clip, loop, Now(), 0, false};
    m_voiceChannels[id] = channel;
    return id;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channels[static_cast<size_t>(channel)] = Channel{};
    m_voiceChannels.erase(voice);
}

void MixerAudioBackend::Pause(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    if (c.paused) return;
    Mix_Pause(channel);
    // Keeps the time played, not the moment of the pause: started at 10 and paused at 12.5 gives
    // 2.5.
    c.pausedAt = Now() - c.startedAt;
    c.paused = true;
}

void MixerAudioBackend::Resume(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    if (!c.paused) return;
    Mix_Resume(channel);
    // Moves the start so that the pause does not count: resumed at 20 with 2.5 played, the start
    // becomes 17.5.
    c.startedAt = Now() - c.pausedAt;
    c.paused = false;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

VoiceState MixerAudioBackend::State(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return VoiceState::Stopped;
    return m_channels[static_cast<size_t>(channel)].paused ? VoiceState::Paused : VoiceState::Playing;
}

double MixerAudioBackend::Position(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return 0;
    const Channel& c = m_channels[static_cast<size_t>(channel)];
    const double elapsed = c.paused ? c.pausedAt : Now() - c.startedAt;
    const double length = c.clip->Length();
    if (length <= 0) return 0;
    // A 2-second loop that has run for 5 seconds is at 1. A one-off is capped at its length, since
    // the tick clock can pass the end while the mixer still reports it playing.
    return c.loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

}  // namespace engine
