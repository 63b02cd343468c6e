// Cell sizes of the selection grids, the cell-size fitter and the scroll content's height.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menus/SelectionLayouts.h"

namespace cheesepot::test {
namespace {

// Holds the engine whose active scene the grids are built in. Most tests call ApplyLayout or
// UpdateCellSize themselves and read the result at once; only the scroll content test runs frames.
class SelectionLayoutsTest : public ::testing::Test {
protected:
    SelectionLayoutsTest() { engine::Log::SetEcho(false); }

    // A grid rectangle of the given size with count children of 50 × 50, under a fixed parent.
    template <class Grid>
    Grid* MakeGrid(engine::Vec2 size, int count) {
        engine::Scene& scene = engine.ActiveScene();
        auto* rect = engine::UI::CreateElement(scene, "Grid", nullptr)->GetComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        // Child i is 50 wide and 50 + 10 * i high, so four children are 50, 60, 70 and 80 high.
        // The auto-expand test tells its rows apart by these heights.
        for (int i = 0; i < count; ++i)
            engine::UI::CreateElement(scene, "Child" + std::to_string(i), &rect->transform())
                ->GetComponent<engine::RectTransform>()
                ->SetSizeDelta({50, 50 + 10.0f * static_cast<float>(i)});
        // The layout is added after the children and not yet applied, so a test can set its fields
        // first.
        return rect->gameObject()->AddComponent<Grid>();
    }
    static engine::RectTransform* Child(engine::Component& grid, int i) {
        return grid.transform().Children()[static_cast<size_t>(i)]->gameObject().GetComponent<engine::RectTransform>();
    }

