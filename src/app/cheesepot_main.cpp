// The game. Until the window exists, it runs the splash and the title scene headless.
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scenes/Scenes.h"

int main() {
    std::puts("cheesepot: no window yet; running the splash and the title scene headless");
    engine::Engine engine;
    cheesepot::RegisterGameScenes(engine);
    engine.LoadScene(cheesepot::SPLASH_SCENE);
    engine.RunFor(3.0, 1.0f / 60.0f, [&] { return engine.ActiveScene().Name() == cheesepot::TOP_SCENE; });
    engine.Frame(1.0f / 60.0f);
    std::printf("cheesepot: active scene %s after %.2f s of game time\n", engine.ActiveScene().Name().c_str(),
                engine.Time().time);
    return engine.ActiveScene().Name() == cheesepot::TOP_SCENE ? 0 : 1;
}
