#pragma once
// A sound emitter on a scene object. Its main voice plays `clip` (Play, Stop, Pause, UnPause,
// IsPlaying); PlayOneShot adds short voices on top of it that end by themselves. Stop, Pause
// and UnPause act on all of them; volume and mute apply to all of them at once, playing or not.
// A source without a clip is silent. With playOnAwake it plays its clip whenever it becomes
// enabled and active; disabling or destroying it stops it.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct AudioSourceSettings {
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;  // 0 to 1
    bool mute = false;
    bool playOnAwake = true;
};

class AudioSource : public BehaviourOf<AudioSource, AudioSourceSettings> {
public:
    ~AudioSource() override;

    // Starts the clip from its beginning (again, if it plays already).
    void Play();
    // Plays clip once on top of whatever the source plays, at volumeScale times the volume.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }

    // The main voice is sounding (not paused, not over).
    bool IsPlaying();
    // The main voice is paused.
    bool IsPaused();
    // Seconds into the main clip.
    double PlaybackTime();
    // One-shot voices still sounding.
    int OneShotCount();

    void SetVolume(float value);
    void SetMute(bool value);

    void LateUpdate(float dt) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    bool CanPlay() const;
    float VoiceVolume(float scale) const;
    void ApplyVolume();
    void DropEnded();

    VoiceId m_voice = 0;
    std::vector<OneShot> m_oneShots;
    bool m_paused = false;
    float m_appliedVolume = -1;
    bool m_appliedMute = false;
};

}  // namespace engine
