/*
 * Registers the builders of the splash, title, gameplay and stage editor scenes under their scene
 * constants; the title one goes through a small wrapper that takes only the scene and returns
 * nothing.
 */
#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/TopScene.h"
#include "scenes/StageEditor.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot {
namespace {
void BuildTitleScene(engine::Scene& scene) { BuildTopScene(scene); }
}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    engine.RegisterScene(SPLASH_SCENE, BuildSplashScene);
    engine.RegisterScene(TOP_SCENE, BuildTitleScene);
    engine.RegisterScene(GAMEPLAY_SCENE, BuildGamePlayScene);
    engine.RegisterScene(STAGE_EDITOR_SCENE, BuildStageEditorScene);
}

}  // namespace cheesepot
