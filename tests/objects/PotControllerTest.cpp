/*
 * Checks how a pot treats what lies in it. Ingredients score once after about a second of real
 * time, drops are switched off after a much shorter stay and score nothing, and the two kinds
 * differ again in what happens when they leave early. The fixture puts a pot at the origin and
 * lets it set up; tests then use Steps() to begin overlaps and RunReal() to let the waiting time
 * pass.
 */
#include <gtest/gtest.h>

#include "objects/IngredientController.h"
#include "IngredientControllerFixture.h"
#include "objects/PotController.h"

namespace objects_test {
namespace {

class PotControllerTest : public IngredientScene {
protected:
    PotControllerTest() {
        MakeStage();
        pot = MakePot({0, 0});
        controller = pot->GetComponent<PotController>();
        Steps(1);  // set-up
    }
    int FellInPotTriggers() const {
        return pot->GetComponent<Animator>()->TriggerCount(PotController::FELL_IN_POT_TRIGGER);
    }

    GameObject* pot = nullptr;
    PotController* controller = nullptr;
};

struct ScoreCase {
    const char* name;
    int calories;
    bool cooked;
    int expected;
};

class PotScoresIngredient : public PotControllerTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(PotScoresIngredient, AfterTimeToCountOfRealTimeAtThePot) {
    const ScoreCase& c = GetParam();
    auto* ingredient = MakeIngredient({0, 0}, c.calories);
    auto* behaviour = ingredient->GetComponent<IngredientController>();
    if (c.cooked) behaviour->CookWell();
    Steps(1);  // the ingredient's set-up; its overlap begins
    EXPECT_EQ(FellInPotSounds(), 1);
    EXPECT_EQ(FellInPotTriggers(), 1);

    // 0.9 s is just short of the stay the pot asks for and 1.05 s in total is just past it, so the
    // two groups of checks bracket the moment of scoring.
    RunReal(0.9);
    EXPECT_FALSE(behaviour->m_ScoreCounted);
    EXPECT_EQ(gameManager->currentScore, 0);

    RunReal(0.15);
    EXPECT_TRUE(behaviour->m_ScoreCounted);
    EXPECT_EQ(gameManager->currentScore, c.expected);
    EXPECT_TRUE(ingredient->GetComponent<Rigidbody2D>()->IsSleeping());
    EXPECT_EQ(controller->dictCheckingObjects.Size(), 0u);
    EXPECT_EQ(PopupTexts().back(), std::to_string(c.expected) + "kcal");
    EXPECT_EQ(LastPopupPoint(), PopupPointFor(pot->transform().Position()));

