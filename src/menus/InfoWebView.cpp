/*
 * Creates a web view on a new scene object, fits it to the panel's anchors and opens either a web
 * address or a local page copied to the data folder first. Init starts SetUp, which makes the
 * view, sets its margins and then loads, in that order, because the view ignores calls made before
 * its own Init. Errors from the view and from the copying meet in OnError, which sets a flag that
 * ShowWebView checks, so a failed page is not shown again.
 */
#include "menus/InfoWebView.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/WebViewObject.h"

namespace cheesepot {
namespace fs = std::filesystem;
namespace {
constexpr std::string_view PAGE_EXTENSION = ".html";
// The page's companions first, the page last: it is opened once it is there.
constexpr std::string_view COPIED_EXTENSIONS[] = {".jpg", ".js", ".html"};
constexpr std::string_view FILE_SCHEME = "file://";

std::string WithEscapedSpaces(std::string_view url) { return engine::ReplaceAll(url, " ", "%20"); }

// A relative path that stays inside the folder it is joined to.
bool StaysInside(const fs::path& relative) {
    // A root name is checked separately because a Windows path such as "C:page.html" has one
    // without being absolute. The loop below compares whole path parts: "a..b" passes, while
    // "a/../b" is refused even though it would end up inside.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    return true;
}
}  // namespace

void InfoWebView::Init() { StartCoroutine(SetUp()); }

void InfoWebView::ShowWebView() {
    if (auto* view = webViewObject.Get(); view && !m_pageUnavailable) view->SetVisibility(true);
}

void InfoWebView::HideWebView() {
    if (auto* view = webViewObject.Get()) view->SetVisibility(false);
}

engine::Routine InfoWebView::SetUp() {
    // A repeated Init stops here, so the existing view and its loaded page are kept.
    if (webViewObject) co_return;
    engine::GameObject* holder = engine::CreateGameObject("WebViewObject");
    auto* view = holder->AddComponent<engine::WebViewObject>();
    webViewObject.Set(view);

    // The view may outlive this behaviour (another object): its callbacks check first.
    std::weak_ptr<engine::Component> alive = weak_from_this();
    auto guarded = [this, alive](void (InfoWebView::*handler)(const std::string&)) {
        return [this, alive, handler](const std::string& text) {
            // The weak pointer is tested before IsDestroyed, since calling that on a freed
            // behaviour would already be invalid.
            if (!alive.expired() && !IsDestroyed()) (this->*handler)(text);
        };
    };
    // The null argument is the HTTP error callback, so an error status from the page's server does
    // not reach OnError.
    view->Init(guarded(&InfoWebView::OnMessage), false, "", guarded(&InfoWebView::OnError), nullptr,
               guarded(&InfoWebView::OnLoaded), true, guarded(&InfoWebView::OnStarted));
    SetMargins();

    if (Url.rfind("http", 0) == 0) {
        view->LoadURL(WithEscapedSpaces(Url));
        co_return;
    }
    // For "info/help.html" this copies info/help.jpg, info/help.js and info/help.html. The first
    // copy that fails ends the routine, so a missing picture or script also keeps the page from
    // opening.
    for (std::string_view extension : COPIED_EXTENSIONS) {
        const std::string relative = engine::ReplaceAll(Url, PAGE_EXTENSION, extension);
        if (auto copied = CopyToDataFolder(relative); !copied) {
            OnError(copied.ErrorText());
            co_return;
        }
        if (extension == PAGE_EXTENSION) {
            const fs::path destination = engine::Paths::PersistentDataPath() / relative;
            view->LoadURL(WithEscapedSpaces(std::string(FILE_SCHEME) + destination.string()));
        }
    }
}

void InfoWebView::SetMargins() {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    const engine::Vec2 areaMin = parent ? parent->AnchorMin() : engine::Vec2{0, 0};
    const engine::Vec2 areaMax = parent ? parent->AnchorMax() : engine::Vec2{1, 1};
    // Insets round to the nearest pixel (halves to the even one); the rest cut toward zero.
    const int topInset = static_cast<int>(std::nearbyint(height * (1 - areaMax.y)));
    const int bottomInset = static_cast<int>(std::nearbyint(height * areaMin.y));
    // The panel's vertical anchors apply to the height left between the insets. With height 1920,
    // area anchors 0.0625 to 0.875 and own anchors 0.25 to 0.75, the insets are 240 at the top and
    // 120 at the bottom, 1560 pixels remain, and the margins become 240 + 390 = 630 and 120 + 390
    // = 510.
    const int usableHeight = height - topInset - bottomInset;
    auto* own = gameObject()->GetComponent<engine::RectTransform>();
    const engine::Vec2 ownMin = own ? own->AnchorMin() : engine::Vec2{0, 0};
    const engine::Vec2 ownMax = own ? own->AnchorMax() : engine::Vec2{1, 1};
    const int left = static_cast<int>(width * ownMin.x);
    const int right = static_cast<int>(width * (1 - ownMax.x));
    const int top = topInset + static_cast<int>(usableHeight * (1 - ownMax.y));
    const int bottom = bottomInset + static_cast<int>(usableHeight * ownMin.y);
    webViewObject->SetMargins(left, top, right, bottom);
}

engine::Status InfoWebView::CopyToDataFolder(const std::string& relativePath) const {
    if (!StaysInside(relativePath)) return engine::Error{engine::Format("not a path inside the assets: {0}", relativePath)};
    // The asset folder is a folder of files here (never inside an app package to be fetched from).
    const fs::path source = engine::Paths::AssetPath() / relativePath;
    const fs::path destination = engine::Paths::PersistentDataPath() / relativePath;
    auto bytes = engine::ReadBinaryFile(source);
    if (!bytes) return engine::Error{bytes.ErrorText()};
    std::error_code ec;
    // The error code overload reports failure without throwing; the code is not read, and the
    // caller gets the status of the write below.
    fs::create_directories(destination.parent_path(), ec);
    const auto& data = bytes.Value();
    return engine::WriteFileAtomically(destination,
                                       std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void InfoWebView::OnMessage(const std::string& message) { engine::Log::Info(engine::Format("CallFromJS[{0}]", message)); }

void InfoWebView::OnError(const std::string& message) {
    engine::Log::Error(engine::Format("CallOnError[{0}]", message));
    // Nothing in this class clears the flag. It also covers an error raised while the view is
    // still starting, when hiding has no effect yet.
    m_pageUnavailable = true;
    HideWebView();
    if (unavailableMessage) unavailableMessage->SetActive(true);
}

void InfoWebView::OnLoaded(const std::string& url) {
    engine::Log::Info(engine::Format("CallOnLoaded[{0}]", url));
    // The script makes the page send its user agent back over the bridge, so it arrives in
    // OnMessage and is logged there.
    if (auto* view = webViewObject.Get())
        view->EvaluateJS(std::string(engine::WEB_VIEW_BRIDGE_CALL) + "('ua=' + navigator.userAgent);");
}

void InfoWebView::OnStarted(const std::string& url) { engine::Log::Info(engine::Format("CallOnStarted[{0}]", url)); }

}  // namespace cheesepot
