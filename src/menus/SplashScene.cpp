#include "menus/SplashScene.h"

#include "engine/core/Engine.h"

namespace cheesepot {

void SplashScene::Start() { StartCoroutine(LoadTitleAfterDelay()); }

engine::Routine SplashScene::LoadTitleAfterDelay() {
    co_await engine::WaitForSeconds(static_cast<float>(delaySecs));
    engine::Engine::Current().LoadScene(TITLE_SCENE);
}

}  // namespace cheesepot
