/*
 * Cuts outlined objects along world-space segments and checks the slice records that come back,
 * the pieces, the hooks and the cases where nothing may be cut. Pieces exist as soon as
 * CutAllAlongSegment returns, while the object they came from stays until the next Engine::Frame,
 * so tests run a frame before they count objects by tag. The closing test repeats a whole
 * simulated world, once more in this process and once in a second one, and compares transform
 * hashes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "support/OtherProcess.h"

using namespace engine;

namespace {
struct TagSettings {
    int calories = 50;
};
// calories comes from the settings type and is carried over to pieces; state is declared here,
// outside the settings, so a piece starts again at 0.
struct Food : BehaviourOf<Food, TagSettings> {
    int state = 0;
};

// Side 2 and area 4, centred on the local origin, so a segment along an axis halves it.
const Polygon SQUARE{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// A U: two arms rising from a base.
const Polygon U_SHAPE{{-3, 0}, {3, 0}, {3, 4}, {1, 4}, {1, 1}, {-1, 1}, {-1, 4}, {-3, 4}};

// GoogleTest builds a new fixture for each test, so neither objects nor trace entries carry over.
struct SliceableTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> trace;

    // Tag, layer and calories are given values that differ from a plain object's (80 instead of
    // the default 50), so a piece that shows them must have copied them. The outline is in local
    // coordinates; position moves it in the world, where the segments are given.
    GameObject* MakeSliceable(const Polygon& outline, Vec3 position = {}) {
        auto* o = CreateGameObject("Block");
        o->SetTag("Ingredient");
        o->SetLayer(2);
        o->transform().SetLocalPosition(position);
        // A kinematic body does not fall, so a block that survives a frame is still where the next
        // segment expects it.
        o->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<MeshRenderer>()->SetPolygon(outline);
        o->AddComponent<Food>()->calories = 80;
        // A refused outline only records a failure here; the object is returned all the same.
        EXPECT_TRUE(o->AddComponent<Sliceable>()->SetOutline(outline));
        return o;
    }
};
}  // namespace

TEST_F(SliceableTest, OneCutRunsItsStepsInOrder) {
    auto* block = MakeSliceable(SQUARE, {5, 0, 0});
    // Set away from its default, so that the 0 found on the pieces later means something.
    block->GetComponent<Food>()->state = 9;
    auto* sliceable = block->GetComponent<Sliceable>();
    sliceable->SetSliceLimit(true, 3);
    auto* food = block->GetComponent<Food>();
    // When this hook runs the crossings are known but no piece has been made: 2 points, 0 pieces.
    sliceable->AddSliceBeganHook(*food, [&](SliceRecord& r) {
        trace.push_back("began1:" + std::to_string(r.crossingPoints.size()) + ":" + std::to_string(r.pieces.size()));
        return false;  // overruled by the last hook
    });
    sliceable->AddSliceBeganHook(*food, [&](SliceRecord&) {
        trace.push_back("began2");
        return true;
    });
    // Runs once the pieces are in the record, with the cut object still alive.
    sliceable->AddSliceResultHook(*food, [&](SliceRecord& r) {
        trace.push_back("result:" + std::to_string(r.pieces.size()));
        EXPECT_FALSE(block->IsDestroyed()) << "the cut object leaves at the end of the frame";
    });
    // The block stands at x = 5, so this vertical segment passes through its centre and crosses
    // the bottom and top edges, giving 2 points.
    auto records = Slicer::CutAllAlongSegment({5, -3}, {5, 3});
    EXPECT_EQ(trace, (std::vector<std::string>{"began1:2:0", "began2", "result:2"}));
    ASSERT_EQ(records.size(), 1u);
    const SliceRecord& r = records[0];
    ASSERT_EQ(r.pieces.size(), 2u);
    double total = 0;
    // pieces and piecePolygons run in parallel: index i is the same piece in both.
    for (size_t i = 0; i < r.pieces.size(); ++i) {
        GameObject* piece = r.pieces[i];
        total += Slicer::PolygonArea(r.piecePolygons[i]);
        EXPECT_EQ(piece->Tag(), "Ingredient");
        EXPECT_EQ(piece->Layer(), 2);
        EXPECT_EQ(piece->transform().Position(), (Vec3{5, 0, 0}));
        auto* pieceFood = piece->GetComponent<Food>();
        ASSERT_NE(pieceFood, nullptr);
        EXPECT_EQ(pieceFood->calories, 80) << "public settings are copied";
        EXPECT_EQ(pieceFood->state, 0) << "other fields start at their defaults";
        auto* pieceSliceable = piece->GetComponent<Sliceable>();
        // Hooks stay with the object they were added to; a piece starts with none, while the limit
        // below is passed on with its count raised from 0 to 1.
        EXPECT_EQ(pieceSliceable->BeganHookCount(), 0u);
        EXPECT_EQ(pieceSliceable->ResultHookCount(), 0u);
        EXPECT_EQ(pieceSliceable->Limit().count, 1);
        EXPECT_EQ(pieceSliceable->Limit().maximum, 3);
        EXPECT_TRUE(pieceSliceable->Limit().enabled);
        // The box no longer fits the cut shape, so a piece carries a polygon collider in its
        // place.
        EXPECT_NE(piece->GetComponent<PolygonCollider2D>(), nullptr);
        EXPECT_EQ(piece->GetComponent<BoxCollider2D>(), nullptr);
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->Polygon().size(), pieceSliceable->outline.size());
    }
    // Two halves of 1 x 2 add up to the square's area of 4, so nothing is lost or doubled.
    EXPECT_NEAR(total, 4.0, 1e-4);
    // A weak handle is needed because the raw block pointer must not be used once the frame has
    // removed the object.
    std::weak_ptr<GameObject> handle = block->Handle();
    engine.Frame(0.016f);
    EXPECT_TRUE(handle.expired()) << "the cut object is gone after the frame";
}

TEST_F(SliceableTest, LastBeganHookSayingNoKeepsTheObjectWhole) {
    auto* block = MakeSliceable(SQUARE);
    auto* food = block->GetComponent<Food>();
    auto* sliceable = block->GetComponent<Sliceable>();
    bool resultRan = false;
    // A cut through the square has 2 crossing points, and 2 > 5 is false, so this hook, being the
    // last, vetoes the cut.
    sliceable->AddSliceBeganHook(*food, [](SliceRecord& r) { return r.crossingPoints.size() > 5; });
    sliceable->AddSliceResultHook(*food, [&](SliceRecord&) { resultRan = true; });
    EXPECT_TRUE(Slicer::CutAllAlongSegment({0, -3}, {0, 3}).empty());
    EXPECT_FALSE(resultRan);
    engine.Frame(0.016f);
    EXPECT_FALSE(block->IsDestroyed());
    EXPECT_EQ(engine.FindGameObjectsWithTag("Ingredient").size(), 1u);
}

TEST_F(SliceableTest, LimitsStopCutsAndPiecesAreNotRecutInTheSameCall) {
    auto* block = MakeSliceable(SQUARE);
    // The block's count is 0, below the maximum of 1, so one cut is allowed; its pieces then hold
    // count 1 and have reached the limit.
    block->GetComponent<Sliceable>()->SetSliceLimit(true, 1);
    // A segment crossing the square twice over would cut the new pieces if they were candidates.
    auto first = Slicer::CutAllAlongSegment({0, -3}, {0, 3});
    ASSERT_EQ(first.size(), 1u);
    // Without this frame the cut block would still carry the tag and the search could find three
    // objects.
    engine.Frame(0.016f);
    auto pieces = engine.FindGameObjectsWithTag("Ingredient");
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(Slicer::CutAllAlongSegment({-3, 0.5f}, {3, 0.5f}).empty()) << "count 1 reached maximum 1";
    // Only one half gets a new limit. The segment at y = 0.5 crosses both, so a single record
    // shows that the other half is still held back.
    pieces[0]->GetComponent<Sliceable>()->SetSliceLimit(true, 1);
    EXPECT_EQ(Slicer::CutAllAlongSegment({-3, 0.5f}, {3, 0.5f}).size(), 1u) << "a new limit starts at 0";
}

TEST_F(SliceableTest, ACutThatWouldLeaveASliverLeavesTheObjectWhole) {
    auto* block = MakeSliceable(SQUARE);
    auto* sliceable = block->GetComponent<Sliceable>();
    // The strip above y = 0.95 is 0.05 thick and falls under this width; the one above y = 0.85 is
    // 0.15 thick and passes.
    sliceable->minPieceWidth = 0.1f;
    bool hooksRan = false;
    auto* food = block->GetComponent<Food>();
    // The assignment is also the return value, so the hook notes that it ran and agrees to the
    // cut.
    sliceable->AddSliceBeganHook(*food, [&](SliceRecord&) { return hooksRan = true; });
    // A level cut 0.05 below the top edge, and a slanted one that clips a thin corner.
    EXPECT_TRUE(Slicer::CutAllAlongSegment({-3, 0.95f}, {3, 0.95f}).empty());
    EXPECT_TRUE(Slicer::CutAllAlongSegment({0.9f, 1.5f}, {1.5f, 0.9f}).empty());
    EXPECT_FALSE(hooksRan) << "no slice record: nothing to ask the hooks about";
    engine.Frame(0.016f);
    EXPECT_FALSE(block->IsDestroyed());

    auto records = Slicer::CutAllAlongSegment({-3, 0.85f}, {3, 0.85f});
    ASSERT_EQ(records.size(), 1u) << "a piece 0.15 thick is made";
    for (GameObject* piece : records[0].pieces)
        EXPECT_EQ(piece->GetComponent<Sliceable>()->minPieceWidth, 0.1f) << "pieces keep the rule";
}

TEST_F(SliceableTest, ConcaveOutlineCutAcrossBothArmsGivesThreePieces) {
    MakeSliceable(U_SHAPE);
    // At y = 3 the segment meets the arm sides at x = -3, -1, 1 and 3. That is 4 crossings, which
    // free two arm tips and leave the base with its stumps as the third piece.
    auto records = Slicer::CutAllAlongSegment({-5, 3}, {5, 3});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].pieces.size(), 3u);
    EXPECT_EQ(records[0].crossingPoints.size(), 4u);
}

TEST_F(SliceableTest, CutsThatCannotBeMadeChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MakeSliceable(SQUARE);
    struct Case {
        const char* name;
        Vec2 a, b;
    };
    // Each segment fails to pass right through the square. The vertex case runs along y = x + 2
    // and meets it only at the corner (-1, 1); the one that ends inside crosses just the bottom
    // edge.
    for (auto c : {Case{"zero length", {0, 0}, {0, 0}}, Case{"touches a vertex", {-2, 0}, {0, 2}},
                   Case{"ends inside", {0, -3}, {0, 0}}, Case{"misses", {5, -3}, {5, 3}},
                   Case{"NaN", {nan, 0}, {0, 3}}, Case{"infinite", {0, -inf}, {0, 3}}}) {
        EXPECT_TRUE(Slicer::CutAllAlongSegment(c.a, c.b).empty()) << c.name;
    }
    engine.Frame(0.016f);
    EXPECT_EQ(engine.FindGameObjectsWithTag("Ingredient").size(), 1u);
}

TEST_F(SliceableTest, DegenerateOutlinesAreRefusedAndNeverCut) {
    auto* o = CreateGameObject("Bad");
    auto* sliceable = o->AddComponent<Sliceable>();
    // Emptied first, so that the count of 3 below covers only these refusals.
    Log::Clear();
    EXPECT_FALSE(sliceable->SetOutline({{0, 0}, {1, 1}}));
    // Three points on one line enclose no area.
    EXPECT_FALSE(sliceable->SetOutline({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_FALSE(sliceable->SetOutline({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));  // a bow tie
    EXPECT_EQ(Log::Count(LogLevel::Error, "refused"), 3u);
    // x = 1 runs through the middle of the refused shapes, so an empty result shows that none of
    // them was kept for cutting.
    EXPECT_TRUE(Slicer::CutAllAlongSegment({1, -3}, {1, 3}).empty());
}

TEST_F(SliceableTest, RemovingAndFindingSliceables) {
    auto* parent = CreateGameObject("Container");
    auto* block = MakeSliceable(SQUARE);
    block->transform().SetParent(&parent->transform());
    EXPECT_TRUE(Slicer::AnySliceableLeftBelow(*parent));
    // Takes effect at once: the checks that follow run without a frame in between.
    Slicer::RemoveSliceable(*block);
    EXPECT_FALSE(Slicer::AnySliceableLeftBelow(*parent));
    EXPECT_TRUE(Slicer::CutAllAlongSegment({0, -3}, {0, 3}).empty());
}

TEST_F(SliceableTest, HooksKeepTheirBehaviourAliveAfterItsObjectIsGone) {
    auto* block = MakeSliceable(SQUARE);
    auto* food = block->GetComponent<Food>();
    food->calories = 50;
    // Watches the component without keeping it alive, so only the hook's own hold can stop it from
    // expiring.
    std::weak_ptr<Component> watch = food->weak_from_this();
    auto records = Slicer::CutAllAlongSegment({0, -3}, {0, 3});
    ASSERT_EQ(records.size(), 1u);
    auto* piece = records[0].pieces[0];
    int seen = 0;
    // The lambda captures just a raw pointer. Passing *food as the hook's owner is what keeps that
    // pointer valid after the block is gone.
    piece->GetComponent<Sliceable>()->AddSliceResultHook(*food, [&, food](SliceRecord&) { seen = food->calories; });
    engine.Frame(0.016f);  // the cut object is gone
    EXPECT_FALSE(watch.expired());
    // With the limit switched off, the maximum of 0 does not stop the next cut.
    piece->GetComponent<Sliceable>()->SetSliceLimit(false, 0);
    Vec3 c = piece->transform().Position();
    (void)c;
    // y = 0.2 crosses both halves, so the hooked piece is cut whichever side it lies on.
    auto again = Slicer::CutAllAlongSegment({-3, 0.2f}, {3, 0.2f});
    EXPECT_EQ(seen, 50);
    EXPECT_FALSE(again.empty());
}

TEST_F(SliceableTest, AnObjectCutEarlierInTheFrameIsNotCutAgain) {
    MakeSliceable(SQUARE);
    // No frame runs before the second cut, so the block is still in the scene, though already cut.
    ASSERT_EQ(Slicer::CutAllAlongSegment({0, -3}, {0, 3}).size(), 1u);
    auto second = Slicer::CutAllAlongSegment({-3, 0.5f}, {3, 0.5f});
    // Only the two new pieces are cut, not the object that already left.
    EXPECT_EQ(second.size(), 2u);
    engine.Frame(0.016f);
    // Two halves, each cut in two, make 4 once the frame has removed the block and the halves.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Ingredient").size(), 4u);
}

namespace {
// Falling blocks cut by scripted swipes while they tumble: the hash after 600 steps.
uint64_t CutWorldHash() {
    // Each call has its own Engine, so a second run in the same process starts from an empty
    // world.
    Engine engine;
    auto* floor = CreateGameObject("Floor");
    floor->transform().SetLocalPosition({0, -4, 0});
    floor->AddComponent<BoxCollider2D>()->size = {20, 1};
    // Positions and angles differ from block to block, so the blocks fall and land differently.
    for (int i = 0; i < 6; ++i) {
        auto* o = CreateGameObject("Block");
        o->transform().SetLocalPosition({-3.0f + i * 1.2f, 1.0f + 0.3f * i, 0});
        o->transform().SetLocalEulerZ(10.0f * i);
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<PolygonCollider2D>()->SetPath(U_SHAPE);
        // Shrinks the 6 x 4 outline to 1.2 x 0.8 world units, for collider and slice outline
        // alike.
        o->transform().SetLocalScale({0.2f, 0.2f, 1});
        o->AddComponent<Sliceable>()->SetOutline(U_SHAPE);
    }
    for (int frame = 0; frame < 600; ++frame) {
        // Swipes at frames 50, 150 and so on to 550, six in all. The ends move each time: from y =
        // -1.8 and 1.35 at frame 50 to 0.2 and -0.15 at frame 550.
        if (frame % 100 == 50) Slicer::CutAllAlongSegment({-6, -2.0f + frame * 0.004f}, {6, 1.5f - frame * 0.003f});
        engine.Frame(0.02f);
    }
    return engine.ActiveScene().TransformHash();
}
constexpr const char* CUT_HASH_FILE = "CHEESEPOT_CUT_HASH_FILE";
}  // namespace

// A plain TEST, so no fixture Engine exists beside those that CutWorldHash makes.
TEST(SliceDeterminism, SameCutsGiveTheSameWorldInOneProcessAndInTwo) {
    // The other process runs this same test. It must write its hash and leave here, or it would go
    // on to start a further process.
    if (auto out = test_support::ChildResultFile(CUT_HASH_FILE)) {
        std::ofstream(*out) << CutWorldHash();
        return;
    }
    uint64_t first = CutWorldHash();
    EXPECT_EQ(first, CutWorldHash());
    auto other = test_support::RunInOtherProcess("SliceDeterminism.*", CUT_HASH_FILE);
    ASSERT_TRUE(other.has_value());
    // Compared as text, because the child writes the number in decimal with nothing after it.
    EXPECT_EQ(std::to_string(first), *other);
}