    engine::Engine engine;
};

TEST_F(SelectionLayoutsTest, RowsAndColumnsAreThoseTheChildrenFill) {
    struct Case {
        int columns, children, used, rows;
    };
    // Columns are capped by the number of children and rows round up: 10 children in 3 columns
    // need 4 rows, 9 need 3, and 2 use only 2 columns. No children still give 1 and 1, so neither
    // result is zero when a size is divided by it.
    for (const Case& c : {Case{3, 10, 3, 4}, Case{3, 9, 3, 3}, Case{3, 2, 2, 1}, Case{3, 0, 1, 1}, Case{1, 5, 1, 5}}) {
        EXPECT_EQ(UsedColumns(c.columns, c.children), c.used) << c.columns << " " << c.children;
        EXPECT_EQ(UsedRows(c.columns, c.children), c.rows) << c.columns << " " << c.children;
    }
}

TEST_F(SelectionLayoutsTest, StageCellsFillTheWidthWithoutThePaddingAndAreAHundredTaller) {
    auto* grid = MakeGrid<StageSelectionGridLayoutGroup>({920, 2000}, 10);
    grid->constraintCount = 3;
    grid->spacing = {26, 30};
    grid->padding = {40, 40, 10, 0};
    grid->ApplyLayout();
    // Only the two gaps between three columns come off the width, not the 40 + 40 of padding: (920
    // - 52) / 3 = 289.33, which makes a cell 389.33 high.
    const float w = (920 - 2 * 26) / 3.0f;
    EXPECT_FLOAT_EQ(grid->cellSize.x, w);
    EXPECT_FLOAT_EQ(grid->cellSize.y, w + 100);
    // Placed as the standard grid places them: row 2, column 1 for the fifth child.
    EXPECT_FLOAT_EQ(Child(*grid, 4)->OffsetMin().x, 40 + w + 26);
    // Offsets run downwards from the top edge as negative numbers: top padding 10, one cell of
    // 389.33 and a gap of 30 put the second row at -429.33.
    EXPECT_FLOAT_EQ(Child(*grid, 4)->OffsetMax().y, -(10 + w + 100 + 30));
    // Two children use two columns, which then share the width.
    auto* pair = MakeGrid<StageSelectionGridLayoutGroup>({920, 2000}, 2);
    pair->constraintCount = 3;
    pair->spacing = {20, 0};
    pair->ApplyLayout();
    // One gap and two columns, although the constraint allows three: (920 - 20) / 2 = 450.
    EXPECT_FLOAT_EQ(pair->cellSize.x, 450);
}

TEST_F(SelectionLayoutsTest, LevelCellsFillTheWidthInsideThePaddingAtTheirRatio) {
    auto* grid = MakeGrid<LevelSelectionGridLayoutGroup>({1080, 1600}, 5);
    grid->constraintCount = 1;
    grid->padding = {60, 60, 0, 0};
    grid->spacing = {0, 30};
    grid->widthHeightRatio = 4;
    grid->widthHeightDiff = 44;
    grid->ApplyLayout();
    // Unlike the stage grid, this one takes the padding off: 1080 - 60 - 60 = 960. A single column
    // has no gap to subtract.
    EXPECT_FLOAT_EQ(grid->cellSize.x, 960);
    // The height is the width over the ratio plus the fixed difference: 960 / 4 + 44 = 284.
    EXPECT_FLOAT_EQ(grid->cellSize.y, 284);
    auto* ads = MakeGrid<OwnAdsGridLayoutGroup>({1000, 1000}, 4);
    ads->constraintCount = 2;
    ads->spacing = {20, 20};
    ads->widthHeightRatio = 0.8f;
    ads->ApplyLayout();
    // Two columns with one gap: (1000 - 20) / 2 = 490. The height is then 490 / 0.8 = 612.5, with
    // no difference added.
    EXPECT_FLOAT_EQ(ads->cellSize.x, 490);
    EXPECT_FLOAT_EQ(ads->cellSize.y, 490 / 0.8f);
}

TEST_F(SelectionLayoutsTest, CellSizeFitterFollowsWidthOrHeight) {
    struct Case {
        AdjustGridLayoutCellSize::ExpandSetting setting;
        // When true, the axis that is not fitted is set from the fitted one; when false it keeps
        // the cell size the grid had.
        bool aspectTurn;
        engine::Vec2 expected;
    };
    // A 600 × 900 grid of 3 columns, spacing (30, 60), cells 100 × 80.
    for (const Case& c : {Case{AdjustGridLayoutCellSize::ExpandSetting::X, true, {180, 360}},
                          Case{AdjustGridLayoutCellSize::ExpandSetting::X, false, {180, 80}},
                          Case{AdjustGridLayoutCellSize::ExpandSetting::Y, true, {520, 260}},
                          Case{AdjustGridLayoutCellSize::ExpandSetting::Y, false, {100, 260}}}) {
        // The grid has no children, so the fit rests on the constraint count of 3 for both axes. X
        // gives (600 - 2 * 30) / 3 = 180 and Y gives (900 - 2 * 60) / 3 = 260. The ratio of 2
        // multiplies the fitted side either way: 180 turns into a height of 360, 260 into a width
        // of 520.
        auto* grid = MakeGrid<engine::GridLayoutGroup>({600, 900}, 0);
        grid->constraint = engine::GridConstraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->spacing = {30, 60};
        grid->cellSize = {100, 80};
        auto* fitter = grid->gameObject()->AddComponent<AdjustGridLayoutCellSize>();
        fitter->expandingSetting = c.setting;
        fitter->aspectTurn = c.aspectTurn;
        fitter->aspectRatio = 2;
        fitter->UpdateCellSize();
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.expected.x) << static_cast<int>(c.setting) << c.aspectTurn;
        EXPECT_FLOAT_EQ(grid->cellSize.y, c.expected.y) << static_cast<int>(c.setting) << c.aspectTurn;
        // The test never sets this field; after the fit it has to agree with the grid's
        // constraintCount.
        EXPECT_EQ(fitter->maxConstraintCount, 3);
    }
}

TEST_F(SelectionLayoutsTest, AutoExpandRowsShareTheHeightOrKeepTheChildren) {
    auto* shared = MakeGrid<AutoExpandGridLayoutGroup>({600, 1000}, 4);
    shared->constraint = engine::GridConstraint::FixedColumnCount;
    shared->constraintCount = 2;
    shared->spacing = {0, 40};
    shared->FlexibleSize = true;
    shared->ApplyLayout();
    EXPECT_FLOAT_EQ(Child(*shared, 3)->Width(), 300);
    // Four children in two columns make two rows, which share what the gap leaves: (1000 - 40) / 2
    // = 480. The second row then starts at 480 + 40 = 520.
    EXPECT_FLOAT_EQ(Child(*shared, 3)->Height(), 480);
    EXPECT_FLOAT_EQ(Child(*shared, 3)->OffsetMax().y, -520);

    auto* own = MakeGrid<AutoExpandGridLayoutGroup>({600, 1000}, 4);
    own->constraint = engine::GridConstraint::FixedColumnCount;
    own->constraintCount = 2;
    own->FlexibleSize = true;
    // Rows now take their height from the children instead of sharing the 1000.
    own->RespectCellSizeOnAnotherAxis = true;
    own->ApplyLayout();
    // Heights 50, 60 | 70, 80: the second row starts below the taller of the first.
    EXPECT_FLOAT_EQ(Child(*own, 1)->Height(), 60);
    EXPECT_FLOAT_EQ(Child(*own, 2)->OffsetMax().y, -60);
    EXPECT_FLOAT_EQ(Child(*own, 3)->Height(), 80);
}

TEST_F(SelectionLayoutsTest, ScrollContentTakesTheSpanOfItsChildrenOnce) {
    auto* grid = MakeGrid<engine::GridLayoutGroup>({900, 100}, 7);
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->cellSize = {300, 200};
    grid->spacing = {0, 20};
    auto* expander = grid->gameObject()->AddComponent<ScrollExpander>();
    // The expander does its work during a frame, so the height cannot be read before one has run.
    engine.Frame(1.0f / 60);
    auto* content = grid->gameObject()->GetComponent<engine::RectTransform>();
    // Seven children in three columns fill three rows with two gaps: 640. The width stays as it
    // was set.
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 3 * 200 + 2 * 20);
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 900);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "Scrollview finalSize: 640"));
    EXPECT_TRUE(expander->_updated);
    // Once only, until asked again.
    grid->cellSize = {300, 100};
    // A new cell size alone does not resize the content: it stays at 640 although the rows now
    // span 340.
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 640);
    // Asking again makes the next frame measure once more, which gives 340.
    expander->NeedUpdate();
    engine.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 3 * 100 + 2 * 20);
}

}  // namespace
}  // namespace cheesepot::test
