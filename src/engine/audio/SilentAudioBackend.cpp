/*
 * Keeps the timing of voices without making a sound, with a clock function in place of a device.
 * Nothing runs in the background: a one-off voice is over once its elapsed time reaches the clip's
 * length, which is checked when the voice is looked up, and it is erased then. Start also notes
 * each request that has a clip in a history, which the end of a voice leaves untouched.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

SilentAudioBackend::SilentAudioBackend(std::function<double()> now) : m_now(std::move(now)) {
    // The engine is looked up at each call, so the clock follows a change of engine; with none,
    // time stands at 0.
    if (!m_now) m_now = [] {
        Engine* engine = Engine::CurrentOrNull();
        return engine ? engine->GetClock().Now() : 0.0;
    };
}

double SilentAudioBackend::Elapsed(const Voice& v) const { return v.paused ? v.pausedAt : m_now() - v.startedAt; }

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return nullptr;
    Voice& v = it->second;
    // A 2-second clip started at 5 is over from 7 on. Elapsed stands still during a pause, so a
    // paused voice does not run out.
    if (!v.loop && Elapsed(v) >= v.clip->Length()) {
        m_voices.erase(it);
        return nullptr;
    }
    return &v;
}

VoiceId SilentAudioBackend::Start(const AudioClipPtr& clip, bool loop, float volume) {
    if (!clip) return 0;
    VoiceId id = NextVoiceId();
    m_history.push_back({id, clip->Name(), loop, volume});
    // A looping clip of no length can never sound; a one-off one is over at once.
    if (clip->Length() <= 0) return id;
    // Only a clip with a length gets an entry, which keeps Position from taking fmod by zero. The
    // id of an empty clip reads as Stopped.
    m_voices[id] = Voice{clip, loop, volume, false, m_now(), 0};
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) { m_voices.erase(voice); }

void SilentAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && !v->paused) {
        v->pausedAt = Elapsed(*v);
        v->paused = true;
    }
}

void SilentAudioBackend::Resume(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->paused) {
        // Shifts the start past the pause: 1.5 seconds played and resumed at 10 gives a start of
        // 8.5.
        v->startedAt = m_now() - v->pausedAt;
        v->paused = false;
    }
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

VoiceState SilentAudioBackend::State(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    return v->paused ? VoiceState::Paused : VoiceState::Playing;
}

double SilentAudioBackend::Position(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return 0;
    double elapsed = Elapsed(*v);
    return v->loop ? std::fmod(elapsed, v->clip->Length()) : elapsed;
}

// Reads the map without the check in Find, so a voice that has run out still gives its last volume
// until another call erases it.
float SilentAudioBackend::Volume(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0.0f : it->second.volume;
}

int SilentAudioBackend::PlayingCount() {
    int count = 0;
    // Makes the same check as Find but erases through the iterator, because an erase inside Find
    // would leave this loop with an invalid one.
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        const Voice& v = it->second;
        if (!v.loop && Elapsed(v) >= v.clip->Length()) {
            it = m_voices.erase(it);
            continue;
        }
        if (!v.paused) ++count;
        ++it;
    }
    return count;
}

}  // namespace engine
