/*
 * Drives ingredients through cutting, cooking and scoring in a stepped scene and checks what their
 * pieces inherit. The first tests cut with segments through Slicer and read calories, cut count
 * and sliceability from the pieces in the SliceRecord; the cooking tests follow the colour over
 * frames; the last ones let boxes fall on an ingredient that has scored and watch currentScore. A
 * new ingredient gets a frame of set-up before it is cut or cooked, except where an early cut is
 * the point. Steps counts frames, RunReal counts seconds of real time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "objects/IngredientController.h"
#include "IngredientControllerFixture.h"

namespace objects_test {
namespace {

// A U: two arms rising from a base; a cut across both arms leaves three pieces.
const Polygon U_SHAPE{{-3, 0}, {3, 0}, {3, 4}, {1, 4}, {1, 1}, {-1, 1}, {-1, 4}, {-3, 4}};

class IngredientControllerTest : public IngredientScene {
protected:
    IngredientControllerTest() { MakeStage(); }

    // Keeps the order of record.pieces. The expected lists hold equal values, so no test depends
    // on which side of a cut comes first.
    static std::vector<int> Scores(const SliceRecord& record) {
        std::vector<int> scores;
        for (auto* piece : record.pieces) scores.push_back(Of(piece).score);
        return scores;
    }
};

TEST_F(IngredientControllerTest, CutsShareTheCaloriesRoundingUpAndStopAtPiecesOfPieces) {
    auto* whole = MakeIngredient({0, 0});
    Steps(1);
    // Both handles are weak so that the test keeps nothing alive itself; a shared_ptr here would
    // make the expired() check fail.
    std::weak_ptr<GameObject> wholeObject = whole->Handle();
    std::weak_ptr<IngredientController> wholeBehaviour =
        std::static_pointer_cast<IngredientController>(Of(whole).shared_from_this());

    auto first = CutAt(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(Scores(first[0]), (std::vector<int>{25, 25}));
    Steps(2);  // the pieces' set-up; the whole ingredient has left the scene
    ASSERT_TRUE(wholeObject.expired());
    auto kept = wholeBehaviour.lock();
    ASSERT_TRUE(kept) << "the hooks on the pieces keep the cut behaviour alive";
    EXPECT_TRUE(kept->IsDestroyed());

    GameObject* piece = first[0].pieces[0];
    EXPECT_EQ(Of(piece).sliceCounter, 1);
    ASSERT_NE(Slicer::GetSliceable(*piece), nullptr);
    EXPECT_FALSE(Slicer::GetSliceable(*piece)->Limit().UsedUp());

    // Taken from the piece's present outline, so the vertical segment runs through its middle and
    // misses the other half.
    const float pieceX = BoundingBox(piece->GetComponent<Sliceable>()->WorldOutline()).Center().x;
    auto second = Slicer::CutAllAlongSegment({pieceX, -10}, {pieceX, 10});
    ASSERT_EQ(second.size(), 1u) << "only the piece lies on the segment";
    // 25 / 2 = 12.5 goes up to 13, so the two parts hold 26 together, one more than the piece they
    // came from.
    EXPECT_EQ(Scores(second[0]), (std::vector<int>{13, 13}));
    for (auto* pieceOfPiece : second[0].pieces) {
        // At a count of 2 a piece has lost its Sliceable, which is why the later CutAt through it
        // returns no record.
        EXPECT_EQ(Of(pieceOfPiece).sliceCounter, 2);
        EXPECT_EQ(Slicer::GetSliceable(*pieceOfPiece), nullptr);
    }
    Steps(2);
    const float x = second[0].pieces[0]->transform().Position().x;
    EXPECT_TRUE(CutAt(x).empty());
    EXPECT_EQ(Of(second[0].pieces[0]).score, 13);

    // The stage controller has gathered the pieces that are left.
    int alive = 0;
    // Locking alone is not enough: kept still owns the whole ingredient's behaviour, so a
    // destroyed entry may lock. Left are one piece of the first cut and two of the second.
    for (auto& weak : gameManager->allIngredients)
        if (auto i = weak.lock(); i && !i->IsDestroyed()) ++alive;
    EXPECT_EQ(alive, 3);
}

TEST_F(IngredientControllerTest, ACutInThreeGivesEachPieceTheRoundedUpThird) {
    // The line y = 2 leaves arm tips of area 4 each and a base part of area 10, yet all get the
    // same share: calories are split by number of pieces, 50 / 3 = 16.7, up to 17.
    MakeIngredient({0, 0}, 50, U_SHAPE);
    Steps(1);
    auto records = Slicer::CutAllAlongSegment({-5, 2}, {5, 2});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Scores(records[0]), (std::vector<int>{17, 17, 17}));
}

TEST_F(IngredientControllerTest, APieceCutBeforeItsFirstFrameStillEndsTheLine) {
    MakeIngredient({0, 0});
    Steps(1);
    auto first = CutAt(0.25f);
    ASSERT_EQ(first.size(), 1u);
    // A second cut in the same frame, before the pieces' own frame has come.
    auto second = Slicer::CutAllAlongSegment({-5, 0.1f}, {5, 0.1f});
    int cutPieces = 0;
    for (auto& record : second) {
        // The pieces of a record add up to the shape that was cut, so their total area tells the
        // whole ingredient from its two parts, which are each smaller.
        double area = 0;
        for (auto& polygon : record.piecePolygons) area += Slicer::PolygonArea(polygon);
        if (area > 0.99) continue;  // the whole ingredient, which stays until the end of the frame
        ++cutPieces;
        ASSERT_EQ(record.pieces.size(), 2u);
        // Half of each piece's own calories (25 and 25), never of the whole ingredient's.
        EXPECT_EQ(Scores(record), (std::vector<int>{13, 13}));
        for (auto* pieceOfPiece : record.pieces) EXPECT_EQ(Slicer::GetSliceable(*pieceOfPiece), nullptr);
    }
    EXPECT_EQ(cutPieces, 2);
}

TEST_F(IngredientControllerTest, TheBeganHookLetsOnlyRealCrossingsThrough) {
    auto* ingredient = MakeIngredient({0, 0});
    Steps(1);
    struct Case {
        size_t crossings;
        bool goesOn;
    };
    // A segment through a convex outline crosses it twice and one through both arms of the U four
    // times; a single crossing means that the segment ends inside.
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{4, true}}) {
        SliceRecord record;
        record.crossingPoints.assign(c.crossings, Vec2{});
        EXPECT_EQ(Of(ingredient).SliceCheeseEventBegan(record), c.goesOn) << c.crossings << " crossings";
    }
    // A swipe that ends inside the ingredient does not go through: it stays whole with its calories.
    EXPECT_TRUE(Slicer::CutAllAlongSegment({0, -3}, {0, 0}).empty());
    // Lets a frame end pass, so that a destruction put off until then would show up.
    Steps(1);
    EXPECT_FALSE(ingredient->IsDestroyed());
    EXPECT_EQ(Of(ingredient).score, 50);
    EXPECT_EQ(Of(ingredient).sliceCounter, 0);
    EXPECT_EQ(CutAt(0).size(), 1u) << "still cuttable";
}

TEST_F(IngredientControllerTest, CookingBlendsTheColourAndPiecesStayCookedWithoutBlending) {
    auto* ingredient = MakeIngredient({0, 0});
    Steps(1);
    IngredientController& raw = Of(ingredient);
    // A duration of 0.5 s gives a blend rate of 1 / 0.5 = 2 per second.
    raw.cookDuration = 0.5f;
    raw.CookWell();
    EXPECT_TRUE(raw.DoesCooked());
    EXPECT_EQ(BonusPopups(), 1);
    auto* sprite = ingredient->GetComponent<SpriteRenderer>();
    Steps(1);  // one blend of min(1, 2 × 0.02) of the way
    EXPECT_NEAR(sprite->color.g, 1 + (0.4f - 1) * 0.04f, 1e-5f);
    // After eleven blends green must still be between its start of 1 and the cooked 0.4, so that a
    // piece that went on blending would change colour visibly.
    Steps(10);
    const Color atCut = sprite->color;
    EXPECT_LT(atCut.g, 0.9f);
    EXPECT_GT(atCut.g, 0.4f);

    auto records = CutAt(0);
    ASSERT_EQ(records.size(), 1u);
    GameObject* piece = records[0].pieces[0];
    Steps(20);
    EXPECT_EQ(Of(piece).scoreScale, IngredientController::COOKED_SCALE);
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->color, atCut) << "a piece's blend rate starts at 0";

    Of(piece).SetRaw();
    EXPECT_FALSE(Of(piece).DoesCooked());
    EXPECT_EQ(piece->GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
}

TEST_F(IngredientControllerTest, WithoutASpriteTheMeshMaterialIsTinted) {
    auto plain = GameObject::CreateTemplate("Plain");
    plain->SetTag(std::string(Consts::INGREDIENT_TAG));
    plain->AddComponent<Rigidbody2D>()->gravityScale = 0;
    plain->AddComponent<BoxCollider2D>();
    plain->AddComponent<MeshRenderer>()->SetPolygon(Box({1, 1}));
    auto* behaviour = plain->AddComponent<IngredientController>();
    behaviour->cookDuration = 0;  // blends all the way at once
    behaviour->cookedColor = Color{0.5f, 0.25f, 0, 1};
    auto* ingredient = engine().ActiveScene().Instantiate(*plain, Vec3{0, 0, 0}, 0, nullptr);
    Steps(1);
    Of(ingredient).CookWell();
    Steps(1);
    EXPECT_EQ(ingredient->GetComponent<MeshRenderer>()->MaterialColor(), (Color{0.5f, 0.25f, 0, 1}));
}

// A scored ingredient A resting on the ground, and others that come to rest on it.
class ScoredIngredientTest : public IngredientControllerTest {
protected:
    // The half second lets A settle before a test puts anything on it.
    ScoredIngredientTest() {
        MakeGround();
        a = MakeIngredient({0, 0.5f}, 50, Box({2, 1}), 1);
        RunReal(0.5);
    }
    // A's top is near y = 1, so a half-unit box rests with its centre near 1.25. A start at 1.3
    // leaves a short fall, while 1.245 already overlaps A slightly.
    GameObject* Drop(Vec2 at, int calories = 20) { return MakeIngredient(at, calories, Box({0.5f, 0.5f}), 1); }
    GameObject* a = nullptr;
};

TEST_F(ScoredIngredientTest, ScoresWhatRestsOnItForTimeToCountAfterItScored) {
    // At x = -0.6 and 0.6 the two boxes both fit on A, which spans -1 to 1, without touching each
    // other.
    auto* before = Drop({-0.6f, 1.3f}, 10);
    RunReal(0.5);  // resting on A before A scored
    // Marks A as scored without adding to currentScore, which is still 0 when landed is read.
    Of(a).CountObjectScore();
    auto* after = Drop({0.6f, 1.3f}, 20);
    RunReal(0.3);  // lands
    const int landed = gameManager->currentScore;
    RunReal(0.6);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(gameManager->currentScore, 0) << "less than TIME_TO_COUNT of contact";
    // The contact began somewhere in the first 0.3 s, so it is now between 1.0 and 1.3 s old; at
    // the check before it was younger than 0.9 s.
    RunReal(0.4);
    EXPECT_EQ(gameManager->currentScore, 20);
    EXPECT_TRUE(Of(after).m_ScoreCounted);
    EXPECT_TRUE(after->GetComponent<Rigidbody2D>()->IsSleeping());
    EXPECT_EQ(LastPopupPoint(), PopupPointFor(a->transform().Position())) << "shown at A";

    RunReal(3);
    EXPECT_FALSE(Of(before).m_ScoreCounted) << "its contact began before A scored";
    EXPECT_EQ(gameManager->currentScore, 20);
}

TEST_F(ScoredIngredientTest, CountsOnTheRealTimeClock) {
    Of(a).CountObjectScore();
    Time::SetTimeScale(0.25f);  // slow motion: physics steps every fourth frame
    auto* x = Drop({0, 1.245f});  // already touching A
    // 0.9 s of real time is only 0.225 s of game time here, and even the 1.2 s at the end is 0.3
    // s, so a wait on game time would not be over.
    RunReal(0.9);
    EXPECT_FALSE(Of(x).m_ScoreCounted);
    RunReal(0.3);
    EXPECT_TRUE(Of(x).m_ScoreCounted) << "game time passed: " << Time::GameTime();
}

TEST_F(ScoredIngredientTest, AContactThatBeginsAgainKeepsItsOldStart) {
    Of(a).CountObjectScore();
    auto* x = Drop({0, 1.3f});
    RunReal(0.4);  // in contact
    auto* body = x->GetComponent<Rigidbody2D>();
    // Without gravity the box stays where it is put, clear of A, for the two seconds that follow.
    body->SetGravityScale(0);
    MoveTo(*x, {8, 5});  // lifted off: the contact ends
    RunReal(2);
    EXPECT_FALSE(Of(x).m_ScoreCounted);
    body->SetGravityScale(1);
    MoveTo(*x, {0, 1.26f});
    // A tenth of a second is far too short for a new wait, so scoring now shows that the time is
    // measured from the first touch.
    RunReal(0.1);
    EXPECT_TRUE(Of(x).m_ScoreCounted) << "the first contact's start still counts";
    EXPECT_EQ(gameManager->currentScore, 20);
}

}  // namespace
}  // namespace objects_test
