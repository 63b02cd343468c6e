// Editing a stage record: each edit one undo step, a drag one step, redo after undo.
#include <gtest/gtest.h>

#include "stagedata/StageDocument.h"

namespace cheesepot::test {
namespace {

// The hands differ in x, so a swap shows up in their positions. There is no cheese, so the first
// one added gets index 0.
LevelData TwoHands() {
    LevelData stage;
    stage.levelNumber = 4;
    stage.listHandTutorialData = {ObstacleData{"HandTutorial", {0, 1}}, ObstacleData{"HandTutorial", {2, 1}}};
    stage.listObstacleData = {ObstacleData{"Conveyor", {1, -1}, {0, 0, 0, 1}, {1, 1}}};
    return stage;
}

TEST(StageDocumentTest, EditsUndoOneByOneAndADragIsOneStep) {
    StageDocument document(TwoHands());
    PieceRef cheese = document.Add(PieceKind::Cheese, "Cheese", {0, 2});
    EXPECT_EQ(cheese, (PieceRef{PieceKind::Cheese, 0}));
    // The last argument says whether a move continues the previous one. False opens a new step and
    // the two true calls join it, so the history is add, drag, resize: three undos.
    document.Move(cheese, {0.5f, 2}, false);
    document.Move(cheese, {1.0f, 2}, true);
    document.Move(cheese, {1.5f, 2.5f}, true);
    document.Rotate(cheese, 30);  // cheese does not turn: nothing changes, no step
    document.Resize(cheese, {2, 1});
    EXPECT_EQ(document.Position(cheese), (engine::Vec2{1.5f, 2.5f}));
    EXPECT_EQ(document.Degrees(cheese), 0);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Scale(cheese), (engine::Vec2{1, 1}));
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Position(cheese), (engine::Vec2{0, 2})) << "the whole drag undoes at once";
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.Count(PieceKind::Cheese), 0);
    EXPECT_FALSE(document.Changed());
    EXPECT_FALSE(document.Undo());
    // Two redos bring back the add and the drag but leave the resize waiting, so the removal below
    // has something to drop. The cheese reference works again because it is just a kind and an
    // index.
    ASSERT_TRUE(document.Redo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(document.Position(cheese), (engine::Vec2{1.5f, 2.5f}));
    document.Remove(cheese);
    EXPECT_FALSE(document.CanRedo()) << "a new edit drops what could be redone";
}

TEST(StageDocumentTest, HandsChangeOrderBeltsTakeDirectionAndSpeedCopiesGoAtTheEnd) {
    StageDocument document(TwoHands());
    PieceRef second{PieceKind::Hand, 1};
    // Minus one moves the hand one place earlier. The returned reference follows it to its new
    // index, while the old one now names the other hand.
    PieceRef moved = document.MoveHand(second, -1);
    EXPECT_EQ(moved, (PieceRef{PieceKind::Hand, 0}));
    EXPECT_EQ(document.Position(moved), (engine::Vec2{2, 1}));
    EXPECT_EQ(document.MoveHand(moved, -1), moved) << "the first hand cannot go earlier";

    PieceRef belt{PieceKind::Obstacle, 0};
    document.SetBelt(belt, RotateDirection::Left, 90);
    document.Rotate(belt, -15);
    EXPECT_EQ(document.Record().listObstacleData[0].rotateDirection, RotateDirection::Left);
    EXPECT_EQ(document.Record().listObstacleData[0].rotatingSpeed, 90);
    EXPECT_NEAR(document.Degrees(belt), -15, 1e-4);
    // The offset is added to the original's position: (1, -1) plus (0.5, -0.5) gives (1.5, -1.5).
    PieceRef copy = document.Duplicate(belt, {0.5f, -0.5f});
    EXPECT_EQ(copy, (PieceRef{PieceKind::Obstacle, 1}));
    EXPECT_EQ(document.Position(copy), (engine::Vec2{1.5f, -1.5f}));
    EXPECT_EQ(document.Record().listObstacleData[1].rotatingSpeed, 90);
    EXPECT_EQ(document.Id(copy), "Conveyor");
    EXPECT_TRUE(document.Changed());
    // Saving makes the current state the one Changed compares with.
    document.MarkSaved();
    EXPECT_FALSE(document.Changed());
}

}  // namespace
}  // namespace cheesepot::test
