#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/IngredientController.h"
#include "IngredientControllerFixture.h"
#include "objects/KnifeController.h"

namespace objects_test {
namespace {

// A knife standing at the origin: a thin upright blade, 2 units high, as its overlap volume.
class KnifeControllerTest : public IngredientScene {
protected:
    KnifeControllerTest() {
        MakeStage();
        auto* object = CreateGameObject("Knife");
        auto* blade = object->AddComponent<PolygonCollider2D>();
        blade->SetPath(Box({0.2f, 2}));
        blade->SetTrigger(true);
        knife = object->AddComponent<KnifeController>();
        Steps(1);
    }

    // A sliceable object held in place (no gravity) that is not an ingredient.
    GameObject* MakeCheese(Vec2 at, Vec2 size) {
        auto* cheese = MakeIngredient(at, 50, Box(size));
        cheese->SetTag(std::string(Consts::CHEESE_TAG));
        engine().DestroyImmediate(*cheese->GetComponent<IngredientController>());
        return cheese;
    }
    // An ingredient that cannot be cut (like a piece of a piece).
    GameObject* MakeUncuttable(Vec2 at) {
        auto* ingredient = MakeIngredient(at);
        Slicer::RemoveSliceable(*ingredient);
        return ingredient;
    }
    static bool Whole(std::weak_ptr<GameObject> object) { return !object.expired(); }

    KnifeController* knife = nullptr;
};

TEST_F(KnifeControllerTest, CutsAnIngredientFromBehindItsCentreThroughTheIngredient) {
    std::weak_ptr<GameObject> ingredient = MakeIngredient({0, 1.3f}, 50, Box({1, 0.8f}))->Handle();
    EXPECT_FALSE(knife->trigger);
    Steps(1);
    // From the blade's centre (0, 0) towards the ingredient's (0, 1.3), beyond both by half the
    // diagonal of the ingredient's box (1 x 0.8).
    const float reach = std::sqrt(1.0f + 0.64f) / 2;
    EXPECT_NEAR(knife->firstPoint.x, 0, 1e-5f);
    EXPECT_NEAR(knife->firstPoint.y, -reach, 1e-5f);
    EXPECT_NEAR(knife->secondPoint.x, 0, 1e-5f);
    EXPECT_NEAR(knife->secondPoint.y, 1.3f + reach, 1e-5f);
    EXPECT_FALSE(Whole(ingredient));
    std::vector<int> scores;
    for (auto* piece : engine().FindObjectsOfType<IngredientController>()) scores.push_back(piece->score);
    EXPECT_EQ(scores, (std::vector<int>{25, 25}));
    EXPECT_FALSE(knife->trigger) << "the cut ingredient left the scene, so it no longer overlaps the knife";
}

TEST_F(KnifeControllerTest, ASpentKnifeCutsNothingUntilAnIngredientLeavesIt) {
    auto* blocker = MakeUncuttable({0, 1});
    Steps(1);
    ASSERT_TRUE(knife->trigger) << "spent even though nothing could be cut";

    auto second = MakeIngredient({0, -1})->Handle();
    Steps(3);
    EXPECT_TRUE(Whole(second)) << "an ingredient that starts to overlap a spent knife is not cut";

    auto* stranger = CreateGameObject("Stranger");
    stranger->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    stranger->AddComponent<BoxCollider2D>();
    Steps(1);
    MoveTo(*stranger, {6, 0});
    Steps(2);
    EXPECT_TRUE(knife->trigger) << "only an ingredient leaving makes it ready";

    MoveTo(*blocker, {6, 3});
    Steps(2);
    EXPECT_FALSE(knife->trigger);
    EXPECT_TRUE(Whole(second)) << "it was already overlapping";

    auto third = MakeIngredient({0.3f, 0.3f})->Handle();  // comes in at a slant
    Steps(1);
    EXPECT_FALSE(Whole(third)) << "the segment leaves the ingredient's box whatever the direction";
}

TEST_F(KnifeControllerTest, OtherObjectsNeverMakeItCutButAreCutOnTheSegment) {
    auto cheese = MakeCheese({0, -0.2f}, {2, 0.2f})->Handle();
    Steps(3);
    EXPECT_TRUE(Whole(cheese));
    EXPECT_FALSE(knife->trigger);

    MakeIngredient({0, 1.3f}, 50, Box({1, 0.8f}));  // its segment runs down to y = -0.5, through the cheese
    Steps(1);
    EXPECT_FALSE(Whole(cheese));
    EXPECT_EQ(engine().FindGameObjectsWithTag(Consts::CHEESE_TAG).size(), 2u);
}

TEST_F(KnifeControllerTest, CoincidingCentresCutNothingButSpendTheKnife) {
    auto ingredient = MakeIngredient({0, 0})->Handle();
    Steps(2);
    EXPECT_TRUE(knife->trigger);
    EXPECT_EQ(knife->firstPoint, knife->secondPoint);
    EXPECT_TRUE(Whole(ingredient));
    EXPECT_EQ(ingredient.lock()->GetComponent<IngredientController>()->score, 50);
}

}  // namespace
}  // namespace objects_test
