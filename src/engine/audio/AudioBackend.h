#pragma once
// Where sound goes. An audio back end plays voices: one clip each, from its start, once or
// looping, at a volume from 0 to 1. Voice ids are unique for the whole run (across back ends),
// so an id kept from an earlier back end never names a voice of the current one.
//
// Audio is the process-wide choice of back end: the SDL2_mixer one when an audio device opens,
// else the silent one (with one warning line). Tests pick the silent one explicitly.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint64_t;  // 0: no voice
enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;

    // Starts the clip from its beginning; 0 when it cannot be played.
    virtual VoiceId Start(const AudioClipPtr& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // A voice that has run out (or that this back end never started) is Stopped.
    virtual VoiceState State(VoiceId voice) = 0;
    // Seconds into the clip (within the current round of a loop).
    virtual double Position(VoiceId voice) = 0;

protected:
    static VoiceId NextVoiceId();
};

class SilentAudioBackend;

class Audio {
public:
    // The back end in use; opens the default one on first use.
    static AudioBackend& Backend();
    // Tries the audio device (SDL2_mixer); without one, the silent back end plays instead and
    // one warning line says so.
    static AudioBackend& OpenDefault();
    // Replaces the back end; voices of the old one end with it.
    static AudioBackend& Use(std::unique_ptr<AudioBackend> backend);
    // A new silent back end timed by the current engine's clock.
    static SilentAudioBackend& UseSilent();
    // Ends the back end (closes the device); call before SDL_Quit.
    static void Close();
};

}  // namespace engine
