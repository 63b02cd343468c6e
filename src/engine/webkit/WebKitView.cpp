// The desktop's web view, built as a plugin that the game loads when a web view first starts
// (see engine/web/WebKitBackend.h): WebKitGTK in an undecorated GTK window of its own, kept
// over the game window that the host tells of. Only this plugin links WebKitGTK and GTK.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/web/WebViewBackend.h"

// Last: GDK's X11 header brings the X11 macros (Status, Success, None, ...).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace engine {
namespace {
constexpr const char* HANDLER_NAME = "app";  // the name in WEB_VIEW_BRIDGE_CALL
constexpr int MAX_EVENTS_PER_FRAME = 500;

bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
}

// GTK starts once per process; a failed start stays failed.
bool GtkStarted() {
    static const bool started = gtk_init_check(nullptr, nullptr);
    return started;
}

// The view's rectangle on the desktop, in desktop points.
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DesktopRect&) const = default;
};

class WebKitBackend final : public WebViewBackend {
public:
    explicit WebKitBackend(WebViewHostQuery host) : m_host(std::move(host)) {}
    ~WebKitBackend() override;
    bool Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
    void SetMargins(const WebViewMargins& margins) override { m_margins = margins; }
    void LoadURL(const std::string& url) override;
    void EvaluateJS(const std::string& script) override;
    void SetVisibility(bool visible) override;
    void Pump() override;

private:
    // Why the view cannot run, or nothing when it has started.
    std::optional<std::string> Start(const WebViewOptions& options);
    void Place();
    void KeepOverGameWindow(uint64_t gameWindow);

    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
    static void OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);

    void Report(const WebViewCallback& callback, const std::string& text) const {
        if (callback) callback(text);
    }

    WebViewHostQuery m_host;
    WebViewCallbacks m_callbacks;
    WebViewMargins m_margins;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;  // owned by m_window
    WebKitUserContentManager* m_content = nullptr;
    std::optional<DesktopRect> m_placed;
    bool m_visible = false;
    bool m_shown = false;
    bool m_loadFailed = false;
    bool m_transientSet = false;
};

WebKitBackend::~WebKitBackend() {
    if (m_content) {
        webkit_user_content_manager_unregister_script_message_handler(m_content, HANDLER_NAME);
        g_signal_handlers_disconnect_by_data(m_content, this);
    }
    if (m_view) g_signal_handlers_disconnect_by_data(m_view, this);
    if (m_content) g_object_unref(m_content);
    if (!m_window) return;
    GdkDisplay* display = gtk_widget_get_display(m_window);
    gtk_widget_destroy(m_window);
    // The window leaves the screen now, even when no other view pumps GTK's events again.
    gdk_display_flush(display);
}

bool WebKitBackend::Init(WebViewCallbacks callbacks, const WebViewOptions& options) {
    m_callbacks = std::move(callbacks);
    if (auto why = Start(options)) {
        Report(m_callbacks.error, "no web view: " + *why);
        return false;
    }
    return true;
}

std::optional<std::string> WebKitBackend::Start(const WebViewOptions& options) {
    if (!m_host || !m_host()) return "no game window to show it over";
    if (Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) return "no display";
    if (!GtkStarted()) return "GTK cannot open the display";

    m_content = webkit_user_content_manager_new();
    g_signal_connect(m_content, "script-message-received::app", G_CALLBACK(OnScriptMessage), this);
    if (!webkit_user_content_manager_register_script_message_handler(m_content, HANDLER_NAME))
        return "the page-to-app bridge cannot be registered";
    GtkWidget* view = webkit_web_view_new_with_user_content_manager(m_content);
    if (!view) return "WebKit cannot make a view";
    m_view = WEBKIT_WEB_VIEW(view);

    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    if (!options.userAgent.empty()) webkit_settings_set_user_agent(settings, options.userAgent.c_str());
    if (options.transparent) {
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(m_view, &clear);
    }
    // One engine on this platform: options.modernEngine has nothing to choose.
    g_signal_connect(m_view, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(OnProcessEnded), this);

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(m_window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_window), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(m_window), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_UTILITY);
    gtk_window_set_title(GTK_WINDOW(m_window), "web view");
    // The game keeps the keyboard (the back key) until the page is clicked.
    gtk_window_set_focus_on_map(GTK_WINDOW(m_window), FALSE);
    gtk_container_add(GTK_CONTAINER(m_window), view);
    gtk_widget_realize(m_window);
    return std::nullopt;
}

