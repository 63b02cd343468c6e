/*
 * Moves a 1000-unit content inside a 400-unit viewport by normalized position, by direct placement
 * and by touch, and checks that it stops at both ends. The anchored y of the content measures the
 * scroll in each test: 0 shows the top and 1000 - 400 = 600 the bottom.
 */
#include <algorithm>

#include "UITest.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using ui_test::UITest;

namespace {
class ScrollTest : public UITest {
protected:
    void SetUp() override {
        // Must come first, since the rest is built with the helpers of the base.
        UITest::SetUp();
        RectTransform* view = Panel("Scroll View", {400, 400}, {0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        viewport = Element("Viewport", &view->transform());
        UI::Stretch(*viewport);
        viewport->gameObject()->AddComponent<RectMask2D>();
        content = Element("Content", &viewport->transform());
        // Anchors and pivot both lie on the top edge, so y is the distance scrolled.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
    }
    ScrollRect* scroll = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f) << "content starts at the top";
    struct Case {
        float set, contentY;
    } cases[] = {{0, 600}, {0.5f, 300}, {1, 0}, {2, 0}, {-1, 600}};
    // y is (1 - value) x 600, with the value first clamped to the range 0 to 1.
    for (auto& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(content->AnchoredPosition().y, c.contentY, 1e-3f) << c.set;
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), std::clamp(c.set, 0.0f, 1.0f), 1e-4f);
    }
}

TEST_F(ScrollTest, ContentIsClampedInsideTheViewport) {
    content->SetAnchoredPosition({0, -250});  // a gap above the content
    // The position is set freely and pulled back into range by the layout pass.
    m_canvas->UpdateLayout();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    content->SetAnchoredPosition({0, 900});  // a gap below
    m_canvas->UpdateLayout();
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 1e-3f);
    content->SetSizeDelta({0, 300});  // shorter than the viewport: stays at the top
    content->SetAnchoredPosition({0, 50});
    m_canvas->UpdateLayout();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollTest, DraggingScrollsAndStopsAtTheEnd) {
    Vec2 start = Screen({0, -150});
    Input::InjectTouchBegan(0, start);
    Frame();
    for (int i = 1; i <= 5; ++i) {
        // Each move is measured from the start, so five steps end at 100 pixels, or 200 units.
        Input::InjectTouchMoved(0, start + Vec2{0, 20.0f * i});  // up by 40 canvas units a frame
        Frame();
    }
    EXPECT_NEAR(content->AnchoredPosition().y, 200, 1e-2f);
    // 1000 pixels would be 2000 units, and the touch is now far outside the viewport; the drag
    // still holds and stops at 600.
    Input::InjectTouchMoved(0, start + Vec2{0, 1000});
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 1e-2f) << "clamped at the bottom of the content";
    Input::InjectTouchEnded(0, start + Vec2{0, 1000});
    Frame();
    EXPECT_FALSE(scroll->IsDragging());
}

}  // namespace
