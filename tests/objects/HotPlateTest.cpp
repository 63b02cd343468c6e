/*
 * Drops ingredients on a hot plate and checks that each is cooked once, seen in its score scale
 * going from 1 to 1.5 and in one bonus pop-up. The plate is solid ground with its top at y = 0,
 * and the stage is built first because the pop-ups are counted on its HUD canvas.
 */
#include <gtest/gtest.h>

#include "IngredientControllerFixture.h"
#include "objects/HotPlateObstacleController.h"
#include "objects/IngredientController.h"

namespace objects_test {
namespace {

class HotPlateTest : public IngredientScene {
protected:
    HotPlateTest() {
        MakeStage();
        plate = MakeGround({0, -0.5f}, {6, 1});
        plate->AddComponent<HotPlateObstacleController>();
    }
    GameObject* plate = nullptr;
};

TEST_F(HotPlateTest, CooksAnIngredientOnceWithOneBonusPopup) {
    auto* ingredient = MakeIngredient({0, 1}, 50, Box({1, 1}), 1);
    RunReal(1);
    EXPECT_EQ(Of(ingredient).scoreScale, 1.5f);
    EXPECT_EQ(BonusPopups(), 1);
    EXPECT_EQ(PopupTexts().back(), "カロリーUP!!");

    for (int bounce = 0; bounce < 2; ++bounce) {
        // Lifting it clear with its velocity zeroed makes every pass a new landing, not one long
        // contact.
        MoveTo(*ingredient, {0, 2});
        RunReal(1);
    }
    EXPECT_EQ(Of(ingredient).scoreScale, 1.5f);
    EXPECT_EQ(BonusPopups(), 1) << "touching again gives no second bonus";
}

TEST_F(HotPlateTest, APieceOfACookedIngredientIsNotCookedAgain) {
    // Without gravity and far to the side of the plate, which ends at x = 3, so only the direct
    // call below cooks it.
    auto* ingredient = MakeIngredient({10, 5}, 50, Box({1, 1}), 0);
    Steps(1);
    Of(ingredient).CookWell();
    auto records = CutAt(10);
    ASSERT_EQ(records.size(), 1u);
    GameObject* piece = records[0].pieces[0];
    Steps(1);
    // The whole had no gravity, so the piece needs some to fall onto the plate.
    piece->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    MoveTo(*piece, {0, 1});
    RunReal(1);
    EXPECT_EQ(BonusPopups(), 1) << "only the first cooking";
    EXPECT_EQ(Of(piece).scoreScale, 1.5f);
}

TEST_F(HotPlateTest, OnlyIngredientsAreCooked) {
    auto* other = MakeIngredient({0, 1}, 50, Box({1, 1}), 1);
    // It keeps its IngredientController, so the tag alone decides here.
    other->SetTag("Untagged");
    RunReal(1);
    EXPECT_EQ(Of(other).scoreScale, 1.0f);
    EXPECT_EQ(BonusPopups(), 0);
}

}  // namespace
}  // namespace objects_test
