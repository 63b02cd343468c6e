#pragma once
// A title-like screen with the information panel and its page, to try the web view by hand:
// the panel opens at the start; its close button hides it, the "i" button opens it again.
namespace engine {
class Scene;
}

namespace infopanel {

constexpr const char* INFO_PANEL_SCENE = "InfoPanel";

void BuildInfoPanelScene(engine::Scene& scene);

}  // namespace infopanel
