/*
 * Checks the information panel: InfoWebView turns its Url into an address, copies a local page
 * from the assets to the data folder, and opens it in a web view whose margins follow the panel.
 * WritePage supplies the page, MakeInfo the panel with its fallback message, and a fake backend
 * records what the view was told. Fields of the panel are set before Init, which does the copying,
 * the making of the view and the loading; showing and hiding come after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/WebViewObject.h"
#include "menus/InfoWebView.h"
#include "support/FakeWebView.h"
#include "support/HeadlessTest.h"
#include "support/Scratch.h"

using namespace cheesepot;
namespace fs = std::filesystem;

namespace {
struct InfoWebViewTest : test_support::HeadlessTest {
    void SetUp() override {
        StartEngine(1000, 2000);
        // Assets come from a scratch folder, and the log is cleared last so that the tests' exact
        // line counts leave out anything written during the start.
        engine::Paths::SetAssetPath(assets.Path());
        engine::Log::Clear();
    }
    // An information view on a panel element anchored at anchorMin–anchorMax of the screen.
    InfoWebView* MakeInfo(const std::string& url, engine::Vec2 anchorMin = {0, 0}, engine::Vec2 anchorMax = {1, 1}) {
        auto* panel = scene().CreateGameObject("panelInfo");
        auto* rect = panel->AddComponent<engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        message = scene().CreateGameObject("message");
        // The message starts hidden, so finding it active later proves that the view reported a
        // failure.
        message->SetActive(false);
        auto* info = panel->AddComponent<InfoWebView>();
        info->Url = url;
        info->unavailableMessage = message;
        return info;
    }
    void WritePage(const std::string& htmlPath, const std::vector<std::string>& extensions = {".jpg", ".js", ".html"}) {
        for (const auto& extension : extensions) {
            // Cuts the five characters of ".html" and adds each extension: "info/page.html" gives
            // "info/page.jpg" and so on. The path must therefore end in ".html". Each file holds
            // its own path as content, so a copy can be traced to its source.
            std::string p = htmlPath.substr(0, htmlPath.size() - 5) + extension;
            assets.Write(p, "bytes of " + p);
        }
    }
    static fs::path Data() { return engine::Paths::PersistentDataPath(); }
    // Builds the address without escaping, so it suits only paths that have no spaces.
    static std::string FileUrl(const std::string& relative) { return "file://" + (Data() / relative).string(); }
    size_t WebViewCount() { return m_engine->FindObjectsOfType<engine::WebViewObject>().size(); }

    engine::test::ScratchFolder assets;
    // Installs the fake while the fixture is being built, before any test can call Init. The test
    // shares the record and can read it even after the view is gone.
    std::shared_ptr<test_support::FakeWebViewRecord> web = test_support::UseFakeWebViews();
    // Belongs to the latest MakeInfo call; a further call replaces it.
    engine::GameObject* message = nullptr;
};
}  // namespace

TEST_F(InfoWebViewTest, ALocalPageIsCopiedWithItsPictureAndScriptThenOpenedFromTheDataFolder) {
    WritePage("info/page.html");
    InfoWebView* info = MakeInfo("info/page.html");
    info->Init();
    ASSERT_NE(info->WebView(), nullptr);
    for (const char* copied : {"info/page.jpg", "info/page.js", "info/page.html"}) {
        auto text = engine::ReadTextFile(Data() / copied);
        ASSERT_TRUE(text) << copied;
        EXPECT_EQ(*text, std::string("bytes of ") + copied);
    }
    EXPECT_EQ(web->urls, std::vector<std::string>{FileUrl("info/page.html")});
    EXPECT_FALSE(web->options.transparent);
    EXPECT_EQ(web->options.userAgent, "");
    EXPECT_TRUE(web->options.modernEngine);
    // The panel registers no handler for HTTP errors, so the callback is empty.
    EXPECT_FALSE(web->callbacks.httpError);
}

TEST_F(InfoWebViewTest, ACopyReplacesAnEarlierOneAndSpacesInThePathAreEscaped) {
    WritePage("my info/page one.html");
    assets.Write("my info/page one.html", "new page");
    fs::create_directories(Data() / "my info");
    // The old text is longer on purpose: a copy that overwrote without truncating would leave its
    // tail behind.
    std::ofstream(Data() / "my info/page one.html") << "old page, longer than the new one";
    MakeInfo("my info/page one.html")->Init();
    EXPECT_EQ(*engine::ReadTextFile(Data() / "my info/page one.html"), "new page");
    ASSERT_EQ(web->urls.size(), 1u);
    // The spaces are escaped in the address only; the copied file keeps them in its name.
    EXPECT_EQ(web->urls[0], "file://" + Data().string() + "/my%20info/page%20one.html");
}

TEST_F(InfoWebViewTest, AWebAddressIsLoadedWithSpacesEscapedAndNothingCopied) {
    for (const char* url : {"http://example.invalid/a page.html", "https://example.invalid/info page"}) {
        web->urls.clear();
        engine::Log::Clear();
        MakeInfo(url)->Init();
        ASSERT_EQ(web->urls.size(), 1u);
        EXPECT_EQ(web->urls[0], engine::ReplaceAll(url, " ", "%20"));
        // An empty data folder shows that a web address skips the copying step.
        EXPECT_TRUE(fs::is_empty(Data())) << url;
    }
    // Only a lower-case "http" at the very start names a web address.
    WritePage("HTTP.html");
    web->urls.clear();
    MakeInfo("HTTP.html")->Init();
    EXPECT_EQ(web->urls, std::vector<std::string>{FileUrl("HTTP.html")});
}

TEST_F(InfoWebViewTest, AMissingFileStopsTheCopyLogsOneErrorAndShowsTheMessageInstead) {
    struct Case {
        std::vector<std::string> present;
        std::vector<std::string> copied;  // in the order of copying, up to the missing file
    };
    // Files are copied in the order .jpg, .js, .html, and the first gap ends it. With .jpg missing
    // nothing is copied although the other two exist; with .html missing the first two already
    // are.
    for (const Case& c : {Case{{".js", ".html"}, {}}, Case{{".jpg", ".html"}, {".jpg"}},
                          Case{{".jpg", ".js"}, {".jpg", ".js"}}}) {
        engine::test::ScratchFolder caseAssets;
        // The asset path is global, and each round's folder vanishes at the end of the round, so
        // it is set anew every time.
        engine::Paths::SetAssetPath(caseAssets.Path());
        for (const auto& extension : c.present) caseAssets.Write("info/page" + extension, "x");
        std::error_code ec;
        // Copies left by the previous round would otherwise be counted as this round's.
        fs::remove_all(Data() / "info", ec);
        web->urls.clear();
        engine::Log::Clear();

        InfoWebView* info = MakeInfo("info/page.html");
        info->Init();
        std::vector<std::string> copied;
        for (const char* extension : {".jpg", ".js", ".html"})
            if (fs::exists(Data() / ("info/page" + std::string(extension)))) copied.push_back(extension);
        EXPECT_EQ(copied, c.copied);
        EXPECT_TRUE(web->urls.empty());
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "CallOnError["), 1u);
        // Together with the count above, this rules out extra lines of any level.
        EXPECT_EQ(engine::Log::Lines().size(), 1u);
        EXPECT_TRUE(message->ActiveSelf());
        // The panel stays usable: showing keeps the empty view hidden, hiding and closing work.
        info->ShowWebView();
        info->HideWebView();
        Frame();
        EXPECT_FALSE(info->WebView()->GetVisibility());
    }
}

TEST_F(InfoWebViewTest, APathThatLeavesTheAssetFolderIsRefused) {
    fs::create_directories(assets / "info");
    WritePage("secret.html");  // beside the folder the page names
    // "info/.." is the asset folder itself, and the second ".." climbs above it.
    InfoWebView* info = MakeInfo("info/../../secret.html");
    info->Init();
    EXPECT_TRUE(web->urls.empty());
    // The wording tells a refused path from a file that merely was not found.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "CallOnError[not a path inside the assets"));
    EXPECT_TRUE(fs::is_empty(Data()));
}

TEST_F(InfoWebViewTest, TheViewIsMadeOnceAndOnlyShownOrHiddenAfterwards) {
    WritePage("info/page.html");
    InfoWebView* info = MakeInfo("info/page.html");
    // Before Init both calls do nothing; in particular, showing does not make a view.
    info->ShowWebView();
    info->HideWebView();
    EXPECT_EQ(info->WebView(), nullptr);
    EXPECT_EQ(WebViewCount(), 0u);

    info->Init();
    info->ShowWebView();
    EXPECT_TRUE(info->WebView()->GetVisibility());
    info->HideWebView();
    EXPECT_FALSE(info->WebView()->GetVisibility());
    // A second press: no second view, no reload, the same margins.
    std::ofstream(assets / "info/page.html") << "changed";
    // The source page was just changed, so a repeated copy would show in the data folder, where
    // the old text is expected below.
    info->Init();
    info->ShowWebView();
    Frame();
    EXPECT_EQ(WebViewCount(), 1u);
    EXPECT_EQ(web->made, 1);
    EXPECT_EQ(web->urls.size(), 1u);
    EXPECT_EQ(web->margins.size(), 1u);
    EXPECT_EQ(*engine::ReadTextFile(Data() / "info/page.html"), "bytes of info/page.html");
    EXPECT_TRUE(info->WebView()->GetVisibility());
    // The view lives on an object of its own at the scene's root.
    EXPECT_EQ(info->WebView()->transform().Parent(), nullptr);
}

TEST_F(InfoWebViewTest, MarginsComeFromTheUsableAreaAndTheViewsOwnAnchors) {
    // One layout and the pixel insets expected from it, in the order left, top, right, bottom.
    // Anchors count from the lower left, so the top inset comes from 1 minus the upper anchor. In
    // the third case the area leaves 500 pixels free above and below and is 1000 tall; the view
    // takes its upper half, so the top is 500 and the bottom 500 + 500 = 1000.
    struct Case {
        int width, height;
        engine::Vec2 areaMin, areaMax;  // the usable area, of the whole screen
        engine::Vec2 ownMin, ownMax;    // the view, of the usable area
        engine::WebViewMargins expected;
    };
    const Case cases[] = {
        {1000, 2000, {0, 0}, {1, 1}, {0.1f, 0.1f}, {0.9f, 0.9f}, {100, 200, 100, 200}},
        {1000, 2000, {0, 0.25f}, {1, 0.75f}, {0, 0}, {1, 1}, {0, 500, 0, 500}},
        {1000, 2000, {0, 0.25f}, {1, 0.75f}, {0.25f, 0.5f}, {0.5f, 1}, {250, 500, 500, 1000}},
        // Insets round halves to the even pixel: 1/64 of 32 is 0.5, of 96 is 1.5.
        {100, 32, {0, 1.0f / 64}, {1, 1 - 1.0f / 64}, {0, 0}, {1, 1}, {0, 0, 0, 0}},
        {100, 96, {0, 1.0f / 64}, {1, 1 - 1.0f / 64}, {0, 0}, {1, 1}, {0, 2, 0, 2}},
        // The rest cuts toward zero: 0.3 of the usable 95 pixels is 28.5.
        {100, 96, {0, 1.0f / 64}, {1, 1 - 1.0f / 64}, {0.3f, 0.3f}, {1, 1}, {30, 2, 0, 2 + 27}},
    };
    for (const Case& c : cases) {
        // The screen size has to be in place before Init, which works out the margins.
        engine::Graphics::UseHeadless(c.width, c.height);
        web->margins.clear();
        auto* area = scene().CreateGameObject("SafeArea")->AddComponent<engine::RectTransform>();
        area->SetAnchors(c.areaMin, c.areaMax);
        InfoWebView* info = MakeInfo("http://example.invalid/", c.ownMin, c.ownMax);
        // The usable area is handed over as a field; the panel itself is not made a child of it.
        info->parent = area;
        info->Init();
        ASSERT_EQ(web->margins.size(), 1u);
        const engine::WebViewMargins& m = web->margins[0];
        EXPECT_EQ(m, c.expected) << c.width << "x" << c.height << ": " << m.left << " " << m.top << " " << m.right
                                 << " " << m.bottom;
    }
}

TEST_F(InfoWebViewTest, ThePagesCallsAreLoggedAndTheLoadedPageSendsItsUserAgentThroughTheBridge) {
    MakeInfo("http://example.invalid/info")->Init();
    web->callbacks.started("http://example.invalid/info");
    web->callbacks.loaded("http://example.invalid/info");
    // One script after both callbacks: the page is asked for its user agent a single time.
    ASSERT_EQ(web->scripts.size(), 1u);
    EXPECT_NE(web->scripts[0].find(engine::WEB_VIEW_BRIDGE_CALL), std::string::npos);
    EXPECT_NE(web->scripts[0].find("'ua=' + navigator.userAgent"), std::string::npos);
    // The test plays the page's part here and delivers the answer that the script would send.
    web->callbacks.message("ua=FakeKit/1.0");
    web->callbacks.error("a page error");
    std::vector<std::string> lines;
    for (const auto& line : engine::Log::Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"CallOnStarted[http://example.invalid/info]",
                                               "CallOnLoaded[http://example.invalid/info]", "CallFromJS[ua=FakeKit/1.0]",
                                               "CallOnError[a page error]"}));
    // The list above compares texts only, so the level of the error line is checked separately.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "CallOnError[a page error]"));
}

TEST_F(InfoWebViewTest, WhereNoWebEngineRunsOneLineIsLoggedAndThePanelShowsItsMessage) {
    WritePage("info/page.html");
    // Two ways to have no engine: first the fake refuses to start, then the fake is removed and
    // the desktop view fails for lack of a display. The order matters, because the fake is not
    // installed again.
    for (bool desktopView : {false, true}) {
        engine::Log::Clear();
        if (desktopView) engine::WebViewObject::SetBackendFactory({});  // WebKit, headless here
        else web->failWith = "no web engine";
        InfoWebView* info = MakeInfo("info/page.html");
        info->Init();
        info->ShowWebView();
        Frame();
        // Showing the view and running a frame must add nothing to the line logged by Init.
        ASSERT_EQ(engine::Log::Lines().size(), 1u) << desktopView;
        EXPECT_EQ(engine::Log::Lines()[0].text.rfind("CallOnError[", 0), 0u);
        EXPECT_TRUE(message->ActiveSelf());
        // The view object exists even after the failure; it just stays hidden.
        EXPECT_FALSE(info->WebView()->GetVisibility());
        info->HideWebView();
        info->gameObject()->SetActive(false);  // the panel closes
        Frame();
    }
}

TEST_F(InfoWebViewTest, CallbacksAfterTheBehaviourIsGoneChangeNothing) {
    InfoWebView* info = MakeInfo("http://example.invalid/");
    info->Init();
    // Kept for the last check: the view sits on its own object, so it can be asked after the panel
    // is destroyed.
    engine::WebViewObject* view = info->WebView();
    engine::Destroy(info->gameObject());
    // Lets the destruction take effect before the late callbacks arrive.
    Frame();
    engine::Log::Clear();
    // The record still holds the callbacks, so a page can report after the panel has gone. They
    // must not reach the destroyed behaviour: no line is logged and no script is sent.
    web->callbacks.loaded("http://example.invalid/");
    web->callbacks.error("late");
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_TRUE(web->scripts.empty());
    EXPECT_FALSE(view->GetVisibility());
}
