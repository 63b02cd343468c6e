/*
 * Injects touches in screen pixels, runs frames so that they are routed, and checks which element
 * took each one and whether it became a click, a drag or nothing. Screen() turns canvas positions
 * into pixels, two canvas units to a pixel, so offsets added after it are in pixels. Buttons made
 * by the fixture write their names to a shared list that is not cleared within a test, so later
 * checks count on the earlier entries.
 */
#include "UITest.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using ui_test::UITest;

namespace {
class PointerRoutingTest : public UITest {
protected:
    Button* MakeButton(const char* name, Vec2 at, Transform* parent = nullptr) {
        RectTransform* rt = Panel(name, {200, 100}, at, parent);
        auto* b = rt->gameObject()->AddComponent<Button>();
        // Only the pointer to the name is captured, so the text must outlive the button; the tests
        // pass string literals.
        b->onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
    void Tap(Vec2 screen) {
        // Two frames are run so that press and release have both been handled when the caller
        // looks.
        Input::InjectTap(screen);
        Frame();
        Frame();
    }
    std::vector<std::string> clicks;
};

TEST_F(PointerRoutingTest, TapOnAButtonClicksItAndTheTouchBelongsToTheUI) {
    Button* b = MakeButton("ok", {0, 0});
    std::vector<int> order;
    b->onClick.Add([&] { order.push_back(2); });
    b->onClick.Add([&] { order.push_back(3); });
    bool overUI = false;
    // The touch has to be sampled while it exists, inside a frame; by the time Tap returns it is
    // over. Once seen, the answer stays true until the test resets it.
    struct Probe : BehaviourOf<Probe> {
        bool* seen = nullptr;
        void Update(float) override {
            if (Input::TouchCount() > 0) *seen = *seen || Input::IsPointerOverUI(Input::GetTouch(0).fingerId);
        }
    };
    // seen must be set before the first frame with a touch, because Update writes through it.
    scene().CreateGameObject("probe")->AddComponent<Probe>()->seen = &overUI;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(order, (std::vector<int>{2, 3})) << "listeners run in the order they were added";
    EXPECT_TRUE(overUI);
    overUI = false;
    // The button reaches only 50 units above the centre, so 400 is well clear of it.
    Tap(Screen({0, 400}));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(overUI) << "a touch beside the UI is the game's";
}

TEST_F(PointerRoutingTest, ClickNeedsAnInteractableButtonAndAReleaseOverIt) {
    Button* b = MakeButton("ok", {0, 0});
    b->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(Input::IsPointerOverUI(0)) << "a disabled button still takes the touch";
    b->SetInteractable(true);
    Input::InjectTouchBegan(0, Screen({0, 0}));
    Frame();
    EXPECT_TRUE(b->IsPressed());
    // The press was on the button, but a release 300 units above it must cancel the click.
    Input::InjectTouchEnded(0, Screen({0, 300}));
    Frame();
    EXPECT_TRUE(clicks.empty()) << "released elsewhere";
    EXPECT_FALSE(b->IsPressed());
    b->gameObject()->SetActive(false);
    Tap(Screen({0, 0}));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerRoutingTest, TopmostElementTakesTheTouch) {
    MakeButton("under", {0, 0});
    // Its sort order of 10 places it above the fixture's canvas.
    Canvas* overlay = UI::CreateCanvas(scene(), "Overlay", 10);
    auto* blocker = UI::CreateElement(scene(), "Blocker", &overlay->transform());
    UI::Stretch(*blocker->GetComponent<RectTransform>());
    auto* image = blocker->AddComponent<UIImage>();
    // Fully transparent, yet still hit: raycastTarget decides that, not the colour.
    image->color = Color{0, 0, 0, 0};
    Tap(Screen({0, 0}));
    EXPECT_TRUE(clicks.empty()) << "a clear panel on a higher canvas blocks";
    image->raycastTarget = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));
    MakeButton("later sibling", {50, 0});
    // x = 60 lies on both buttons, which span -100 to 100 and -50 to 150.
    Tap(Screen({60, 0}));
    EXPECT_EQ(clicks.back(), "later sibling") << "later siblings are drawn, and hit, on top";
}

TEST_F(PointerRoutingTest, DraggingAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    RectTransform* view = Panel("Scroll View", {400, 400}, {0, 0});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Without inertia the content stays where the drag left it, so its position can be checked
    // exactly.
    scroll->inertia = false;
    RectTransform* content = Element("Content", &view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    Button* cell = MakeButton("cell", {0, 0}, &content->transform());
    auto* cellRect = cell->gameObject()->GetComponent<RectTransform>();
    cellRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // The view's top edge is at 200, so the cell's centre is at 50, right where the first touch
    // lands.
    cellRect->SetAnchoredPosition({0, -150});
    Vec2 start = Screen({0, 50});
    Input::InjectTouchBegan(0, start);
    Frame();
    // 30 pixels are 60 canvas units, far enough to turn the press into a drag.
    Input::InjectTouchMoved(0, start + Vec2{0, 30});
    Frame();
    Input::InjectTouchEnded(0, start + Vec2{0, 30});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(content->AnchoredPosition().y, 60, 1e-2f);
    EXPECT_FALSE(scroll->IsDragging());
    // The content has moved up by 60, and the cell's centre with it, from 50 to 110.
    Input::InjectTouchBegan(0, Screen({0, 110}));
    Frame();
    Input::InjectTouchMoved(0, Screen({0, 110}) + Vec2{3, 3});
    Frame();
    Input::InjectTouchEnded(0, Screen({0, 110}) + Vec2{3, 3});
    Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"cell"})) << "a small movement still clicks";
}

}  // namespace
