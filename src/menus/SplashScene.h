#pragma once
// The splash: shows for delaySecs seconds of game time, then loads the title scene.
#include "engine/core/Behaviour.h"

namespace cheesepot {

struct SplashSceneSettings {
    int delaySecs = 2;
};

class SplashScene : public engine::BehaviourOf<SplashScene, SplashSceneSettings> {
public:
    void Start() override;

private:
    engine::Routine LoadTitleAfterDelay();
};

}  // namespace cheesepot
