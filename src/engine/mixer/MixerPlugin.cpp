// The mixer plugin (see engine/audio/MixerFunctions.h): SDL2_mixer's functions in a table.
#include "engine/audio/MixerFunctions.h"

extern "C" __attribute__((visibility("default"))) const engine::MixerFunctions* cheesepot_mixer_functions() {
    static const engine::MixerFunctions functions{
        &Mix_Init,    &Mix_Quit,        &Mix_OpenAudio, &Mix_CloseAudio, &Mix_AllocateChannels,
        &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannel, &Mix_HaltChannel, &Mix_Pause,
        &Mix_Resume,  &Mix_Volume,      &Mix_Playing,
    };
    return &functions;
}
