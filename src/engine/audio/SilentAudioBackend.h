#pragma once
// A back end that plays nothing but keeps each voice's state on a clock, from the clips'
// lengths: a clip that is not looping stops once its length has passed. Deterministic on a
// virtual clock; used by tests and when there is no audio device. It remembers what it started.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    // now gives seconds on any origin; by default the current engine's clock (real time, so
    // sound goes on while the game's time scale is 0, as a device would play it).
    explicit SilentAudioBackend(std::function<double()> now = {});

    std::string_view Name() const override { return "silent"; }
    VoiceId Start(const AudioClipPtr& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    VoiceState State(VoiceId voice) override;
    double Position(VoiceId voice) override;

    struct Started {
        VoiceId voice;
        std::string clip;
        bool loop;
        float volume;  // at the start
    };
    // Every start, oldest first.
    const std::vector<Started>& History() const { return m_history; }
    void ClearHistory() { m_history.clear(); }
    float Volume(VoiceId voice) const;
    // Voices playing now (paused ones not counted).
    int PlayingCount();

private:
    struct Voice {
        AudioClipPtr clip;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        double startedAt = 0;  // clock time at which position 0 would have been
        double pausedAt = 0;   // elapsed time when paused
    };
    double Elapsed(const Voice& v) const;
    Voice* Find(VoiceId voice);  // live voices only; ended ones are dropped here

    std::function<double()> m_now;
    std::unordered_map<VoiceId, Voice> m_voices;
    std::vector<Started> m_history;
};

}  // namespace engine
