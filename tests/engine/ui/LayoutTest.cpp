/*
 * Sets anchors, sizes and layout components on a canvas and compares the resulting rectangles with
 * values worked out by hand. The canvas, its elements and panels come from the UITest base. Sizes
 * and positions are in canvas units of a 1080 x 1920 reference, while world corners are screen
 * pixels; on the 540 x 960 screen one unit is half a pixel. Setters on a rectangle show in its own
 * values at once, but changes to the canvas, a parent or a grid are followed by UpdateLayout
 * before the results are read.
 */
#include <vector>

#include "UITest.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Slider.h"

using namespace engine;
using ui_test::UITest;

namespace {
class LayoutTest : public UITest {};

// Failures on either axis are recorded without ending the test, so the remaining cases still run;
// what tells them apart.
void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {{540, 960, 0, 0.5f}, {1080, 1920, 0, 1}, {1080, 960, 0, 1}, {1080, 960, 1, 0.5f}, {1080, 960, 0.5f, 0.70710678f}};
    // Match 0 follows the width and match 1 the height. For 1080 x 960 these give 1080/1080 = 1
    // and 960/1920 = 0.5; halfway the two are blended as a geometric mean, sqrt(1 x 0.5) = 0.7071.
    for (auto& c : cases) {
        Graphics::UseHeadless(c.w, c.h);
        m_canvas->matchWidthOrHeight = c.match;
        m_canvas->UpdateLayout();
        EXPECT_NEAR(m_canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas rectangle is the screen measured in canvas units: 540 / 0.5 = 1080 wide.
        EXPECT_NEAR(m_canvas->Rect().Width(), c.w / c.scale, 1e-2f);
        EXPECT_NEAR(m_canvas->Rect().Height(), c.h / c.scale, 1e-2f);
    }
}

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        // The corner is in pixels, everything else in canvas units. For the top-left case the
        // anchor is at (0, 1920), so the left edge is 10 and the bottom 1920 - 20 - 50 = 1850,
        // which halves to (5, 925).
        Vec2 lowerLeftOnScreen, size;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455}, {200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {5, 925}, {100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50}, {980, 1720}},
        {"stretched across, bottom pivot", {0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 30}, {0, 80}, {135, 15}, {540, 80}},
        {"pivot moves the rectangle", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {200, 100}, {170, 480}, {200, 100}},
    };
    for (auto& c : cases) {
        RectTransform* rt = Element(c.what);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        // The size is the span between the anchors plus sizeDelta: fully stretched, 1080 - 100 =
        // 980 and 1920 - 200 = 1720.
        ExpectNear(rt->Size(), c.size, c.what);
        ExpectNear(rt->GetWorldCorners()[0].xy(), c.lowerLeftOnScreen, c.what);
    }
}

TEST_F(LayoutTest, OffsetsAreTheCornersRelativeToTheAnchors) {
    RectTransform* rt = Element("panel");
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({40, 60});
    rt->SetOffsetMax({-20, -100});
    // With full stretch, the offsets act as margins: 40 + 20 come off the width and 60 + 100 off
    // the height.
    ExpectNear(rt->Size(), {1080 - 60, 1920 - 160}, "size");
    ExpectNear(rt->OffsetMin(), {40, 60}, "offsetMin");
    ExpectNear(rt->OffsetMax(), {-20, -100}, "offsetMax");
    ExpectNear(rt->GetWorldCorners()[0].xy(), {20, 30}, "lower-left");
    // 300 is the whole width, not an amount added to the 1080 the anchors span.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->Width(), 300, 1e-3f);
}

TEST_F(LayoutTest, ParentResizeKeepsTheAnchoredPosition) {
    RectTransform* parent = Panel("parent", {400, 400}, {0, 0});
    RectTransform* child = Element("child", &parent->transform());
    child->SetAnchors({1, 1}, {1, 1});
    child->SetAnchoredPosition({-10, -10});
    // The parent's right edge is 200 from its centre, and 10 back from there is 190. At a width of
    // 600 the edge is at 300, which gives the 290 below.
    EXPECT_NEAR(child->transform().LocalPosition().x, 190, 1e-3f);
    parent->SetSizeDelta({600, 400});
    m_canvas->UpdateLayout();
    ExpectNear(child->AnchoredPosition(), {-10, -10}, "anchored position stays");
    EXPECT_NEAR(child->transform().LocalPosition().x, 290, 1e-3f) << "the child follows its anchor";
}

