#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/TopScene.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot {
namespace {
// Every scene holds the sound manager and the ad services, so they start with whichever scene
// the game starts in. The title scene is the title screen; the other screens of the scene join
// it here, over what BuildTopScene hands back.
void BuildTitleScene(engine::Scene& scene) { BuildTopScene(scene); }
}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(SPLASH_SCENE, BuildSplashScene);
    engine.RegisterScene(TOP_SCENE, BuildTitleScene);
    engine.RegisterScene(GAMEPLAY_SCENE, BuildGamePlayScene);
}

}  // namespace cheesepot
