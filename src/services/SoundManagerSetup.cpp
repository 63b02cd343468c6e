/*
 * Builds the object that plays the game's sound: a SoundManager component, a clip loaded into each
 * of its sound slots, and four audio sources on the same object. The component comes first,
 * because it decides whether this copy may stay, and clips and sources are only added to one that
 * does. The sources start silent and differ only in volume.
 */
#include "services/SoundManagerSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "services/SoundManager.h"

namespace cheesepot {
namespace {

constexpr float MUSIC_VOLUME = 0.7f;
constexpr float MELT_LOOP_VOLUME = 0.6f;

// With playOnAwake off, a source makes no sound until something starts it.
engine::AudioSource* AddSource(engine::GameObject& object, float volume) {
    auto* source = object.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetVolume(volume);
    return source;
}

}  // namespace

SoundManager* CreateSoundManager(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("SoundManager");
    auto* manager = object->AddComponent<SoundManager>();
    // Must stay ahead of the loads, so that a rejected copy costs no clips or sources.
    if (manager->IsDestroyed()) return nullptr;  // one already lives

    manager->topSceneBackground->clip = engine::LoadClip(SoundClipPaths::TITLE_MUSIC);
    manager->background->clip = engine::LoadClip(SoundClipPaths::GAMEPLAY_MUSIC);
    manager->button->clip = engine::LoadClip(SoundClipPaths::BUTTON);
    manager->cheeseCut->clip = engine::LoadClip(SoundClipPaths::CUT);
    manager->burnerStart->clip = engine::LoadClip(SoundClipPaths::BURNER);
    manager->cheeseMelting->clip = engine::LoadClip(SoundClipPaths::MELT_LOOP);
    manager->starAchieved->clip = engine::LoadClip(SoundClipPaths::STAR);
    // Uses the same path as gameCleared below, so replacing that sound file changes both.
    manager->resultSceneBackground->clip = engine::LoadClip(SoundClipPaths::CLEAR_JINGLE);
    manager->ingredientFellInPotSound->clip = engine::LoadClip(SoundClipPaths::POT);
    manager->gameOver->clip = engine::LoadClip(SoundClipPaths::FAIL_JINGLE);
    manager->gameCleared->clip = engine::LoadClip(SoundClipPaths::CLEAR_JINGLE);
    manager->countdownTick->clip = engine::LoadClip(SoundClipPaths::COUNTDOWN_TICK);

    manager->bgmSource = AddSource(*object, MUSIC_VOLUME);
    manager->sfxSource = AddSource(*object, 1.0f);
    manager->specialSfxSource = AddSource(*object, 1.0f);
    manager->cheeseMeltingSfxSource = AddSource(*object, MELT_LOOP_VOLUME);
    return manager;
}

}  // namespace cheesepot
