/*
 * Drives the info panel through attaching, Init and ShowWebView, once with fake web views
 * installed and once without. The first run expects the page to be opened and visible with the
 * message inactive, and the second expects the reverse. Both start from the same anchored element
 * on a 1080 by 1920 screen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/platform/Paths.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "scenes/InfoPanel.h"
#include "support/FakeWebView.h"
#include "support/HeadlessTest.h"

using namespace cheesepot;

namespace {
struct InfoPanelTest : test_support::HeadlessTest {
    void SetUp() override { StartEngine(1080, 1920); }
    engine::GameObject* WebViewElement() {
        auto* rect = scene().CreateGameObject("webView")->AddComponent<engine::RectTransform>();
        // These anchors fix the margins expected below: 0.0625 × 1080 = 67.5, cut to 67, at each
        // side, 0.25 × 1920 = 480 above and 0.125 × 1920 = 240 below.
        rect->SetAnchors({0.0625f, 0.125f}, {0.9375f, 0.75f});
        return rect->gameObject();
    }
};
}  // namespace

TEST_F(InfoPanelTest, ThePanelOpensTheShippedPageFromTheDataFolder) {
    auto web = test_support::UseFakeWebViews();
    InfoWebView* info = AttachInfoWebView(WebViewElement());
    ASSERT_NE(info, nullptr);
    info->Init();
    info->ShowWebView();
    const auto data = engine::Paths::PersistentDataPath();
    // file_size throws for a missing file, so absence fails the test as an exception and an empty
    // file fails the expectation.
    for (const char* file : {"info/howtoplay.html", "info/howtoplay.js", "info/howtoplay.jpg"})
        EXPECT_TRUE(std::filesystem::file_size(data / file) > 0) << file;
    EXPECT_EQ(web->urls, std::vector<std::string>{"file://" + (data / INFO_PAGE_URL).string()});
    EXPECT_EQ(web->margins, (std::vector<engine::WebViewMargins>{{67, 480, 67, 240}}));
    EXPECT_TRUE(info->WebView()->GetVisibility());
    EXPECT_FALSE(info->unavailableMessage->ActiveSelf());
}

TEST_F(InfoPanelTest, HeadlessThePanelShowsItsMessageInPlaceOfThePage) {
    InfoWebView* info = AttachInfoWebView(WebViewElement());
    info->Init();
    info->ShowWebView();
    ASSERT_NE(info->unavailableMessage, nullptr);
    EXPECT_TRUE(info->unavailableMessage->ActiveSelf());
    EXPECT_EQ(info->unavailableMessage->GetComponent<engine::UIText>()->text, INFO_PAGE_UNAVAILABLE_TEXT);
    EXPECT_FALSE(info->WebView()->GetVisibility());
}