void WebKitBackend::LoadURL(const std::string& url) {
    if (m_view) webkit_web_view_load_uri(m_view, url.c_str());
}

void WebKitBackend::EvaluateJS(const std::string& script) {
    if (m_view)
        webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
}

void WebKitBackend::SetVisibility(bool visible) { m_visible = visible; }

void WebKitBackend::Pump() {
    if (!m_window) return;
    Place();
    if (m_visible != m_shown) {
        m_shown = m_visible;
        if (m_shown) {
            gtk_widget_show_all(m_window);
            m_transientSet = false;
        } else {
            gtk_widget_hide(m_window);
        }
    }
    for (int i = 0; i < MAX_EVENTS_PER_FRAME && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

// The game window may move or change size: the view follows its rectangle.
void WebKitBackend::Place() {
    const auto placement = m_host();
    if (!placement) return;
    const double scale = placement->pixelsPerPoint > 0 ? placement->pixelsPerPoint : 1.0;
    auto points = [&](int pixels) { return static_cast<int>(std::lround(pixels / scale)); };
    DesktopRect rect;
    rect.x = placement->x + points(m_margins.left);
    rect.y = placement->y + points(m_margins.top);
    rect.width = std::max(1, points(placement->screenWidth - m_margins.left - m_margins.right));
    rect.height = std::max(1, points(placement->screenHeight - m_margins.top - m_margins.bottom));
    if (m_placed != rect) {
        m_placed = rect;
        gtk_window_move(GTK_WINDOW(m_window), rect.x, rect.y);
        gtk_window_resize(GTK_WINDOW(m_window), rect.width, rect.height);
    }
    if (m_shown && !m_transientSet) KeepOverGameWindow(placement->nativeWindow);
}

// Window managers keep a transient window above the window it belongs to.
void WebKitBackend::KeepOverGameWindow(uint64_t gameWindow) {
    m_transientSet = true;
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gtk_widget_get_display(m_window);
    GdkWindow* own = gtk_widget_get_window(m_window);
    if (gameWindow == 0 || !own || !GDK_IS_X11_DISPLAY(display)) return;
    if (GdkWindow* game = gdk_x11_window_foreign_new_for_display(display, static_cast<Window>(gameWindow))) {
        gdk_window_set_transient_for(own, game);
        g_object_unref(game);
    }
#else
    (void)gameWindow;
#endif
}

void WebKitBackend::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* backend = static_cast<WebKitBackend*>(self);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Texts arrive as they are; anything else as its JSON.
    gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
    std::string message = text ? text : "";
    g_free(text);
    backend->Report(backend->m_callbacks.message, message);
}

void WebKitBackend::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* backend = static_cast<WebKitBackend*>(self);
    const char* uri = webkit_web_view_get_uri(view);
    const std::string address = uri ? uri : "";
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            backend->m_loadFailed = false;
            backend->Report(backend->m_callbacks.started, address);
            break;
        case WEBKIT_LOAD_COMMITTED:
            if (WebKitWebResource* page = webkit_web_view_get_main_resource(view)) {
                WebKitURIResponse* response = webkit_web_resource_get_response(page);
                const guint status = response ? webkit_uri_response_get_status_code(response) : 0;
                if (status >= 400) backend->Report(backend->m_callbacks.httpError, std::to_string(status) + " " + address);
            }
            break;
        case WEBKIT_LOAD_FINISHED:
            // A failed load finishes too; only a page that came counts as loaded.
            if (!backend->m_loadFailed) backend->Report(backend->m_callbacks.loaded, address);
            break;
        default: break;
    }
}

gboolean WebKitBackend::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
    auto* backend = static_cast<WebKitBackend*>(self);
    // A load replaced by another one is no failure.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;
    backend->m_loadFailed = true;
    backend->Report(backend->m_callbacks.error,
                    std::string(error && error->message ? error->message : "the page cannot be loaded") + ": " +
                        (uri ? uri : ""));
    return FALSE;
}

void WebKitBackend::OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    auto* backend = static_cast<WebKitBackend*>(self);
    backend->Report(backend->m_callbacks.error, reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                                    ? "the page's process ran out of memory"
                                                    : "the page's process ended");
}
}  // namespace

}  // namespace engine

// The plugin's one entry point (WEB_VIEW_PLUGIN_ENTRY): a new view that asks host where the
// game window is.
extern "C" __attribute__((visibility("default"))) engine::WebViewBackend* cheesepot_webview_backend(
    const engine::WebViewHostQuery* host) {
    return new engine::WebKitBackend(host ? *host : engine::WebViewHostQuery{});
}
