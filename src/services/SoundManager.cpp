/*
 * Plays music, effects and the melt loop on separate sources and applies the stored music and
 * sound options to them by muting. Effects run as routines that count overlapping plays in the
 * shared sound slot. Music follows a small state machine, so pausing works only from Playing and
 * resuming only from Paused. Start has to run for the stored options to reach the sources.
 */
#include "services/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/platform/Settings.h"

namespace cheesepot {
namespace {
void Mute(engine::AudioSource* source, bool muted) {
    if (source) source->SetMute(muted);
}
}  // namespace

void SoundManager::Awake() { engine::ClaimSingleton(Instance, this); }

void SoundManager::OnDestroy() { engine::ReleaseSingleton(Instance, this); }

void SoundManager::Start() {
    if (!bgmSource || !sfxSource || !cheeseMeltingSfxSource)
        engine::Log::Warning("SoundManager: bgmSource, sfxSource or cheeseMeltingSfxSource is not set; those sounds stay silent");
    // Reads the stored option and sets it again, just to bring the sources' mute in line. A stored
    // 0 or 1, or no stored value, equals what is written, so no event is raised.
    SetMusicOn(!IsMusicOff());
    SetSoundOn(!IsSoundOff());
}

// Without a special source both kinds share sfxSource, so StopSound(true) then stops the ordinary
// effects too.
engine::AudioSource* SoundManager::EffectSource(bool isSpecialSound) const {
    return isSpecialSound && specialSfxSource ? specialSfxSource : sfxSource;
}

void SoundManager::PlaySound(std::shared_ptr<Sound> sound, bool isSpecialSound, bool autoScaleVolume,
                             float maxVolumeScale) {
    StartCoroutine(CRPlaySound(std::move(sound), isSpecialSound, autoScaleVolume, maxVolumeScale));
}

engine::Routine SoundManager::CRPlaySound(std::shared_ptr<Sound> sound, bool isSpecialSound, bool autoScaleVolume,
                                          float maxVolumeScale) {
    if (!sound || sound->simultaneousPlayCount >= maxSimultaneousSounds) co_return;
    // The count includes this play: at a scale of 1 the first runs at full volume, a second
    // overlapping one at 0.5 and a third at about 0.33.
    const int n = ++sound->simultaneousPlayCount;
    const float volume = autoScaleVolume ? maxVolumeScale / static_cast<float>(n) : maxVolumeScale;
    if (auto* source = EffectSource(isSpecialSound)) source->PlayOneShot(sound->clip, volume);
    // A slot without a clip gives its place back at once.
    const double length = sound->clip ? sound->clip->Length() : 0.0;
    // A 2 second clip gives its place back after 1.4 seconds, so its tail can overlap plays that
    // are no longer counted against it. The routine's own shared pointer keeps the slot alive
    // until the decrement.
    co_await engine::WaitForSeconds(static_cast<float>(RELEASE_SHARE * length));
    --sound->simultaneousPlayCount;
}

void SoundManager::StopSound(bool isSpecialSound) {
    if (auto* source = EffectSource(isSpecialSound)) source->Stop();
}

void SoundManager::PlayMusic(const std::shared_ptr<Sound>& music, bool loop) {
    if (!bgmSource || bgmSource->IsPlaying()) return;
    bgmSource->clip = music ? music->clip : nullptr;
    bgmSource->loop = loop;
    bgmSource->Play();
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    if (bgmSource) bgmSource->Pause();
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    if (bgmSource) bgmSource->UnPause();
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic() {
    if (bgmSource) bgmSource->Stop();
    // From Stopped, ResumeMusic does nothing; only PlayMusic starts music again.
    musicState = PlayingState::Stopped;
}

void SoundManager::PlayCheeseMeltingSFX() {
    if (!cheeseMeltingSfxSource || cheeseMeltingSfxSource->IsPlaying()) return;
    cheeseMeltingSfxSource->clip = cheeseMelting ? cheeseMelting->clip : nullptr;
    cheeseMeltingSfxSource->loop = true;
    cheeseMeltingSfxSource->Play();
}

void SoundManager::StopCheeseMeltingSFX() {
    if (cheeseMeltingSfxSource) cheeseMeltingSfxSource->Stop();
}

// Unlike PlayCheeseMeltingSFX, this sets the clip and loop even while the source is playing.
void SoundManager::PlayPotBoilingSFX() {
    if (!cheeseMeltingSfxSource) return;
    cheeseMeltingSfxSource->clip = cheeseMelting ? cheeseMelting->clip : nullptr;
    cheeseMeltingSfxSource->loop = true;
    if (!cheeseMeltingSfxSource->IsPlaying()) cheeseMeltingSfxSource->Play();
}

void SoundManager::StopPotMeltingSFX() { StopCheeseMeltingSFX(); }

bool SoundManager::IsMusicOff() const { return engine::Settings::GetInt(KEY_MUSIC_PREFERENCE, MUSIC_ON) == MUSIC_OFF; }

bool SoundManager::IsSoundOff() const { return engine::Settings::GetInt(KEY_SOUND_PREFERENCE, SOUND_ON) == SOUND_OFF; }

// The old value is read before the write so that a change can be told. Listeners are called last,
// when the store and the mute already hold the new setting.
void SoundManager::SetMusicOn(bool isOn) {
    const int previous = engine::Settings::GetInt(KEY_MUSIC_PREFERENCE, MUSIC_ON);
    const int value = isOn ? MUSIC_ON : MUSIC_OFF;
    engine::Settings::SetInt(KEY_MUSIC_PREFERENCE, value);
    Mute(bgmSource, !isOn);
    if (previous != value) MusicStatusChanged.Raise(isOn);
}

void SoundManager::SetSoundOn(bool isOn) {
    const int previous = engine::Settings::GetInt(KEY_SOUND_PREFERENCE, SOUND_ON);
    const int value = isOn ? SOUND_ON : SOUND_OFF;
    engine::Settings::SetInt(KEY_SOUND_PREFERENCE, value);
    Mute(sfxSource, !isOn);
    Mute(cheeseMeltingSfxSource, !isOn);
    Mute(specialSfxSource, !isOn);
    if (previous != value) SoundStatusChanged.Raise(isOn);
}

// Besides muting, the toggle pauses playing music, so switching back on continues the track from
// where it was. Stopped music stays stopped.
void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        SetMusicOn(true);
        if (musicState == PlayingState::Paused) ResumeMusic();
    } else {
        SetMusicOn(false);
        if (musicState == PlayingState::Playing) PauseMusic();
    }
}

// "Is off now" is exactly the new "on" value.
void SoundManager::ToggleSound() { SetSoundOn(IsSoundOff()); }

}  // namespace cheesepot
