#pragma once
// Layout pieces of the selection screens: a cell-size fitter beside a standard grid, a scroll
// content that fits its height to its children, and four grids that follow the standard grid
// layout and differ from it only in the size they give each cell. The grids' column count is the
// standard grid's constraintCount (m_ConstraintCount), taken as a fixed column count.
#include <cstdint>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/core/Behaviour.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace cheesepot {

// Fits the cells of the standard grid beside it to the width (X) or the height (Y) of the grid's
// rectangle; the other side follows aspectRatio when aspectTurn, else keeps the grid's value.
struct AdjustGridLayoutCellSizeSettings {
    enum class ExpandSetting : int32_t { X = 0, Y = 1 };
    ExpandSetting expandingSetting = ExpandSetting::X;
    bool aspectTurn = false;
    float aspectRatio = 1;
};
class AdjustGridLayoutCellSize
    : public engine::BehaviourOf<AdjustGridLayoutCellSize, AdjustGridLayoutCellSizeSettings> {
public:
    using ExpandSetting = AdjustGridLayoutCellSizeSettings::ExpandSetting;
    void UpdateCellSize();

    int maxConstraintCount = 0;
    engine::RectTransform* layoutRect = nullptr;

protected:
    void Start() override { UpdateCellSize(); }

private:
    engine::GridLayoutGroup* m_grid = nullptr;
};

// On a scroll content: once, at a frame tick, sets the content's height to the span of its
// active children (from the lowest bottom offset to the highest top offset, 0 included) and logs
// it. The layout of the content is applied first, so the children stand where they are drawn.
// NeedUpdate measures again at the next tick (the stage screen calls it after filling its cells).
class ScrollExpander : public engine::BehaviourOf<ScrollExpander> {
public:
    void NeedUpdate() { _updated = false; }
    bool _updated = false;

protected:
    void Update(float dt) override;
};

// Columns actually used by count children in at most columns columns (at least 1).
int UsedColumns(int columns, int count);
// Rows for count children in columns columns: the smallest whole number not below
// count / columns − 0.001, at least 1 and at most count.
int UsedRows(int columns, int count);

// Grids whose cells fill the width: cell width = (W − horizontal padding − spacing.x (m − 1)) / m,
// cell height = cell width / widthHeightRatio + widthHeightDiff.
struct FillWidthGridSettings {
    float widthHeightRatio = 1;
    float widthHeightDiff = 0;
};

template <class Derived, class Extra>
class GridLayoutOf : public engine::GridLayoutGroup, public Extra {
public:
    GridLayoutOf() { constraint = engine::GridConstraint::FixedColumnCount; }
    std::shared_ptr<engine::Component> Clone() const override {
        auto copy = std::make_shared<Derived>();
        static_cast<engine::GridLayoutGroupSettings&>(*copy) = static_cast<const engine::GridLayoutGroupSettings&>(*this);
        static_cast<Extra&>(*copy) = static_cast<const Extra&>(*this);
        this->CopyBaseInto(*copy);
        return copy;
    }
};

// Sets the cell size of a fill-width grid and lays it out.
void ApplyFillWidthLayout(engine::GridLayoutGroup& grid, const FillWidthGridSettings& fill);

template <class Derived>
class FillWidthGridLayoutGroup : public GridLayoutOf<Derived, FillWidthGridSettings> {
public:
    void ApplyLayout() override { ApplyFillWidthLayout(*this, *this); }
};
// The level buttons.
class LevelSelectionGridLayoutGroup : public FillWidthGridLayoutGroup<LevelSelectionGridLayoutGroup> {};
// The cells of the cross-promotion popup.
class OwnAdsGridLayoutGroup : public FillWidthGridLayoutGroup<OwnAdsGridLayoutGroup> {};

// The stage cells: cell width = (W − spacing.x (m − 1)) / m (the padding is not subtracted), cell
// height = cell width + 100. With keepColumns, m is the column count also while fewer cells fill
// a row (a short list of the player's own stages keeps the cells' size).
struct StageGridSettings {
    bool keepColumns = false;
};
class StageSelectionGridLayoutGroup : public GridLayoutOf<StageSelectionGridLayoutGroup, StageGridSettings> {
public:
    static constexpr float EXTRA_HEIGHT = 100;
    void ApplyLayout() override;
};

// Cells that fill the width as for the level grid. With FlexibleSize off, rows are the configured
// cell height apart; with it on, the rows share the height, or, with RespectCellSizeOnAnotherAxis,
// each child keeps its own height (a row is as tall as its tallest child). Flexible with
// FlexibleSize on counts rows and columns as FixedRowCount does. m_Constraint and
// m_ConstraintCount are the standard grid's constraint and constraintCount.
struct AutoExpandGridSettings {
    bool FlexibleSize = false;
    bool RespectCellSizeOnAnotherAxis = false;
};
class AutoExpandGridLayoutGroup : public GridLayoutOf<AutoExpandGridLayoutGroup, AutoExpandGridSettings> {
public:
    AutoExpandGridLayoutGroup() { constraint = engine::GridConstraint::Flexible; }
    void ApplyLayout() override;
};

}  // namespace cheesepot
