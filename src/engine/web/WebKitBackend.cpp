#include "engine/web/WebKitBackend.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

// Where the plugin may be: beside the program, in the library folder of an installed one, and
// wherever the system's loader looks.
std::vector<std::string> PluginCandidates() {
    std::vector<std::string> paths;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        paths.push_back((exe.parent_path() / WEB_VIEW_PLUGIN_FILE).string());
        paths.push_back((exe.parent_path().parent_path() / "lib" / "cheesepot" / WEB_VIEW_PLUGIN_FILE).string());
    }
    paths.emplace_back(WEB_VIEW_PLUGIN_FILE);
    return paths;
}

// The plugin's entry, loaded once per process (and never unloaded: its views and GTK stay).
struct Plugin {
    WebViewPluginEntry entry = nullptr;
    std::string why;  // when there is no entry
};
const Plugin& LoadPlugin() {
    static const Plugin plugin = [] {
        Plugin p;
        for (const std::string& path : PluginCandidates()) {
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                if (p.why.empty()) p.why = dlerror();
                continue;
            }
            p.entry = reinterpret_cast<WebViewPluginEntry>(dlsym(handle, WEB_VIEW_PLUGIN_ENTRY));
            p.why = p.entry ? "" : path + " has no " + WEB_VIEW_PLUGIN_ENTRY;
            break;
        }
        return p;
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
