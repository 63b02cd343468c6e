/*
 * Plays voices on SDL2_mixer channels, calling the library through a table of functions taken from
 * a plugin. Start turns a clip into a cached chunk, picks an idle channel and records the voice in
 * two places that must agree: the channel's slot and the map from voice to channel. No callback
 * reports the end of a voice; ChannelOf and FreeChannel notice it when they ask the mixer, and
 * clear both records then. The mixer reports no position here, so it is worked out from clock
 * times kept in the slot.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerFunctions.h"
#include "engine/core/Log.h"
#include "engine/core/Plugin.h"
#include "engine/core/Text.h"

namespace engine {
namespace {
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL2_mixer's functions from the plugin, or why there are none (the same answer for the whole run).
Result<const MixerFunctions*> LoadMixer() {
    // A function-local static runs its initializer once, so a failed load is remembered and not
    // tried again.
    static const Result<const MixerFunctions*> mixer = []() -> Result<const MixerFunctions*> {
        const PluginSymbol symbol = LoadPluginSymbol(MIXER_PLUGIN_FILE, MIXER_PLUGIN_ENTRY);
        if (!symbol.address) return Error{"SDL_mixer cannot be loaded (" + symbol.why + ")"};
        return reinterpret_cast<MixerFunctionsEntry>(symbol.address)();
    }();
    return mixer;
}
}  // namespace

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open() {
    auto loaded = LoadMixer();
    if (!loaded) return Error{loaded.ErrorText()};
    const MixerFunctions& mix = **loaded;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{Format("SDL audio: {0}", SDL_GetError())};
    // The music is Ogg Vorbis; without its decoder the music stays silent and says so once.
    if ((mix.init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warning(Format("SDL_mixer plays no Ogg Vorbis: {0}", SDL_GetError()));
    if (mix.openAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, since that call may change SDL's error text.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{Format("SDL_mixer: {0}", reason)};
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(mix));
    // Sized by what the mixer granted, not by what was asked, so that slot i stands for mixer
    // channel i.
    backend->m_channels.resize(static_cast<size_t>(mix.allocateChannels(FIRST_CHANNELS)));
    return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channel -1 means all of them. Playback stops first, then the chunks are freed while the
    // mixer is still open, and the device and library close last.
    m_mix.haltChannel(-1);
    for (auto& [id, chunk] : m_chunks) m_mix.freeChunk(chunk.chunk);
    m_chunks.clear();
    m_mix.closeAudio();
    m_mix.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double MixerAudioBackend::Now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

void MixerAudioBackend::FreeUnusedChunks() {
    // A channel holds its clip until the voice is seen to have ended, so an expired clip is
    // never on the mixer.
    for (auto it = m_chunks.begin(); it != m_chunks.end();) {
        if (it->second.clip.expired()) {
            m_mix.freeChunk(it->second.chunk);
            it = m_chunks.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = m_chunks.find(clip->Id()); it != m_chunks.end()) return it->second.chunk;
    // Expired clips are swept out only when a new chunk is needed, so replaying a cached clip
    // costs just the lookup.
    FreeUnusedChunks();
    auto bytes = clip->FileBytes();
    // The final 1 lets the mixer free the SDL_RWops wrapper, on failure too; the clip's bytes are
    // not its to free.
    Mix_Chunk* chunk = m_mix.loadWav(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        Log::Error(Format("Audio clip {0} cannot be played: {1}", clip->Name(), SDL_GetError()));
        return nullptr;
    }
    m_chunks[clip->Id()] = Chunk{clip, chunk};
    return chunk;
}

int MixerAudioBackend::FreeChannel() {
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (!m_mix.playing(static_cast<int>(i))) {
            Channel& c = m_channels[i];
            // The voice that ended here may still be in the map; left there, its id would lead to
            // the next voice on this channel.
            if (c.voice) m_voiceChannels.erase(c.voice);
            c = Channel{};
            return static_cast<int>(i);
        }
    }
    if (m_channels.size() >= MAX_CHANNELS) return -1;
    const size_t first = m_channels.size();
    // Doubles the channels, 16, 32, 64 and so on up to 256; the first new one is idle and is
    // returned.
    m_channels.resize(static_cast<size_t>(m_mix.allocateChannels(static_cast<int>(std::min<size_t>(first * 2, MAX_CHANNELS)))));
    return m_channels.size() > first ? static_cast<int>(first) : -1;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) {
    auto it = m_voiceChannels.find(voice);
    if (it == m_voiceChannels.end()) return -1;
    const int channel = it->second;
    // A paused channel still counts as playing in SDL2_mixer, so pausing does not end a voice.
    if (!m_mix.playing(channel)) {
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
        m_warnedFull = true;
        return 0;
    }
    // Set before playing, as a channel keeps the volume of its previous voice.
    m_mix.volume(channel, MixerVolume(volume));
    // The loop count is the number of repeats: -1 repeats without end, 0 plays once.
    if (m_mix.playChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error(Format("Audio clip {0} did not start: {1}", clip->Name(), SDL_GetError()));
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
    m_mix.haltChannel(channel);
    m_channels[static_cast<size_t>(channel)] = Channel{};
    m_voiceChannels.erase(voice);
}

void MixerAudioBackend::Pause(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    if (c.paused) return;
    m_mix.pause(channel);
    c.pausedAt = Now() - c.startedAt;
    c.paused = true;
}

void MixerAudioBackend::Resume(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Channel& c = m_channels[static_cast<size_t>(channel)];
    if (!c.paused) return;
    m_mix.resume(channel);
    // Moves the start forward by the length of the pause. Started at 10 and paused at 13, pausedAt
    // is 3; resumed at 20, startedAt becomes 17, so at 21 the position is 4.
    c.startedAt = Now() - c.pausedAt;
    c.paused = false;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) m_mix.volume(channel, MixerVolume(volume));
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
    // For a 2.5 second clip, 6 seconds elapsed give 1 in a loop and 2.5 otherwise.
    return c.loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

}  // namespace engine
