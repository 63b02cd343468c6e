#pragma once
// The sound manager object as every scene holds it: the manager, its four sources and the
// game's clips from "Sounds/". The first call of the run makes the live manager; in later
// scenes the copy removes itself and the call gives null.

namespace engine {
class Scene;
}  // namespace engine

namespace cheesepot {

class SoundManager;

struct SoundClipPaths {
    static constexpr const char* TITLE_MUSIC = "Sounds/music_title";
    static constexpr const char* GAMEPLAY_MUSIC = "Sounds/music_gameplay";
    static constexpr const char* BUTTON = "Sounds/button";
    static constexpr const char* CUT = "Sounds/cut";
    static constexpr const char* BURNER = "Sounds/burner";
    static constexpr const char* MELT_LOOP = "Sounds/boiling";
    static constexpr const char* STAR = "Sounds/star";
    static constexpr const char* CLEAR_JINGLE = "Sounds/clear";
    static constexpr const char* POT = "Sounds/pot";
    static constexpr const char* FAIL_JINGLE = "Sounds/fail";
    static constexpr const char* COUNTDOWN_TICK = "Sounds/tick";
};

SoundManager* CreateSoundManager(engine::Scene& scene);

}  // namespace cheesepot
