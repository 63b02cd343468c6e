/*
 * Checks how WebViewObject passes calls to its native view and callbacks back to its owner.
 * InitNoting registers callbacks that write into notes, while a fake backend, where a test
 * installs one, records what reached the view. Init is the turning point: calls before it, or
 * after it failed, have no effect, and a second Init makes no second view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/web/WebViewObject.h"
#include "support/FakeWebView.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {
struct WebViewObjectTest : test_support::HeadlessTest {
    WebViewObject* MakeView() { return scene().CreateGameObject("web")->AddComponent<WebViewObject>(); }
    // Initialises view with callbacks that note which one ran, and with what.
    void InitNoting(WebViewObject* view, bool transparent = false, const std::string& userAgent = "",
                    bool modernEngine = true) {
        // Builds a callback that prefixes its text with a tag, so message("m") is noted as
        // "message:m" and swapped callbacks show up. It captures the fixture and must not run
        // after the fixture is gone.
        auto note = [this](const char* which) {
            return [this, which](const std::string& text) { notes.push_back(std::string(which) + ":" + text); };
        };
        view->Init(note("message"), transparent, userAgent, note("error"), note("http"), note("loaded"), modernEngine,
                   note("started"));
    }
    std::vector<std::string> notes;
};
}  // namespace

TEST_F(WebViewObjectTest, HeadlessTheDesktopViewSaysOnceThatItCannotRunAndTakesNoMoreCalls) {
    WebViewObject* view = MakeView();
    InitNoting(view);
    // No frame has run yet: the error is raised during Init itself.
    ASSERT_EQ(notes.size(), 1u);
    // Searching from position 0 only makes rfind a test of the prefix; the reason after it may
    // vary.
    EXPECT_EQ(notes[0].rfind("error:no web view: ", 0), 0u) << notes[0];
    EXPECT_FALSE(view->IsInitialized());

    // A failed view stays failed, so none of these calls may add a note or raise the error again.
    InitNoting(view);
    view->SetMargins(1, 2, 3, 4);
    view->LoadURL("file:///nowhere.html");
    view->EvaluateJS("1");
    view->SetVisibility(true);
    Frame();
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_FALSE(view->GetVisibility());
}

TEST_F(WebViewObjectTest, InitHandsEachCallbackAndFlagToTheNativeView) {
    // The fake has to be in place before Init, which makes the native view.
    auto record = test_support::UseFakeWebViews();
    WebViewObject* view = MakeView();
    InitNoting(view, true, "agent/1", false);
    ASSERT_TRUE(view->IsInitialized());
    EXPECT_TRUE(record->options.transparent);
    EXPECT_EQ(record->options.userAgent, "agent/1");
    EXPECT_FALSE(record->options.modernEngine);

    record->callbacks.message("m");
    record->callbacks.error("e");
    record->callbacks.httpError("h");
    record->callbacks.loaded("l");
    record->callbacks.started("s");
    EXPECT_EQ(notes, (std::vector<std::string>{"message:m", "error:e", "http:h", "loaded:l", "started:s"}));
    // A later error (a page that failed) leaves the view working.
    view->LoadURL("https://example.invalid/");
    EXPECT_EQ(record->urls, std::vector<std::string>{"https://example.invalid/"});

    // This Init has other options than the first, yet the existing view is kept.
    InitNoting(view);
    EXPECT_EQ(record->made, 1);
}

TEST_F(WebViewObjectTest, CallsReachTheViewOnlyAfterInitAndItGoesWithItsObject) {
    auto record = test_support::UseFakeWebViews();
    WebViewObject* view = MakeView();
    // Calls made before Init are dropped and not queued: the margins recorded below hold only the
    // set given after Init.
    view->SetMargins(1, 2, 3, 4);
    view->LoadURL("a");
    view->SetVisibility(true);
    EXPECT_FALSE(view->GetVisibility());
    EXPECT_EQ(record->made, 0);

    InitNoting(view);
    EXPECT_EQ(record->visibility, std::vector<bool>{false});  // starts hidden
    view->SetMargins(10, 20, 30, 40);
    view->EvaluateJS("x()");
    view->SetVisibility(true);
    EXPECT_TRUE(view->GetVisibility());
    EXPECT_EQ(record->margins, (std::vector<WebViewMargins>{{10, 20, 30, 40}}));
    EXPECT_EQ(record->scripts, std::vector<std::string>{"x()"});
    EXPECT_EQ(record->visibility, (std::vector<bool>{false, true}));

    // The native view is pumped once per engine frame.
    Frame();
    Frame();
    EXPECT_EQ(record->pumps, 2);
    Destroy(view->gameObject());
    // The check waits for a frame after Destroy, so that the object and its native view are gone.
    Frame();
    EXPECT_FALSE(record->alive);
}

TEST_F(WebViewObjectTest, AViewThatCannotRunIsLeftAlone) {
    auto record = test_support::UseFakeWebViews();
    record->failWith = "no engine here";
    WebViewObject* view = MakeView();
    InitNoting(view);
    EXPECT_EQ(notes, std::vector<std::string>{"error:no engine here"});
    EXPECT_FALSE(record->alive);
    InitNoting(view);
    Frame();
    // The failed attempt counts as made, so 1 shows that the second Init did not try again.
    EXPECT_EQ(record->made, 1);
    EXPECT_EQ(record->pumps, 0);
}
