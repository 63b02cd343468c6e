/*
 * Holds one stage record while it is edited, with undo and redo stacks of whole-record snapshots.
 * An edit of a piece first checks that the piece exists, then has Checkpoint store the record as
 * it is, and only then changes it, so a refused edit leaves no undo step. Pieces are addressed by
 * kind and index, so removing or reordering them changes what a held reference means. Positions,
 * scales and belt speeds are clamped as they are set, while the record passed to the constructor
 * is taken as it comes.
 */
#include "stagedata/StageDocument.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "stagedata/LevelManager.h"

namespace cheesepot {

namespace {
template <class List>
bool InRange(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

// The opened state is copied from m_record because the parameter has already been moved from; this
// relies on m_record being declared first.
StageDocument::StageDocument(LevelData record) : m_record(std::move(record)), m_opened(m_record) {}

int StageDocument::Count(PieceKind kind) const {
    int count = 0;
    WithPieceList(m_record, kind, [&](const auto& list) { count = static_cast<int>(list.size()); });
    return count;
}

bool StageDocument::Exists(PieceRef piece) const { return piece.index >= 0 && piece.index < Count(piece.kind); }

namespace {
// Runs f on the placement record of the piece (which must exist).
template <class Record, class F>
void WithPiece(Record& record, PieceRef piece, F&& f) {
    // An index outside the list makes at() throw, so edits test Exists beforehand.
    WithPieceList(record, piece.kind, [&](auto& list) { f(list.at(piece.index)); });
}

// Placements stay inside the bounds the level file's readers accept (they skip anything beyond),
// so what the editor shows is what a save keeps. NaN becomes 0.
float Bounded(float value, float limit) { return std::isnan(value) ? 0.0f : std::clamp(value, -limit, limit); }
// Each axis is clamped by itself, so going too far in x leaves y as it was.
engine::Vec2 BoundedPosition(engine::Vec2 at) {
    return {Bounded(at.x, LevelManager::MAX_PLACEMENT_POSITION), Bounded(at.y, LevelManager::MAX_PLACEMENT_POSITION)};
}
// The range is symmetric, so negative scales are kept.
engine::Vec2 BoundedScale(engine::Vec2 scale) {
    return {Bounded(scale.x, LevelManager::MAX_PLACEMENT_SCALE), Bounded(scale.y, LevelManager::MAX_PLACEMENT_SCALE)};
}

// Cheese sources and pots have no rotation.
template <class Item>
constexpr bool TURNS = requires(Item item) { item.rotation; };
}  // namespace

// Like the other getters below, this needs an existing piece, whereas the edits quietly ignore a
// missing one.
engine::Vec2 StageDocument::Position(PieceRef piece) const {
    engine::Vec2 at{};
    WithPiece(m_record, piece, [&](const auto& item) { at = item.position; });
    return at;
}

float StageDocument::Degrees(PieceRef piece) const {
    float degrees = 0;
    WithPiece(m_record, piece, [&](const auto& item) {
        // The branch is left out for records without a rotation, which would not compile; they
        // report 0.
        if constexpr (TURNS<std::decay_t<decltype(item)>>) degrees = item.rotation.ZDegrees();
    });
    return degrees;
}

engine::Vec2 StageDocument::Scale(PieceRef piece) const {
    engine::Vec2 scale{};
    WithPiece(m_record, piece, [&](const auto& item) { scale = item.scale; });
    return scale;
}

std::string StageDocument::Id(PieceRef piece) const {
    std::string id;
    WithPiece(m_record, piece, [&](const auto& item) { id = item.id.value_or(""); });
    return id;
}

void StageDocument::Checkpoint(bool continuing) {
    // Steps of one drag share a snapshot: Move called with continuing false, true, true adds one,
    // and a single undo goes back to before the drag. With nothing to undo, even a continuing step
    // stores one.
    if (!continuing || m_undo.empty()) m_undo.push_back(m_record);
    // The redo snapshots followed from the state now being changed, so they no longer apply.
    m_redo.clear();
}

PieceRef StageDocument::Add(PieceKind kind, const std::string& id, engine::Vec2 place) {
    Checkpoint(false);
    const engine::Vec2 at = BoundedPosition(place);
    const engine::Quat upright{0, 0, 0, 1};
    switch (kind) {
        case PieceKind::Cheese: m_record.listCheeseSourceData.push_back({id, at, {1, 1}}); break;
        case PieceKind::Pot: m_record.listPotTargetData.push_back({id, at, {1, 1}}); break;
        case PieceKind::Obstacle: m_record.listObstacleData.push_back({id, at, upright, {1, 1}}); break;
        case PieceKind::Ingredient: m_record.listIngredientData.push_back({id, at, upright, {1, 1}}); break;
        case PieceKind::Hand: m_record.listHandTutorialData.push_back({id, at, upright, {1, 1}}); break;
    }
    // New pieces go to the end of their list: the third pot gets index 2.
    return {kind, Count(kind) - 1};
}

void StageDocument::Move(PieceRef piece, engine::Vec2 to, bool continuing) {
    if (!Exists(piece)) return;
    Checkpoint(continuing);
    WithPiece(m_record, piece, [&](auto& item) { item.position = BoundedPosition(to); });
}

void StageDocument::Rotate(PieceRef piece, float degrees, bool continuing) {
    // Kinds without rotation leave before Checkpoint, so no undo step appears that changes
    // nothing.
    if (!Exists(piece) || piece.kind == PieceKind::Cheese || piece.kind == PieceKind::Pot) return;
    Checkpoint(continuing);
    WithPiece(m_record, piece, [&](auto& item) {
        if constexpr (TURNS<std::decay_t<decltype(item)>>) item.rotation = engine::Quat::FromZDegrees(degrees);
    });
}

void StageDocument::Resize(PieceRef piece, engine::Vec2 scale, bool continuing) {
    if (!Exists(piece)) return;
    Checkpoint(continuing);
    WithPiece(m_record, piece, [&](auto& item) { item.scale = BoundedScale(scale); });
}

void StageDocument::Remove(PieceRef piece) {
    if (!Exists(piece)) return;
    Checkpoint(false);
    // Later pieces of the kind move down by one: after removing index 1, the former index 2 is 1.
    WithPieceList(m_record, piece.kind, [&](auto& list) { list.erase(list.begin() + piece.index); });
}

PieceRef StageDocument::Duplicate(PieceRef piece, engine::Vec2 offset) {
    auto copy = Copy(piece);
    return copy ? Paste(*copy, offset) : piece;
}

std::optional<PieceCopy> StageDocument::Copy(PieceRef piece) const {
    if (!Exists(piece)) return std::nullopt;
    PieceCopy copy{piece.kind, {}};
    WithPieceList(m_record, piece.kind, [&](const auto& from) {
        WithPieceList(copy.holder, piece.kind, [&](auto& to) {
            // The lambdas are compiled for every pair of list types, and this drops the pairs that
            // cannot be copied. At run time both sides have the same kind.
            if constexpr (std::is_same_v<std::decay_t<decltype(from)>, std::decay_t<decltype(to)>>)
                to.push_back(from.at(piece.index));
        });
    });
    return copy;
}

PieceRef StageDocument::Paste(const PieceCopy& copy, engine::Vec2 offset) {
    bool pasted = false;
    WithPieceList(copy.holder, copy.kind, [&](const auto& from) {
        if (from.empty()) return;
        WithPieceList(m_record, copy.kind, [&](auto& to) {
            if constexpr (std::is_same_v<std::decay_t<decltype(from)>, std::decay_t<decltype(to)>>) {
                Checkpoint(false);
                auto item = from.front();
                // The offset counts from the copied position, so pasting the same copy twice puts
                // both pieces in one place.
                item.position = BoundedPosition(item.position + offset);
                to.push_back(item);
                pasted = true;
            }
        });
    });
    // Without a paste the index is one past the end, which Exists rejects.
    return {copy.kind, Count(copy.kind) - (pasted ? 1 : 0)};
}

void StageDocument::SetBelt(PieceRef piece, RotateDirection direction, float speed) {
    if (piece.kind != PieceKind::Obstacle || !Exists(piece)) return;
    Checkpoint(false);
    auto& obstacle = m_record.listObstacleData[piece.index];
    obstacle.rotateDirection = direction;
    obstacle.rotatingSpeed = Bounded(speed, LevelManager::MAX_ROTATING_SPEED);
}

PieceRef StageDocument::MoveHand(PieceRef hand, int by) {
    auto& hands = m_record.listHandTutorialData;
    // A hand at 0 moved by -1 gives target -1 and is returned unchanged. Otherwise the two hands
    // swap places; those between them stay.
    int target = hand.index + by;
    if (hand.kind != PieceKind::Hand || !InRange(hands, hand.index) || !InRange(hands, target)) return hand;
    Checkpoint(false);
    std::swap(hands[hand.index], hands[target]);
    return {PieceKind::Hand, target};
}

void StageDocument::SetBackgroundColor(const std::string& hex) {
    // Choosing the same colour again adds no undo step.
    if (m_record.backgroundColor == hex) return;
    Checkpoint(false);
    m_record.backgroundColor = hex;
}

void StageDocument::SetTexts(const std::string& scoreString, const std::string& openningText,
                             const std::string& tutorialText, bool continuing) {
    Checkpoint(continuing);
    m_record.scoreString = scoreString;
    m_record.openningText = openningText;
    m_record.tutorialText = tutorialText;
}

bool StageDocument::Undo() { return Step(m_undo, m_redo); }
bool StageDocument::Redo() { return Step(m_redo, m_undo); }

bool StageDocument::Step(std::vector<LevelData>& from, std::vector<LevelData>& to) {
    if (from.empty()) return false;
    // With undo [A, B] and current C, an undo leaves [A], makes B current and puts C on the redo
    // stack. Redo is the same step with the stacks exchanged.
    to.push_back(std::move(m_record));
    m_record = std::move(from.back());
    from.pop_back();
    return true;
}

}  // namespace cheesepot
