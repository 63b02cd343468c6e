#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "menus/SplashScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/StageEditor.h"
#include "services/AdManagerSetup.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot {
namespace {
// Every scene holds the ad services, so they start with whichever scene the game starts in.
void BuildSplashScene(engine::Scene& scene) {
    CreateAdServices(scene);
    scene.CreateGameObject("Splash")->AddComponent<SplashScene>();
}

void BuildTopScene(engine::Scene& scene) {
    CreateAdServices(scene);
    scene.CreateGameObject("Title");
    engine::Log::Info("TopScene loaded");
}
}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(SPLASH_SCENE, BuildSplashScene);
    engine.RegisterScene(TOP_SCENE, BuildTopScene);
    engine.RegisterScene(GAMEPLAY_SCENE, BuildGamePlayScene);
    engine.RegisterScene(STAGE_EDITOR_SCENE, BuildStageEditorScene);
}

}  // namespace cheesepot