TEST_F(LayoutTest, MovingTheTransformOrReparentingUpdatesTheAnchoredPosition) {
    RectTransform* rt = Element("popup");
    rt->SetAnchoredPosition3D({5, 6, 7});
    EXPECT_EQ(rt->AnchoredPosition3D(), (Vec3{5, 6, 7}));
    // The anchors are at the canvas centre, so here local and anchored positions are the same
    // numbers.
    rt->transform().SetLocalPosition({100, 200, 7});
    ExpectNear(rt->AnchoredPosition(), {100, 200}, "a direct move is taken back");
    // A copy placed by world position at the root, then put under the canvas keeping its local
    // values: the point becomes its local position in the canvas.
    auto tmpl = GameObject::CreateTemplate("template");
    tmpl->AddComponent<RectTransform>()->SetAnchors({0, 0}, {0, 0});
    GameObject* copy = scene().Instantiate(*tmpl, {30, 40, 0}, 0);
    // false keeps the local values instead of the world position, so (30, 40) is now counted from
    // the canvas centre.
    copy->transform().SetParent(&m_canvas->transform(), false);
    auto* crt = copy->GetComponent<RectTransform>();
    EXPECT_EQ(copy->transform().LocalPosition(), (Vec3{30, 40, 0}));
    // The centre lies (540, 960) from the lower-left anchor, so the anchored position becomes
    // (570, 1000).
    ExpectNear(crt->AnchoredPosition(), {30 + 540, 40 + 960}, "measured from the lower-left anchor");
    // A stale anchored position would show here, because layout would then move the copy away from
    // its local position.
    m_canvas->UpdateLayout();
    EXPECT_EQ(copy->transform().LocalPosition(), (Vec3{30, 40, 0}));
}

TEST_F(LayoutTest, GridPlacesCellsFromTheUpperLeftByColumns) {
    RectTransform* grid = Element("grid");
    grid->SetSizeDelta({400, 600});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 20};
    layout->padding.left = 5;
    layout->padding.top = 7;
    layout->constraint = GridConstraint::FixedColumnCount;
    layout->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Element("cell", &grid->transform()));
    // Cell 4 moves up into the fourth place, column 1 of row 1, which is why the table below
    // leaves out cell 3.
    cells[3]->gameObject()->SetActive(false);  // inactive children take no cell
    m_canvas->UpdateLayout();
    struct Want {
        int cell, column, row;
    } wants[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {4, 1, 1}};
    for (auto& w : wants) {
        RectTransform* c = cells[static_cast<size_t>(w.cell)];
        EXPECT_EQ(c->AnchorMin(), (Vec2{0, 1}));
        ExpectNear(c->Size(), {100, 50}, "cell size");
        // Columns are 100 + 10 apart and rows 50 + 20; adding half a cell gives the centre. Y is
        // negative because it runs down from the top anchor: cell 4 is at (5 + 110 + 50, -(7 + 70
        // + 25)) = (165, -102).
        ExpectNear(c->AnchoredPosition(), {5 + w.column * 110.0f + 50, -(7 + w.row * 70.0f + 25)}, "cell place");
    }
    // Top padding, two rows and the one gap between them: 127.
    EXPECT_NEAR(layout->PreferredHeight(), 7 + 50 + 20 + 50, 1e-3f);
}

TEST_F(LayoutTest, SliderClampsItsValueAndStretchesTheFill) {
    RectTransform* bar = Panel("Slider", {400, 40}, {0, 0});
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    RectTransform* area = Element("Fill Area", &bar->transform());
    UI::Stretch(*area);
    RectTransform* fill = Element("Fill", &area->transform());
    // With no size of its own, the fill is as wide as its anchors span, so the slider can set its
    // width through AnchorMax alone.
    fill->SetSizeDelta({0, 0});
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    struct Case {
        float set, value;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-3, 0}, {0, 0}};
    // -3 is clamped to 0, so the last case sets the value already held and adds nothing to heard.
    for (auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_FLOAT_EQ(fill->AnchorMax().x, c.value);
        EXPECT_NEAR(fill->Width(), 400 * c.value, 1e-3f);
    }
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1, 0})) << "only changes are told";
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // 3.6 is rounded to 4, which is 0.4 of the range from 0 to 10.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 4);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
}

}  // namespace
