/*
 * Computes a grid for the active child rectangles and writes each child's anchors, size and
 * position. GridSize decides the columns and rows, and both ApplyLayout and the preferred sizes
 * build on it, so they agree on the shape. Nothing is cached: each call collects the children
 * again.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Tests the child's own active flag, so the grid can be measured even while a parent is inactive.
// Children without a RectTransform take no cell.
std::vector<RectTransform*> Children(const GameObject& o) {
    std::vector<RectTransform*> out;
    for (Transform* t : o.transform().Children())
        if (t->gameObject().ActiveSelf())
            if (auto* rt = t->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}
}  // namespace

int GridLayoutGroup::LaidOutChildCount() const { return gameObject() ? static_cast<int>(Children(*gameObject()).size()) : 0; }

// Gives 0 by 0 for no children and at least 1 by 1 otherwise, which ApplyLayout relies on when it
// divides by these counts.
void GridLayoutGroup::GridSize(int n, int& columns, int& rows) const {
    columns = rows = 0;
    if (n <= 0) return;
    int count = std::max(constraintCount, 1);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
        // Division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
    } else {
        float width = 0;
        if (auto* rt = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr) width = rt->Width();
        // One spacing is added because the last column has none after it. With width 320, cells of
        // 100 and spacing 10, 330 / 110 gives 3 columns; the small extra keeps float rounding from
        // turning an exact fit into 2.
        float avail = width - padding.left - padding.right + spacing.x + 0.001f;
        float step = cellSize.x + spacing.x;
        // A step of zero or less cannot be divided by, so all children go in one row.
        columns = step > 0 ? std::max(1, static_cast<int>(std::floor(avail / step))) : n;
        columns = std::min(columns, n);
        rows = (n + columns - 1) / columns;
    }
}

float GridLayoutGroup::PreferredHeight() const {
    int columns, rows;
    GridSize(LaidOutChildCount(), columns, rows);
    // The clamp keeps an empty grid at its padding alone instead of subtracting a spacing. Three
    // rows of 100 with spacing 10 need 320 plus padding.
    return padding.top + padding.bottom + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y;
}

// In Flexible mode the columns come from the current width, so this result depends on the width
// already set.
float GridLayoutGroup::PreferredWidth() const {
    int columns, rows;
    GridSize(LaidOutChildCount(), columns, rows);
    return padding.left + padding.right + columns * cellSize.x + std::max(columns - 1, 0) * spacing.x;
}

void GridLayoutGroup::ApplyLayout() {
    if (!gameObject()) return;
    auto* own = gameObject()->GetComponent<RectTransform>();
    if (!own) return;
    auto children = Children(*gameObject());
    const int n = static_cast<int>(children.size());
    int columns, rows;
    GridSize(n, columns, rows);
    if (n == 0) return;
    Rect r = own->GetRect();
    float needW = columns * cellSize.x + (columns - 1) * spacing.x;
    float needH = rows * cellSize.y + (rows - 1) * spacing.y;
    // Free space is negative when the grid is larger than the room; a centred grid then overflows
    // equally on both sides.
    float freeW = r.width - padding.left - padding.right - needW;
    float freeH = r.height - padding.top - padding.bottom - needH;
    // The alignment value is read as a 3 by 3 table, row by row: 5 gives column 2 and row 1, so
    // all the free width and half the free height go before the grid.
    int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float startX = padding.left + freeW * (col * 0.5f);
    float startY = padding.top + freeH * (row * 0.5f);
    bool right = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool lower = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == GridAxis::Horizontal) {
            x = i % columns;
            y = i / columns;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirroring the index moves the start corner without changing the fill order: in 3
        // columns, 0 becomes 2.
        if (right) x = columns - 1 - x;
        if (lower) y = rows - 1 - y;
        RectTransform* c = children[static_cast<size_t>(i)];
        Vec2 pivot = c->Pivot();
        // With both anchors on one point the child's size equals sizeDelta, whatever the parent's
        // size.
        c->SetAnchors({0, 1}, {0, 1});
        c->SetSizeDelta(cellSize);
        float left = startX + x * (cellSize.x + spacing.x);
        float top = startY + y * (cellSize.y + spacing.y);
        // Positions refer to the child's pivot, and y grows upwards, hence the minus. A 100 unit
        // cell at left 110 and top 0 with a centred pivot lands at (160, -50).
        c->SetAnchoredPosition({left + cellSize.x * pivot.x, -(top + cellSize.y * (1 - pivot.y))});
    }
}

}  // namespace engine
