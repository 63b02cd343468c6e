/*
 * Forwards web view calls to a native backend that is kept only once its start has succeeded. Init
 * takes a backend from the factory, starts it and stores it; the other calls go to it and do
 * nothing while there is none. Update pumps it once a frame, which is how its events reach the
 * callbacks.
 */
#include "engine/web/WebViewObject.h"

#include <utility>

#include "engine/web/WebKitBackend.h"

namespace engine {
namespace {
WebViewObject::BackendFactory& Factory() {
    static WebViewObject::BackendFactory factory;
    return factory;
}
}  // namespace

void WebViewObject::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

void WebViewObject::Init(WebViewCallback onMessage, bool transparent, const std::string& userAgent,
                         WebViewCallback onError, WebViewCallback onHttpError, WebViewCallback onLoaded,
                         bool modernEngine, WebViewCallback onStarted) {
    if (m_backend || m_failed) return;
    auto backend = Factory() ? Factory()() : MakeWebKitBackend();
    WebViewCallbacks callbacks{std::move(onMessage), std::move(onError), std::move(onHttpError), std::move(onLoaded),
                               std::move(onStarted)};
    // The backend is stored only after it has started, so an error callback fired from inside this
    // call still finds IsInitialized false. A failure is final: m_failed turns later Init calls
    // into no-ops.
    if (!backend->Init(std::move(callbacks), WebViewOptions{transparent, userAgent, modernEngine})) {
        m_failed = true;
        return;
    }
    m_backend = std::move(backend);
    m_backend->SetVisibility(m_visible);
}

void WebViewObject::SetMargins(int left, int top, int right, int bottom) {
    if (m_backend) m_backend->SetMargins({left, top, right, bottom});
}

void WebViewObject::LoadURL(const std::string& url) {
    if (m_backend) m_backend->LoadURL(url);
}

void WebViewObject::EvaluateJS(const std::string& script) {
    if (m_backend) m_backend->EvaluateJS(script);
}

void WebViewObject::SetVisibility(bool visible) {
    // Without a backend the request is dropped, so GetVisibility does not change.
    if (!m_backend) return;
    m_visible = visible;
    m_backend->SetVisibility(visible);
}

void WebViewObject::Update(float /*dt*/) {
    if (m_backend) m_backend->Pump();
}

void WebViewObject::OnDestroy() { m_backend.reset(); }

}  // namespace engine