    RunReal(2);
    EXPECT_EQ(gameManager->currentScore, c.expected) << "an ingredient scores once";
}

INSTANTIATE_TEST_SUITE_P(Calories, PotScoresIngredient,
                         ::testing::Values(ScoreCase{"Raw50", 50, false, 50}, ScoreCase{"Cooked50", 50, true, 75},
                                           ScoreCase{"CookedPiece25", 25, true, 37}),
                         [](const auto& tested) { return tested.param.name; });

// The cut goes through the middle, so an ingredient worth 50 leaves pieces of 25; the piece keeps
// the cooked state of the whole, and 25 x 1.5 is counted as 37.
TEST_F(PotControllerTest, CookedPieceOfACutIngredientScores37) {
    auto* whole = MakeIngredient({6, 0});
    Steps(1);
    whole->GetComponent<IngredientController>()->CookWell();
    auto records = Slicer::CutAllAlongSegment({6, -2}, {6, 2});
    ASSERT_EQ(records.size(), 1u);
    GameObject* piece = records[0].pieces.at(0);
    Steps(1);
    MoveTo(*piece, {0, 0});
    RunReal(1.1);
    EXPECT_EQ(gameManager->currentScore, 37);
}

TEST_F(PotControllerTest, WaitsOnTheRealTimeClockNotOnGameTime) {
    auto* ingredient = MakeIngredient({0, 0});
    Steps(1);
    Time::SetTimeScale(0.25f);  // slow motion: game time runs a quarter as fast
    RunReal(0.9);
    EXPECT_EQ(gameManager->currentScore, 0);
    // 1.1 s of real time will then have passed but only about 0.275 s of game time, so a pot that
    // waited on game time would still show 0.
    RunReal(0.2);
    EXPECT_EQ(gameManager->currentScore, 50) << "game time passed: " << Time::GameTime();

    // A long real-time gap between two physics steps counts in full.
    Time::SetTimeScale(1);
    auto* late = MakeIngredient({1, 0});
    Steps(2);
    // The clock jumps 3 s with no frame in between; the single step that follows must see the
    // whole gap and score the second ingredient, 50 + 50.
    engine().GetVirtualClock()->Advance(3);
    Steps(1);
    EXPECT_EQ(gameManager->currentScore, 100);
    EXPECT_TRUE(late->GetComponent<IngredientController>()->m_ScoreCounted);
    EXPECT_TRUE(ingredient->GetComponent<IngredientController>()->m_ScoreCounted);
}

TEST_F(PotControllerTest, AnIngredientThatBouncesOutIsWatchedAnewWhenItFallsBackIn) {
    auto* ingredient = MakeIngredient({0, 0});
    Steps(1);
    RunReal(0.6);
    MoveTo(*ingredient, {0, 5});
    Steps(2);
    EXPECT_EQ(controller->dictCheckingObjects.Size(), 0u) << "no longer watched once out";
    RunReal(0.6);
    MoveTo(*ingredient, {0, 0});
    Steps(1);
    RunReal(0.8);  // 2 s since it first fell in, 0.8 s since it came back
    // The two stays add up to 1.4 s, yet nothing has scored: leaving throws the earlier 0.6 s
    // away. Only the second stay, 0.8 + 0.3 s, reaches the limit.
    EXPECT_EQ(gameManager->currentScore, 0);
    RunReal(0.3);
    EXPECT_EQ(gameManager->currentScore, 50);
    EXPECT_EQ(FellInPotSounds(), 2);
    EXPECT_EQ(FellInPotTriggers(), 2);
}

TEST_F(PotControllerTest, ScoredOrUnscorableIngredientsOnlyMakeTheSoundAndTheAnimation) {
    auto* scored = MakeIngredient({8, 0});
    // Bare carries the ingredient tag but no IngredientController, so there is nothing on it to
    // score.
    auto* bare = CreateGameObject("Bare");
    bare->SetTag(std::string(Consts::INGREDIENT_TAG));
    bare->transform().SetLocalPosition(Vec3{-8, 0, 0});
    bare->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    bare->AddComponent<BoxCollider2D>();
    Steps(1);
    scored->GetComponent<IngredientController>()->m_ScoreCounted = true;  // scored on another pot
    MoveTo(*scored, {0.8f, 0});
    MoveTo(*bare, {-0.8f, 0});
    Steps(1);
    EXPECT_EQ(FellInPotSounds(), 2);
    EXPECT_EQ(FellInPotTriggers(), 2);
    EXPECT_EQ(controller->dictCheckingObjects.Size(), 0u);
    RunReal(2);
    EXPECT_EQ(gameManager->currentScore, 0);
}

TEST_F(PotControllerTest, DropsAreTakenOutAfterAShortStayAndScoreNothing) {
    auto* staying = MakeDrop({0, 0});
    Steps(1);
    ASSERT_EQ(controller->dictCheckingObjects.Size(), 1u);
    RunReal(0.12);
    EXPECT_TRUE(staying->ActiveSelf());
    RunReal(0.04);
    EXPECT_FALSE(staying->ActiveSelf());
    EXPECT_EQ(controller->dictCheckingObjects.Size(), 0u);
    EXPECT_EQ(gameManager->currentScore, 0);
    EXPECT_EQ(FellInPotSounds(), 0);
    EXPECT_EQ(FellInPotTriggers(), 0);
}

TEST_F(PotControllerTest, ADropThatLeftEarlyStaysWatchedAndGoesAtItsNextStay) {
    auto* drop = MakeDrop({0, 0});
    Steps(2);
    MoveTo(*drop, {0, 5});
    Steps(2);
    EXPECT_TRUE(drop->ActiveSelf());
    EXPECT_EQ(controller->dictCheckingObjects.Size(), 1u) << "a drop that leaves stays watched";
    // The time of the first entry is kept while the drop is away, so after this second the short
    // stay has long run out. Coming back does not remove the drop by itself; the next stay report
    // does.
    RunReal(1);
    MoveTo(*drop, {0, 0});
    Steps(1);  // the overlap begins again
    EXPECT_TRUE(drop->ActiveSelf());
    Steps(1);  // first stay report
    EXPECT_FALSE(drop->ActiveSelf());
}

}  // namespace
}  // namespace objects_test
