#pragma once
// Places the active children of its object in a grid of equal cells: rows and columns from the
// start corner along the start axis, inside the padding, with spacing between cells; each child
// is anchored at the top-left corner of the grid and sized to the cell. The grid block is
// aligned in the free space by childAlignment. Laid out by the canvas every frame (or at once by
// ApplyLayout).
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

struct GridLayoutGroupSettings {
    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

class GridLayoutGroup : public ComponentOf<GridLayoutGroup, GridLayoutGroupSettings>, public ILayoutController {
public:
    void ApplyLayout() override;
    // Columns and rows the children take at the current width.
    void GridSize(int childCount, int& columns, int& rows) const;
    // The height (and width) the grid needs for its children.
    float PreferredHeight() const;
    float PreferredWidth() const;
    int LaidOutChildCount() const;
};

}  // namespace engine
