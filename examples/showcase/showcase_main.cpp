// The engine's showcase: shapes, a concave mesh, Japanese text, a button, a slider and liquid
// poured into a pot. In a window, or headless with a screenshot of the last frame:
//   cheesepot-showcase --headless --frames 300 --screenshot showcase.png
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "showcase/Showcase.h"

int main(int argc, char** argv) {
    engine::App::SetIdentity({"showcase", "engine-showcase", "SHOWCASE_", ""});
    return engine::RunGame(argc, argv, [](engine::Engine& engine) {
        engine.RegisterScene(showcase::SHOWCASE_SCENE, showcase::BuildShowcaseScene);
        engine.LoadScene(showcase::SHOWCASE_SCENE);
    });
}
