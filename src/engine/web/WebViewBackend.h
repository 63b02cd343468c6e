#pragma once
// The native side of a web view: a page shown over a rectangle of the game's screen, with the
// callbacks it reports through. WebViewObject drives one; WebKitBackend.h is the desktop's.
//
// Pages send text to the app with WEB_VIEW_BRIDGE_CALL(text), which arrives at the message
// callback. Every callback runs on the game thread, from Init or from Pump.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

using WebViewCallback = std::function<void(const std::string&)>;

struct WebViewCallbacks {
    WebViewCallback message;    // text the page sent to the app
    WebViewCallback error;      // the view cannot run, or a page could not be loaded
    WebViewCallback httpError;  // the page's server answered with an error status
    WebViewCallback loaded;     // a page has finished loading (its address)
    WebViewCallback started;    // a page has begun to load (its address)
};

struct WebViewOptions {
    bool transparent = false;
    std::string userAgent;     // empty: the view's own
    bool modernEngine = true;  // the platform's newer web engine, where it has two
};

// Distances of the view from the screen's edges, in screen pixels.
struct WebViewMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WebViewMargins&) const = default;
};

// The script function a page calls to send one text to the app.
inline constexpr const char* WEB_VIEW_BRIDGE_CALL = "window.webkit.messageHandlers.app.postMessage";

// The game window a view is shown over: where it is on the desktop (points), its pixels per
// point, its native handle and the screen's size in pixels. None: there is no game window.
struct WebViewHostWindow {
    int x = 0, y = 0;
    float pixelsPerPoint = 1;
    uint64_t nativeWindow = 0;
    int screenWidth = 0, screenHeight = 0;
};
using WebViewHostQuery = std::function<std::optional<WebViewHostWindow>()>;

// The function a web view plugin exports: a new back end (the caller owns it) that asks the
// query where the game window is.
inline constexpr const char* WEB_VIEW_PLUGIN_ENTRY = "cheesepot_webview_backend";
class WebViewBackend;
using WebViewPluginEntry = WebViewBackend* (*)(const WebViewHostQuery* host);

class WebViewBackend {
public:
    virtual ~WebViewBackend() = default;
    // Starts the view; false when it cannot run, after saying why through callbacks.error.
    virtual bool Init(WebViewCallbacks callbacks, const WebViewOptions& options) = 0;
    virtual void SetMargins(const WebViewMargins& margins) = 0;
    virtual void LoadURL(const std::string& url) = 0;
    virtual void EvaluateJS(const std::string& script) = 0;
    virtual void SetVisibility(bool visible) = 0;
    // Once a frame: keeps the view over its rectangle and delivers its pending events.
    virtual void Pump() {}
};

}  // namespace engine
