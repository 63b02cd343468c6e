#include "engine/web/WebKitBackend.h"

#include <string>
#include <utility>

#include "engine/core/Plugin.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

std::optional<WebViewHostWindow> GameWindow() {
    if (!Graphics::HasBackend()) return std::nullopt;
    const auto placement = Graphics::Backend().Placement();
    if (!placement) return std::nullopt;
    return WebViewHostWindow{placement->x,  placement->y,   placement->pixelsPerPoint, placement->nativeWindow,
                             Screen::Width(), Screen::Height()};
}

// The plugin's entry, loaded once per process (and never unloaded: its views and GTK stay).
struct Plugin {
    WebViewPluginEntry entry = nullptr;
    std::string why;  // when there is no entry
};
const Plugin& LoadPlugin() {
    static const Plugin plugin = [] {
        const PluginSymbol symbol = LoadPluginSymbol(WEB_VIEW_PLUGIN_FILE, WEB_VIEW_PLUGIN_ENTRY);
        return Plugin{reinterpret_cast<WebViewPluginEntry>(symbol.address), symbol.why};
    }();
    return plugin;
}

// Stands for the plugin's view: loads the plugin when a view starts over a game window, and
// passes every call on to the view it makes.
class PluginBackend final : public WebViewBackend {
public:
    bool Init(WebViewCallbacks callbacks, const WebViewOptions& options) override {
        auto fail = [&](const std::string& why) {
            if (callbacks.error) callbacks.error("no web view: " + why);
            return false;
        };
        if (!GameWindow()) return fail("no game window to show it over");
        const Plugin& plugin = LoadPlugin();
        if (!plugin.entry) return fail("the web engine cannot be loaded (" + plugin.why + ")");
        const WebViewHostQuery host = GameWindow;
        m_view.reset(plugin.entry(&host));
        if (!m_view) return fail("the web engine made no view");
        return m_view->Init(std::move(callbacks), options);
    }
    void SetMargins(const WebViewMargins& margins) override {
        if (m_view) m_view->SetMargins(margins);
    }
    void LoadURL(const std::string& url) override {
        if (m_view) m_view->LoadURL(url);
    }
    void EvaluateJS(const std::string& script) override {
        if (m_view) m_view->EvaluateJS(script);
    }
    void SetVisibility(bool visible) override {
        if (m_view) m_view->SetVisibility(visible);
    }
    void Pump() override {
        if (m_view) m_view->Pump();
    }

private:
    std::unique_ptr<WebViewBackend> m_view;
};

}  // namespace

std::unique_ptr<WebViewBackend> MakeWebKitBackend() { return std::make_unique<PluginBackend>(); }

}  // namespace engine
