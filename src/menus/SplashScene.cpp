/*
 * Starts one coroutine that waits delaySecs and then loads TOP_SCENE, so the wait does not block
 * the frame loop.
 */
#include "menus/SplashScene.h"

#include "engine/core/Engine.h"
#include "services/SceneManagerWithParameters.h"

namespace cheesepot {

void SplashScene::Start() { StartCoroutine(LoadTitleAfterDelay()); }

engine::Routine SplashScene::LoadTitleAfterDelay() {
    co_await engine::WaitForSeconds(static_cast<float>(delaySecs));
    engine::Engine::Current().LoadScene(TOP_SCENE);
}

}  // namespace cheesepot
