#pragma once
// A stage record being edited: the placements and texts with undo and redo. Every edit is one
// undo step, except that an edit marked as continuing joins the step before (the rest of a drag).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "stagedata/LevelData.h"

namespace cheesepot {

enum class PieceKind { Cheese, Pot, Obstacle, Ingredient, Hand };

// One placement of the record: its list and its index there.
struct PieceRef {
    PieceKind kind = PieceKind::Cheese;
    int index = 0;
    bool operator==(const PieceRef&) const = default;
};

// Runs f on the list of the record that holds pieces of that kind.
template <class Record, class F>
void WithPieceList(Record& record, PieceKind kind, F&& f) {
    switch (kind) {
        case PieceKind::Cheese: f(record.listCheeseSourceData); return;
        case PieceKind::Pot: f(record.listPotTargetData); return;
        case PieceKind::Obstacle: f(record.listObstacleData); return;
        case PieceKind::Ingredient: f(record.listIngredientData); return;
        case PieceKind::Hand: f(record.listHandTutorialData); return;
    }
}

// One piece lifted out of a record, alone in its list, to paste into this stage or another.
struct PieceCopy {
    PieceKind kind = PieceKind::Cheese;
    LevelData holder;
};

class StageDocument {
public:
    StageDocument() = default;
    explicit StageDocument(LevelData record);

    const LevelData& Record() const { return m_record; }
    // False once an edit changed the record from the one opened (undoing back counts as unchanged).
    bool Changed() const { return !(m_record == m_opened); }
    // The record as it is becomes the unchanged one (after a save).
    void MarkSaved() { m_opened = m_record; }

    bool Exists(PieceRef piece) const;
    engine::Vec2 Position(PieceRef piece) const;
    float Degrees(PieceRef piece) const;  // 0 for cheese and pots, which do not turn
    engine::Vec2 Scale(PieceRef piece) const;
    std::string Id(PieceRef piece) const;
    int Count(PieceKind kind) const;

    // continuing: joins the undo step of the edit before (a drag in progress). Positions, scales
    // and belt speeds are kept inside the bounds of LevelManager's placement limits.
    PieceRef Add(PieceKind kind, const std::string& id, engine::Vec2 at);
    void Move(PieceRef piece, engine::Vec2 to, bool continuing = false);
    void Rotate(PieceRef piece, float degrees, bool continuing = false);
    void Resize(PieceRef piece, engine::Vec2 scale, bool continuing = false);
    void Remove(PieceRef piece);
    PieceRef Duplicate(PieceRef piece, engine::Vec2 offset);
    std::optional<PieceCopy> Copy(PieceRef piece) const;
    // Adds the copied piece at the end of its list, moved by offset; one undo step.
    PieceRef Paste(const PieceCopy& copy, engine::Vec2 offset);
    // Obstacles only.
    void SetBelt(PieceRef piece, RotateDirection direction, float speed);
    // Hands only: moves the hand one place earlier (-1) or later (+1) in the order they show in.
    PieceRef MoveHand(PieceRef hand, int by);
    // Six hex digits, as the level file keeps it.
    void SetBackgroundColor(const std::string& hex);
    void SetTexts(const std::string& scoreString, const std::string& openningText, const std::string& tutorialText,
                  bool continuing = false);

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }

private:
    void Checkpoint(bool continuing);
    // Takes the record from the top of one history, keeping the current one on the other.
    bool Step(std::vector<LevelData>& from, std::vector<LevelData>& to);
    LevelData m_record;
    LevelData m_opened;
    std::vector<LevelData> m_undo;
    std::vector<LevelData> m_redo;
};

}  // namespace cheesepot
