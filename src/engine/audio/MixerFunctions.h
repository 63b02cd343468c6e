#pragma once
// The SDL2_mixer functions the mixer back end calls, from the mixer plugin
// (libcheesepot-mixer.so, the only code linking SDL2_mixer and its decoders). The back end loads
// it when it opens the audio device, so that a run without sound never loads SDL2_mixer.
// Mix_GetError is SDL_GetError, which the programs link themselves.
#include <SDL_mixer.h>

namespace engine {

inline constexpr const char* MIXER_PLUGIN_FILE = "libcheesepot-mixer.so";
inline constexpr const char* MIXER_PLUGIN_ENTRY = "cheesepot_mixer_functions";

struct MixerFunctions {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_PlayChannel) playChannel;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_Playing) playing;
};

// The plugin's entry: its table, which lives as long as the process.
using MixerFunctionsEntry = const MixerFunctions* (*)();

}  // namespace engine
