/*
 * Drives one main voice and a list of one-shot voices on the current back end, keeping just their
 * ids. A voice that ends by itself sends no notice, so its end shows only when its state is asked
 * for. Volume and mute may be written straight into the fields; LateUpdate compares them with the
 * values last applied and passes a change on to the voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

AudioSource::~AudioSource() = default;

// Only the source volume has an upper limit here: volume 0.5 with scale 3 gives 1.5, and keeping
// that in range is left to the back end.
float AudioSource::VoiceVolume(float scale) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
}

void AudioSource::DropEnded() {
    auto& backend = Audio::Backend();
    std::erase_if(m_oneShots, [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Stopped; });
}

void AudioSource::ApplyVolume() {
    // Recorded even when nothing plays, or LateUpdate would see the same change every frame.
    // Voices started later get the volume from Start.
    m_appliedVolume = volume;
    m_appliedMute = mute;
    if (!m_voice && m_oneShots.empty()) return;
    auto& backend = Audio::Backend();
    if (m_voice) backend.SetVolume(m_voice, VoiceVolume(1));
    for (auto& s : m_oneShots) backend.SetVolume(s.voice, VoiceVolume(s.scale));
}

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning(Format("The audio source on {0} is disabled or inactive and does not play",
                        gameObject() ? gameObject()->Name() : std::string("a destroyed object")));
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    auto& backend = Audio::Backend();
    if (m_voice) backend.Stop(m_voice);
    // Without a clip the old voice has still been stopped, and the id goes back to 0.
    m_voice = clip ? backend.Start(clip, loop, VoiceVolume(1)) : 0;
    // One paused flag covers all voices. Play clears it, after which UnPause would return early,
    // so paused one-shots have to be resumed here.
    if (m_paused)
        for (auto& s : m_oneShots) backend.Resume(s.voice);
    m_paused = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    // Sweeping out ended voices before each new shot keeps the list from growing with every sound
    // played.
    DropEnded();
    if (VoiceId id = Audio::Backend().Start(oneShot, false, VoiceVolume(volumeScale)))
        m_oneShots.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    // Returning before Audio::Backend() matters: a source that never played would otherwise open
    // the audio device just by being disabled.
    if (!m_voice && m_oneShots.empty()) return;
    auto& backend = Audio::Backend();
    if (m_voice) backend.Stop(m_voice);
    for (auto& s : m_oneShots) backend.Stop(s.voice);
    m_voice = 0;
    m_oneShots.clear();
    m_paused = false;
}

void AudioSource::Pause() {
    if (!m_voice && m_oneShots.empty()) return;
    auto& backend = Audio::Backend();
    if (m_voice) backend.Pause(m_voice);
    for (auto& s : m_oneShots) backend.Pause(s.voice);
    m_paused = true;
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    auto& backend = Audio::Backend();
    if (m_voice) backend.Resume(m_voice);
    for (auto& s : m_oneShots) backend.Resume(s.voice);
    m_paused = false;
}

bool AudioSource::IsPlaying() { return m_voice && Audio::Backend().State(m_voice) == VoiceState::Playing; }

bool AudioSource::IsPaused() { return m_voice && Audio::Backend().State(m_voice) == VoiceState::Paused; }

double AudioSource::PlaybackTime() { return m_voice ? Audio::Backend().Position(m_voice) : 0.0; }

int AudioSource::OneShotCount() {
    // Paused one-shots stay in the list, as they can be resumed, but are left out of the count.
    DropEnded();
    auto& backend = Audio::Backend();
    return static_cast<int>(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                                          [&](const OneShot& s) { return backend.State(s.voice) == VoiceState::Playing; }));
}

void AudioSource::SetVolume(float value) {
    volume = value;
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyVolume();
}

void AudioSource::LateUpdate(float) {
    // Settings written straight into the fields take effect here.
    if (volume != m_appliedVolume || mute != m_appliedMute) ApplyVolume();
}

void AudioSource::Awake() {
    // Takes the starting values as already applied; the initial -1 would otherwise look like a
    // change at the first LateUpdate.
    m_appliedVolume = volume;
    m_appliedMute = mute;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
