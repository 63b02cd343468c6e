#pragma once
// The information page of the title's information panel, in a native web view over the panel's
// part of the screen. The view is made by the first Init of a visit of the scene and afterwards
// only shown and hidden. Url is a web address ("http...") or the path of a local page (".html")
// in the asset folder; a local page is copied with its picture (".jpg") and script (".js") of the
// same name to the data folder and opened from there.
//
// When no page can be shown (no web engine on this device, the local page missing) the error is
// logged, unavailableMessage is shown in the panel instead and the view stays hidden.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Result.h"
#include "menus/WebViewPanel.h"

namespace engine {
class GameObject;
class RectTransform;
class WebViewObject;
}  // namespace engine

namespace cheesepot {

struct InfoWebViewSettings {
    std::string Url;
    // The rectangle that frames the usable screen area; its vertical anchors give the insets at
    // the top and the bottom. Null: the whole screen.
    engine::RectTransform* parent = nullptr;
    engine::GameObject* unavailableMessage = nullptr;
};

class InfoWebView : public engine::BehaviourOf<InfoWebView, InfoWebViewSettings>, public WebViewPanel {
public:
    // Starts the set-up routine; the view exists when it returns.
    void Init() override;
    void ShowWebView() override;
    void HideWebView() override;

    // Null until the first Init.
    engine::WebViewObject* WebView() const { return webViewObject.Get(); }

private:
    engine::Routine SetUp();
    void SetMargins();
    // Copies one file of the local page from the asset folder to the data folder.
    engine::Status CopyToDataFolder(const std::string& relativePath) const;
    void OnMessage(const std::string& message);
    void OnError(const std::string& message);
    void OnLoaded(const std::string& url);
    void OnStarted(const std::string& url);

    engine::ComponentRef<engine::WebViewObject> webViewObject;
    bool m_pageUnavailable = false;
};

}  // namespace cheesepot
