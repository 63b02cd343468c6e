/*
 * Builds a screen with a title, an information button and a popup whose page area hosts the web
 * view. Both buttons and a start-up behaviour work through copies of one small struct that points
 * at the popup's root and its web view component. Opening activates the popup before the web view
 * is initialised and shown; closing deactivates it and then hides the view.
 */
#include "infopanel/InfoPanelExample.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/InfoWebView.h"
#include "scenes/InfoPanel.h"
#include "scenes/UiKit.h"

namespace infopanel {
namespace {
namespace ui = cheesepot::ui;

// The panel's two operations, as the title's buttons call them.
struct PanelOperations {
    engine::GameObject* panelInfo = nullptr;
    cheesepot::InfoWebView* info = nullptr;
    void Open() const {
        panelInfo->SetActive(true);
        // Runs on every opening, not just the first, and after the panel is active.
        info->Init();
        info->ShowWebView();
    }
    void Close() const {
        panelInfo->SetActive(false);
        info->HideWebView();
    }
};

// Opens the panel in the first frame, as a press of the information button would.
class OpenAtStart : public engine::BehaviourOf<OpenAtStart> {
public:
    // Assigned by the builder after AddComponent returns; Start uses it unchecked, so it must be
    // set before the first frame.
    PanelOperations panel;
    void Start() override { panel.Open(); }
};
}  // namespace

void BuildInfoPanelScene(engine::Scene& scene) {
    engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "Canvas");
    engine::Transform* root = &canvas->gameObject()->transform();
    ui::AddImage(*ui::Stretched(scene, "Background", root), nullptr, ui::CHEESE);
    ui::Label(scene, &ui::Element(scene, "Title", root, {0.5f, 0.75f}, {0, 0}, {1000, 200})->transform(), "Text",
              "チーズポット", 120, ui::TEXT);
    engine::Button* infoButton =
        ui::TextButton(scene, "BtnInfo", root, {0.5f, 0.3f}, {0, 0}, {200, 200}, "i", ui::ButtonKind::Primary);

    ui::Popup popup = ui::MakePopup(scene, "panelInfo", root, {960, 1500}, "インフォメーション");
    // The page's rectangle inside the panel, as fractions of the screen (x 100–980, y 360–1560).
    engine::RectTransform* webView = ui::Stretched(scene, "webView", &popup.root->transform());
    // The margins match on opposite sides (100 and 1080 - 980, 360 and 1920 - 1560), so the page
    // sits centred in its parent.
    webView->SetAnchors({100.0f / 1080, 360.0f / 1920}, {980.0f / 1080, 1560.0f / 1920});
    PanelOperations panel{popup.root, cheesepot::AttachInfoWebView(webView->gameObject())};
    engine::Button* closeButton =
        ui::PopupButton(scene, popup, "BtnCloseInfo", "閉じる", 70, ui::ButtonKind::Secondary, {360, 100});
    // Captured by value, since the local struct is gone once the scene is built.
    ui::OnClick(closeButton, [panel] { panel.Close(); });
    ui::OnClick(infoButton, [panel] { panel.Open(); });
    scene.CreateGameObject("Opener")->AddComponent<OpenAtStart>()->panel = panel;
}

}  // namespace infopanel
