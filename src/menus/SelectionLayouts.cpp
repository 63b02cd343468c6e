/*
 * Computes cell sizes from the width or height of a rectangle and places children by them. The
 * fill-width and stage grids only set cellSize and leave the placing to the standard grid, whereas
 * the auto-expanding grid works out columns, rows and positions itself. The scroll expander runs
 * the layouts on its content first and then measures the children they placed. UsedColumns and
 * UsedRows supply the counts and never return less than 1, so the divisions by them are defined.
 */
#include "menus/SelectionLayouts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/RectTransform.h"

namespace cheesepot {
namespace {

// A child without a RectTransform is skipped as well, so it takes no cell and adds nothing to a
// measured span.
std::vector<engine::RectTransform*> ActiveChildren(const engine::GameObject& o) {
    std::vector<engine::RectTransform*> out;
    for (engine::Transform* t : o.transform().Children())
        if (t->gameObject().ActiveSelf() && !t->gameObject().IsBeingDestroyed())
            if (auto* rect = t->gameObject().GetComponent<engine::RectTransform>()) out.push_back(rect);
    return out;
}

engine::RectTransform* OwnRect(const engine::Component& c) {
    return c.gameObject() ? c.gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// With 3 columns, 7 children use 3 and 2 children use 2. The inner max keeps the clamp's upper
// bound at 1 when count is 0.
int UsedColumns(int columns, int count) { return std::clamp(std::min(columns, count), 1, std::max(count, 1)); }

int UsedRows(int columns, int count) {
    // 7 children in 3 columns give 2.333 - 0.001, rounded up to 3; 6 give 1.999, rounded up to 2.
    const int rows = static_cast<int>(std::ceil(static_cast<double>(count) / std::max(columns, 1) - 0.001));
    return std::clamp(rows, 1, std::max(count, 1));
}

// ----- AdjustGridLayoutCellSize -----

void AdjustGridLayoutCellSize::UpdateCellSize() {
    if (!m_grid && gameObject()) m_grid = gameObject()->GetComponent<engine::GridLayoutGroup>();
    if (!m_grid) return;
    layoutRect = OwnRect(*m_grid);
    if (!layoutRect) return;
    maxConstraintCount = std::max(m_grid->constraintCount, 1);
    const float n = static_cast<float>(maxConstraintCount);
    engine::Vec2 cell = m_grid->cellSize;
    if (expandingSetting == ExpandSetting::X) {
        // n cells have n - 1 gaps: width 320, spacing 10 and 3 columns give (320 - 20) / 3 = 100.
        // The grid's padding is not subtracted.
        cell.x = (layoutRect->Width() - m_grid->spacing.x * (n - 1)) / n;
        cell.y = aspectTurn ? cell.x * aspectRatio : m_grid->cellSize.y;
    } else {
        cell.y = (layoutRect->Height() - m_grid->spacing.y * (n - 1)) / n;
        // Here aspectRatio is width over height, while in the X case it is height over width. The
        // constraint count stands for rows here.
        cell.x = aspectTurn ? cell.y * aspectRatio : m_grid->cellSize.x;
    }
    m_grid->cellSize = cell;
}

// ----- ScrollExpander -----

void ScrollExpander::Update(float) {
    // When there is no RectTransform yet, _updated stays false and the next tick tries again.
    if (_updated || !gameObject()) return;
    engine::RectTransform* content = gameObject()->GetComponent<engine::RectTransform>();
    if (!content) return;
    for (auto& c : gameObject()->Components())
        if (auto* layout = dynamic_cast<engine::ILayoutController*>(c.get()); layout && c->IsActiveAndEnabled())
            layout->ApplyLayout();
    // Both bounds start at 0, the reference the offsets are measured from: children spanning -900
    // to -20 still give a height of 900, not 880.
    float lo = 0, hi = 0;
    for (engine::RectTransform* child : ActiveChildren(*gameObject())) {
        lo = std::min(lo, child->OffsetMin().y);
        hi = std::max(hi, child->OffsetMax().y);
        engine::Log::Info(engine::Format("Scrollview child: {0}, {1}", lo, hi));
    }
    engine::Log::Info(engine::Format("Scrollview finalSize: {0}", hi - lo));
    content->SetSizeDelta({content->SizeDelta().x, hi - lo});
    _updated = true;
}

// ----- grids -----

void ApplyFillWidthLayout(engine::GridLayoutGroup& grid, const FillWidthGridSettings& fill) {
    engine::RectTransform* rect = OwnRect(grid);
    if (!rect) return;
    // Fewer children than columns share the full width, so their cells grow.
    const float m = static_cast<float>(UsedColumns(grid.constraintCount, grid.LaidOutChildCount()));
    const float width = (rect->Width() - grid.padding.left - grid.padding.right - grid.spacing.x * (m - 1)) / m;
    // A ratio of 0 would divide by zero and is taken as 1. Width 200 with ratio 2 and difference
    // 30 gives a height of 130.
    const float ratio = fill.widthHeightRatio != 0 ? fill.widthHeightRatio : 1;
    grid.cellSize = {width, width / ratio + fill.widthHeightDiff};
    // The qualified name skips the override. The override calls this function, so a virtual call
    // would recurse without end.
    grid.GridLayoutGroup::ApplyLayout();
}

void StageSelectionGridLayoutGroup::ApplyLayout() {
    engine::RectTransform* rect = OwnRect(*this);
    if (!rect) return;
    // For width 620, spacing 10 and 3 columns, two cells are 305 wide, or 200 wide with
    // keepColumns.
    const float m = static_cast<float>(keepColumns ? std::max(constraintCount, 1) : UsedColumns(constraintCount, LaidOutChildCount()));
    const float width = (rect->Width() - spacing.x * (m - 1)) / m;
    cellSize = {width, width + EXTRA_HEIGHT};
    GridLayoutGroup::ApplyLayout();
}

void AutoExpandGridLayoutGroup::ApplyLayout() {
    engine::RectTransform* rect = OwnRect(*this);
    if (!rect || !gameObject()) return;
    const std::vector<engine::RectTransform*> children = ActiveChildren(*gameObject());
    const int n = static_cast<int>(children.size());
    // Without children there is nothing to place, and cellSize keeps its last value.
    if (n == 0) return;
    const engine::Rect r = rect->GetRect();
    int columns = 1, rows = 1;
    const int k = std::max(constraintCount, 1);
    if (constraint == engine::GridConstraint::FixedColumnCount) {
        columns = UsedColumns(k, n);
        rows = UsedRows(k, n);
    } else if (constraint == engine::GridConstraint::FixedRowCount || FlexibleSize) {
        // The two helpers swap roles, as k now limits rows: 5 children with k = 2 give 2 rows and
        // 3 columns.
        rows = UsedColumns(k, n);
        columns = UsedRows(k, n);
    } else {
        GridSize(n, columns, rows);
    }
    const float width = (r.width - padding.left - padding.right - spacing.x * static_cast<float>(columns - 1)) /
                        static_cast<float>(columns);
    const float sharedHeight =
        FlexibleSize ? (r.height - spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows) : cellSize.y;
    // The width is overwritten at each layout. The height only changes with FlexibleSize, so the
    // configured one survives otherwise.
    cellSize = {width, sharedHeight};
    // Cell (column, row) of every child, then the height of every row.
    const bool right = startCorner == engine::GridCorner::UpperRight || startCorner == engine::GridCorner::LowerRight;
    const bool lower = startCorner == engine::GridCorner::LowerLeft || startCorner == engine::GridCorner::LowerRight;
    std::vector<int> column(children.size()), row(children.size());
    // Rows that share the height start at it; the others start at 0 and grow to their tallest
    // child in the loop below.
    std::vector<float> rowHeight(static_cast<size_t>(rows), FlexibleSize && !RespectCellSizeOnAnotherAxis ? sharedHeight : 0);
    for (int i = 0; i < n; ++i) {
        // The horizontal axis fills row by row, the vertical one column by column. With 3 columns,
        // child 3 lands in column 0 of row 1, and a right-hand start corner mirrors it to column
        // 2.
        int x = startAxis == engine::GridAxis::Horizontal ? i % columns : i / rows;
        int y = startAxis == engine::GridAxis::Horizontal ? i / columns : i % rows;
        if (right) x = columns - 1 - x;
        if (lower) y = rows - 1 - y;
        column[static_cast<size_t>(i)] = x;
        // The min keeps y from passing the last entry of rowHeight.
        row[static_cast<size_t>(i)] = y = std::min(y, rows - 1);
        float h = sharedHeight;
        if (FlexibleSize && RespectCellSizeOnAnotherAxis) h = children[static_cast<size_t>(i)]->Height();
        rowHeight[static_cast<size_t>(y)] = std::max(rowHeight[static_cast<size_t>(y)], h);
    }
    // Needs the final row heights, hence the separate pass. Heights 100 and 150 with spacing 10
    // and top padding 20 start the rows at 20, 130 and 290.
    std::vector<float> rowTop(static_cast<size_t>(rows), padding.top);
    for (int y = 1; y < rows; ++y)
        rowTop[static_cast<size_t>(y)] = rowTop[static_cast<size_t>(y - 1)] + rowHeight[static_cast<size_t>(y - 1)] + spacing.y;
    for (int i = 0; i < n; ++i) {
        engine::RectTransform* child = children[static_cast<size_t>(i)];
        const size_t y = static_cast<size_t>(row[static_cast<size_t>(i)]);
        const float h = FlexibleSize && RespectCellSizeOnAnotherAxis ? child->Height() : rowHeight[y];
        const engine::Vec2 pivot = child->Pivot();
        // With both anchors on the parent's top left corner, the size delta is the child's size
        // itself.
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta({width, h});
        const float left = padding.left + static_cast<float>(column[static_cast<size_t>(i)]) * (width + spacing.x);
        // The position is that of the pivot, and y runs negative downwards: a row top of 130,
        // height 150 and pivot 0.5 give y = -205.
        child->SetAnchoredPosition({left + width * pivot.x, -(rowTop[y] + h * (1 - pivot.y))});
    }
}

}  // namespace cheesepot
