// The information panel with its web page, to try by hand (a window is needed for the page):
//   xvfb-run -s "-screen 0 1080x1920x24" cheesepot-infopanel
// The page's calls are logged ("CallOnLoaded[...]", "CallFromJS[ua=...]"). Headless, the panel
// shows its message in place of the page.
#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "infopanel/InfoPanelExample.h"

int main(int argc, char** argv) {
    engine::App::SetIdentity({"infopanel", "cheesepot-infopanel", "INFOPANEL_", ""});
    return engine::RunGame(argc, argv, [](engine::Engine& engine) {
        engine.RegisterScene(infopanel::INFO_PANEL_SCENE, infopanel::BuildInfoPanelScene);
        engine.LoadScene(infopanel::INFO_PANEL_SCENE);
    });
}
