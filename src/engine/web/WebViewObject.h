#pragma once
// A web view attached to a scene object: a native page over a part of the screen (see
// WebViewBackend.h). Calls before Init, and every call after the view reported that it cannot
// run, change nothing. The view starts hidden and goes away with its object.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/web/WebViewBackend.h"

namespace engine {

class WebViewObject : public BehaviourOf<WebViewObject> {
public:
    using BackendFactory = std::function<std::unique_ptr<WebViewBackend>()>;
    // Where new views get their native side; null brings back the desktop's (WebKit).
    static void SetBackendFactory(BackendFactory factory);

    // The callbacks and flags in the platform's order; null callbacks are left out.
    void Init(WebViewCallback onMessage, bool transparent, const std::string& userAgent, WebViewCallback onError,
              WebViewCallback onHttpError, WebViewCallback onLoaded, bool modernEngine, WebViewCallback onStarted);
    bool IsInitialized() const { return m_backend != nullptr; }
    // Margins from the screen's edges in screen pixels.
    void SetMargins(int left, int top, int right, int bottom);
    void LoadURL(const std::string& url);
    void EvaluateJS(const std::string& script);
    void SetVisibility(bool visible);
    bool GetVisibility() const { return m_visible; }

    void Update(float dt) override;

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<WebViewBackend> m_backend;
    bool m_failed = false;
    bool m_visible = false;
};

}  // namespace engine
