/*
 * Holds one stage record in memory and edits it with undo and redo. A piece is addressed by its
 * kind and its index in that kind's list, and small templates pick the right list so that one
 * piece of code serves several item types. An edit first checks that it can apply, then stores a
 * copy of the whole record, and only then changes it. Undo and redo exchange the current record
 * with the newest copy on their stack. Indices are positions, not lasting identities, so removing
 * or reordering pieces changes what a held reference points to.
 */
#include "stagedata/StageDocument.h"

#include <algorithm>
#include <type_traits>

namespace cheesepot {

namespace {
template <class List>
bool InRange(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// Runs f on the list of the record that holds pieces of that kind.
template <class Record, class F>
void WithList(Record& record, PieceKind kind, F&& f) {
    // Record may be const or not, so reads and edits share this switch. The item types differ
    // between lists, so f has to be generic.
    switch (kind) {
        case PieceKind::Cheese: f(record.listCheeseSourceData); return;
        case PieceKind::Pot: f(record.listPotTargetData); return;
        case PieceKind::Obstacle: f(record.listObstacleData); return;
        case PieceKind::Ingredient: f(record.listIngredientData); return;
        case PieceKind::Hand: f(record.listHandTutorialData); return;
    }
}
}  // namespace

// m_opened is copied from m_record because the parameter has already been moved from. This relies
// on m_record being declared first, as members are initialised in declaration order.
StageDocument::StageDocument(LevelData record) : m_record(std::move(record)), m_opened(m_record) {}

int StageDocument::Count(PieceKind kind) const {
    int count = 0;
    WithList(m_record, kind, [&](const auto& list) { count = static_cast<int>(list.size()); });
    return count;
}

bool StageDocument::Exists(PieceRef piece) const { return piece.index >= 0 && piece.index < Count(piece.kind); }

namespace {
// Runs f on the placement record of the piece (which must exist).
template <class Record, class F>
void WithPiece(Record& record, PieceRef piece, F&& f) {
    // at() throws for an index outside the list, so callers that cannot be sure of the piece test
    // Exists first.
    WithList(record, piece.kind, [&](auto& list) { f(list.at(piece.index)); });
}

// Cheese sources and pots have no rotation.
template <class Item>
constexpr bool TURNS = requires(Item item) { item.rotation; };
}  // namespace

engine::Vec2 StageDocument::Position(PieceRef piece) const {
    engine::Vec2 at{};
    WithPiece(m_record, piece, [&](const auto& item) { at = item.position; });
    return at;
}

float StageDocument::Degrees(PieceRef piece) const {
    float degrees = 0;
    WithPiece(m_record, piece, [&](const auto& item) {
        // The lambda is compiled for every item type, so the access must be discarded at compile
        // time where there is no rotation. Cheese sources and pots therefore report 0.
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
    // Must run before the change, as it saves the state that Undo returns to. A drag sent as Move
    // with continuing false, true, true stores one copy, so a single Undo reverts the whole drag.
    // With an empty history a copy is taken even when continuing.
    if (!continuing || m_undo.empty()) m_undo.push_back(m_record);
    // The undone states no longer follow from the record once it is edited anew.
    m_redo.clear();
}

PieceRef StageDocument::Add(PieceKind kind, const std::string& id, engine::Vec2 at) {
    Checkpoint(false);
    const engine::Quat upright{0, 0, 0, 1};
    switch (kind) {
        case PieceKind::Cheese: m_record.listCheeseSourceData.push_back({id, at, {1, 1}}); break;
        case PieceKind::Pot: m_record.listPotTargetData.push_back({id, at, {1, 1}}); break;
        case PieceKind::Obstacle: m_record.listObstacleData.push_back({id, at, upright, {1, 1}}); break;
        case PieceKind::Ingredient: m_record.listIngredientData.push_back({id, at, upright, {1, 1}}); break;
        case PieceKind::Hand: m_record.listHandTutorialData.push_back({id, at, upright, {1, 1}}); break;
    }
    // New pieces go to the end: adding to a list of 2 returns index 2.
    return {kind, Count(kind) - 1};
}

void StageDocument::Move(PieceRef piece, engine::Vec2 to, bool continuing) {
    // Tested before Checkpoint, so a refused edit adds no undo step and keeps the redo stack.
    if (!Exists(piece)) return;
    Checkpoint(continuing);
    WithPiece(m_record, piece, [&](auto& item) { item.position = to; });
}

void StageDocument::Rotate(PieceRef piece, float degrees, bool continuing) {
    // Kinds without rotation are turned away here, since the step below would do nothing for them
    // yet still leave an undo step.
    if (!Exists(piece) || piece.kind == PieceKind::Cheese || piece.kind == PieceKind::Pot) return;
    Checkpoint(continuing);
    WithPiece(m_record, piece, [&](auto& item) {
        if constexpr (TURNS<std::decay_t<decltype(item)>>) item.rotation = engine::Quat::FromZDegrees(degrees);
    });
}

void StageDocument::Resize(PieceRef piece, engine::Vec2 scale, bool continuing) {
    if (!Exists(piece)) return;
    Checkpoint(continuing);
    WithPiece(m_record, piece, [&](auto& item) { item.scale = scale; });
}

void StageDocument::Remove(PieceRef piece) {
    if (!Exists(piece)) return;
    Checkpoint(false);
    // Later pieces of the list move down by one: after index 1 is removed, the former index 2 is
    // found at 1.
    WithList(m_record, piece.kind, [&](auto& list) { list.erase(list.begin() + piece.index); });
}

PieceRef StageDocument::Duplicate(PieceRef piece, engine::Vec2 offset) {
    if (!Exists(piece)) return piece;
    Checkpoint(false);
    WithList(m_record, piece.kind, [&](auto& list) {
        // A copy by value, so the offset does not shift the original.
        auto item = list.at(piece.index);
        item.position = item.position + offset;
        list.push_back(item);
    });
    return {piece.kind, Count(piece.kind) - 1};
}

void StageDocument::SetBelt(PieceRef piece, RotateDirection direction, float speed) {
    if (piece.kind != PieceKind::Obstacle || !Exists(piece)) return;
    Checkpoint(false);
    auto& obstacle = m_record.listObstacleData[piece.index];
    obstacle.rotateDirection = direction;
    obstacle.rotatingSpeed = speed;
}

PieceRef StageDocument::MoveHand(PieceRef hand, int by) {
    auto& hands = m_record.listHandTutorialData;
    int target = hand.index + by;
    // Both ends are checked, so moving the first hand by -1 returns it unchanged.
    if (hand.kind != PieceKind::Hand || !InRange(hands, hand.index) || !InRange(hands, target)) return hand;
    Checkpoint(false);
    // Exchanges two hands and does not shift those between: moving index 0 by 2 swaps 0 and 2 and
    // leaves 1 in place.
    std::swap(hands[hand.index], hands[target]);
    return {PieceKind::Hand, target};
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
    // The current record is saved on the opposite stack before it is replaced, which makes the
    // step reversible. Checkpoint is not used here because it would clear the redo stack.
    to.push_back(std::move(m_record));
    m_record = std::move(from.back());
    from.pop_back();
    return true;
}

}  // namespace cheesepot
