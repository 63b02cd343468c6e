#pragma once
// The one owner of the game's audio: one music track at a time, short effects (with a limit on
// overlapping copies of one sound and a lower volume for each further copy), a special effect
// that can be stopped on its own, and one looping melt sound. The music and sound options live
// in the settings store; they mute the sources, never skip playback. Lives for the whole run
// (survives scene loads); a later duplicate removes itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace cheesepot {

// One sound slot. Shared by reference: every caller shares its play count.
struct SoundManagerSound {
    engine::AudioClipPtr clip;
    // Plays started by PlaySound / CRPlaySound that still hold a place.
    int simultaneousPlayCount = 0;
};

struct SoundManagerSettings {
    using SoundPtr = std::shared_ptr<SoundManagerSound>;
    int maxSimultaneousSounds = 7;

    SoundPtr topSceneBackground = std::make_shared<SoundManagerSound>();
    SoundPtr background = std::make_shared<SoundManagerSound>();
    SoundPtr button = std::make_shared<SoundManagerSound>();
    SoundPtr cheeseCut = std::make_shared<SoundManagerSound>();
    SoundPtr burnerStart = std::make_shared<SoundManagerSound>();
    SoundPtr cheeseMelting = std::make_shared<SoundManagerSound>();
    SoundPtr starAchieved = std::make_shared<SoundManagerSound>();
    SoundPtr resultSceneBackground = std::make_shared<SoundManagerSound>();
    SoundPtr ingredientFellInPotSound = std::make_shared<SoundManagerSound>();
    SoundPtr gameOver = std::make_shared<SoundManagerSound>();
    SoundPtr gameCleared = std::make_shared<SoundManagerSound>();
    SoundPtr countdownTick = std::make_shared<SoundManagerSound>();  // each second of the idle countdown

    // Sources on the manager's own object (or its children), so they live exactly as long.
    engine::AudioSource* bgmSource = nullptr;
    engine::AudioSource* sfxSource = nullptr;
    engine::AudioSource* specialSfxSource = nullptr;  // optional: special effects use sfxSource without it
    engine::AudioSource* cheeseMeltingSfxSource = nullptr;
};

class SoundManager : public engine::BehaviourOf<SoundManager, SoundManagerSettings> {
public:
    using Sound = SoundManagerSound;
    enum class PlayingState : int32_t { Playing = 0, Paused = 1, Stopped = 2 };
    using MusicStatusChangedHandler = std::function<void(bool isOn)>;
    using SoundStatusChangedHandler = std::function<void(bool isOn)>;

    static constexpr std::string_view KEY_MUSIC_PREFERENCE = "MusicPreference";
    static constexpr std::string_view KEY_SOUND_PREFERENCE = "SoundPreference";
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = 0;
    // A place taken by a play is given back after this share of the clip's length.
    static constexpr float RELEASE_SHARE = 0.7f;

    static inline SoundManager* Instance = nullptr;
    // Raised with the new setting when the stored value changes.
    static inline engine::Event<bool> MusicStatusChanged;
    static inline engine::Event<bool> SoundStatusChanged;

    // Starts CRPlaySound as a routine on the manager itself.
    void PlaySound(std::shared_ptr<Sound> sound, bool isSpecialSound = false, bool autoScaleVolume = true,
                   float maxVolumeScale = 1.0f);
    // Plays the sound once unless maxSimultaneousSounds plays of it still hold a place; the
    // n-th overlapping play runs at maxVolumeScale / n when autoScaleVolume. Start it on the
    // manager so that it outlives scene changes.
    engine::Routine CRPlaySound(std::shared_ptr<Sound> sound, bool isSpecialSound, bool autoScaleVolume,
                                float maxVolumeScale);
    void StopSound(bool isSpecialSound);

    // Does nothing while music plays (even muted, even another track).
    void PlayMusic(const std::shared_ptr<Sound>& music, bool loop);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    PlayingState MusicState() const { return musicState; }

    void PlayCheeseMeltingSFX();
    void StopCheeseMeltingSFX();
    // The boiling pot is the same melt loop on the same source.
    void PlayPotBoilingSFX();
    void StopPotMeltingSFX();

    bool IsMusicOff() const;
    void SetMusicOn(bool isOn);
    void ToggleMusic();
    bool IsSoundOff() const;
    void SetSoundOn(bool isOn);
    void ToggleSound();

    void Start() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::AudioSource* EffectSource(bool isSpecialSound) const;

    PlayingState musicState = PlayingState::Stopped;
};

}  // namespace cheesepot
