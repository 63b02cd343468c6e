/*
 * Cuts a block of cheese and follows what comes of it: one piece melts, the others are held in
 * place to be cut again, and a hot cutter comes down to the cut and sets off the drops. A test
 * builds a container, runs at least one frame so that the cheese hooks itself to its block, then
 * cuts with Slicer. Choosing the pieces and creating the cutter happen within that call; the
 * descent, the pouring, the shrinking and the cutter's way back need simulated time. Most tests
 * therefore look at the pieces right after the cut or at chosen moments around one, two and three
 * seconds.
 */
#include <cmath>
#include <vector>

#include "MeltTestKit.h"
#include "engine/render/Camera.h"
#include "objects/CheeseScaleAnimation.h"
#include "play/GameManager.h"

namespace melt_test {
namespace {

using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::SliceRecord;
using engine::Slicer;

// Keeps the records of the cuts of one object (its result hook runs after the cheese's).
class RecordKeeper : public engine::BehaviourOf<RecordKeeper> {
public:
    // Copies of the records, but the pieces in them are plain pointers, so they are to be read
    // before later frames destroy a melted piece.
    std::vector<SliceRecord> records;
    // Call this after the container's first frame: the block must already have its Sliceable, and
    // the cheese's hook must come first, so that the record shows pieces already sorted into
    // melting and held.
    void Watch(GameObject& sliced) {
        Slicer::GetSliceable(sliced)->AddSliceResultHook(*this, [this](SliceRecord& r) { records.push_back(r); });
    }
};

class CheeseTest : public MeltTest {
protected:
    RecordKeeper* Keeper() { return engine::CreateGameObject("Keeper")->AddComponent<RecordKeeper>(); }
    // The centre of the piece's world bounds (from its drawn shape, which every piece keeps).
    static Vec2 Centre(GameObject& piece) {
        engine::Polygon world;
        for (Vec2 p : piece.GetComponent<engine::MeshRenderer>()->Polygon())
            world.push_back(piece.transform().TransformPoint({p.x, p.y, 0}).xy());
        return engine::BoundingBox(world).Center();
    }
    // A melting piece can be neither cut nor touched, and its static body keeps it from falling
    // while the cutter is on its way.
    static bool Melting(GameObject& piece) {
        return !Slicer::GetSliceable(piece) && !piece.GetComponent<engine::Collider2D>() &&
               piece.GetComponent<Rigidbody2D>()->bodyType == RigidbodyType2D::Static;
    }
    // A held piece carries the cheese's two hooks exactly once, so the next cut is handled once. A
    // keeper's hook on the old block is not passed on, or the count would be 2.
    static bool Held(GameObject& piece) {
        auto* sliceable = Slicer::GetSliceable(piece);
        return sliceable && sliceable->BeganHookCount() == 1 && sliceable->ResultHookCount() == 1 &&
               !sliceable->Limit().enabled && piece.GetComponent<Rigidbody2D>()->bodyType == RigidbodyType2D::Kinematic;
    }
    // Drops may exist before they are let out, so only the active ones count as released.
    static int ReleasedDrops() {
        int n = 0;
        for (auto* drop : Named("Drop")) n += drop->GetComponent<MetaballParticleClass>()->Active();
        return n;
    }
};

TEST_F(CheeseTest, HorizontalCutMeltsTheUpperPieceAndHoldsTheLowerOne) {
    CheeseController* cheese = Container(Box(1, 0.4f), Block::Falling);
    Frames(3);  // set-up, and the block starts to fall
    Slicer::CutAllAlongSegment({-2, 0.1f}, {2, 0.1f});
    Frames(1);

    auto pieces = Pieces(*cheese);
    ASSERT_EQ(pieces.size(), 2u);
    // The order of the pieces is not relied on; the higher centre tells the upper one.
    GameObject* upper = Centre(*pieces[0]).y > Centre(*pieces[1]).y ? pieces[0] : pieces[1];
    GameObject* lower = upper == pieces[0] ? pieces[1] : pieces[0];
    EXPECT_TRUE(Melting(*upper));
    auto alpha = [&] { return upper->GetComponent<engine::MeshRenderer>()->MaterialColor().a; };
    // The tolerance leaves room for the fading of the one frame since the cut.
    EXPECT_NEAR(alpha(), CheeseController::MELTING_COLOR.a, 0.05f);
    EXPECT_EQ(upper->transform().SiblingIndex(), 0u);
    EXPECT_TRUE(Held(*lower));

    // The lower piece stays where the cut left it, though the block was falling; the upper one,
    // with no collider, fades while the cutter comes down and is gone as its drops pour.
    const Vec3 heldAt = lower->transform().Position();
    // A weak handle, so that the loop can notice when the piece is gone.
    auto melted = upper->Handle();
    float last = alpha();
    bool fading = true, dropsBeforeFaint = false;
    // At 1/64 s a frame the limit is about 9.4 s, so a piece that never goes ends the loop and
    // fails below instead of hanging the test.
    for (int frame = 0; frame < 600 && !melted.expired(); ++frame) {
        Frames(1);
        if (melted.expired()) break;
        // Equal alpha is allowed, since the piece may wait at one level; only a rise counts as a
        // failure, apart from float noise.
        fading = fading && alpha() <= last + 1e-6f;
        dropsBeforeFaint = dropsBeforeFaint || (ReleasedDrops() > 0 && alpha() > CheeseController::WAITING_ALPHA + 0.01f);
        last = alpha();
    }
    EXPECT_TRUE(fading) << "never more opaque again";
    EXPECT_FALSE(dropsBeforeFaint) << "faint by the time its drops come out";
    EXPECT_LT(last, 0.1f) << "about gone when it goes";
    RunFor(2);
    EXPECT_EQ(lower->transform().Position(), heldAt);
    EXPECT_TRUE(melted.expired());

    // ... and is cut again, melting its own upper part.
    Slicer::CutAllAlongSegment({-2, -0.05f}, {2, -0.05f});
    // The held piece reaches from about -0.2 to 0.1, so this line goes through its middle. Finding
    // just two pieces afterwards also shows that the first melted one has left the container.
    Frames(1);
    pieces = Pieces(*cheese);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(Melting(*pieces[0]) + Melting(*pieces[1]), 1);
    EXPECT_EQ(Held(*pieces[0]) + Held(*pieces[1]), 1);
}

TEST_F(CheeseTest, OnlyTheFirstPieceAboveTheLineMelts) {
    // A U: a cut across both arms leaves two pieces above the line.
    CheeseController* cheese = Container({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 0},
                                          {-0.5f, 0}, {-0.5f, 0.5f}, {-1, 0.5f}});
    Frames(1);
    RecordKeeper* keeper = Keeper();
    keeper->Watch(*CheeseBlock(*cheese));
    // The line crosses both arms, x -1 to -0.5 and 0.5 to 1, and leaves two tips of 0.5 by 0.25
    // above it and the rest of the U below. The second tip lies above the line too, yet it must be
    // held.
    Slicer::CutAllAlongSegment({-2, 0.25f}, {2, 0.25f});

    ASSERT_EQ(keeper->records.size(), 1u);
    const auto& pieces = keeper->records[0].pieces;
    ASSERT_EQ(pieces.size(), 3u);
    int firstAbove = -1, melting = 0, held = 0;
    // "First" means first in the record's order, not leftmost or largest.
    for (int i = 0; i < 3; ++i) {
        const bool above = Centre(*pieces[i]).y > 0.25f;
        if (above && firstAbove < 0) firstAbove = i;
        melting += Melting(*pieces[i]);
        held += Held(*pieces[i]);
    }
    ASSERT_GE(firstAbove, 0);
    EXPECT_TRUE(Melting(*pieces[firstAbove]));
    EXPECT_EQ(melting, 1);
    EXPECT_EQ(held, 2);
}

TEST_F(CheeseTest, DropCountRoundsTheAreaHalfToEven) {
    struct Case {
        double area;
        float dropArea;
        int drops;
    };
    // The two exact halves belong together: rounding up would turn 2.5 into 3 and rounding down
    // would turn 3.5 into 3, so only rounding to even gives 2 and 4.
    const Case cases[] = {
        {0.1, 0.02f, 5},
        {0.05, 0.02f, 3},  // 0.02f widened is a little below 0.02: 2.5000000559
        {0.07, 0.02f, 4},
        {0.001, 0.02f, 0},
        {1.25, 0.5f, 2},  // exactly 2.5: to the even neighbour
        {1.75, 0.5f, 4},  // exactly 3.5
        {0.0, 0.02f, 0},
        {1.0, 0.0f, 0},  // no drop area: no drops rather than a division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheeseController::DropCount(c.area, c.dropArea), c.drops) << c.area << " / " << c.dropArea;
}

TEST_F(CheeseTest, CutterComesDownAtTheLeftEndTurnedAlongTheCut) {
    CheeseController* cheese = Container(Box(1, 0.4f));
    Frames(1);
    RecordKeeper* keeper = Keeper();
    keeper->Watch(*CheeseBlock(*cheese));
    // From right to left: the first crossing point is the right end.
    Slicer::CutAllAlongSegment({2, 0.15f}, {-2, -0.05f});

    ASSERT_EQ(keeper->records.size(), 1u);
    const Vec2 first = keeper->records[0].crossingPoints.front();
    const Vec2 last = keeper->records[0].crossingPoints.back();
    ASSERT_GT(first.x, last.x);
    auto cutters = Named("CheeseCutter");
    ASSERT_EQ(cutters.size(), 1u);
    GameObject* cutter = cutters[0];
    EXPECT_EQ(cutter->transform().Position(), Vec3(last.x, ABOVE_VIEW_Y, 0));
    // Taken from the left end to the right one, the angle is atan2(0.05, 1), about 2.9 degrees.
    // The other way round it would be about -177 and the cutter would lie upside down.
    EXPECT_FLOAT_EQ(cutter->transform().EulerZ(),
                    std::atan2(first.y - last.y, first.x - last.x) * engine::RAD2DEG);
    EXPECT_EQ(cutter->GetComponent<CheeseCutterController>()->targetPosition, Vec3(last.x, last.y, 0));
}

TEST_F(CheeseTest, VerticalCutMeltsTheSmallestPieceWithTheCutterAtTheLastPoint) {
    CheeseController* cheese = Container(Box(1, 0.4f));
    Frames(1);
    RecordKeeper* keeper = Keeper();
    keeper->Watch(*CheeseBlock(*cheese));
    // Leaves 0.2 by 0.4 on the right and 0.8 by 0.4 on the left. With no upper piece to choose,
    // size decides, and the right one melts.
    Slicer::CutAllAlongSegment({0.3f, 1}, {0.3f, -1});

    ASSERT_EQ(keeper->records.size(), 1u);
    const auto& record = keeper->records[0];
    for (auto* piece : record.pieces) {
        const bool narrow = Centre(*piece).x > 0.3f;
        EXPECT_EQ(Melting(*piece), narrow);
        EXPECT_EQ(Held(*piece), !narrow);
    }
    // Equal x: the left end is the last crossing point.
    const Vec2 last = record.crossingPoints.back();
    auto cutters = Named("CheeseCutter");
    ASSERT_EQ(cutters.size(), 1u);
    EXPECT_EQ(cutters[0]->GetComponent<CheeseCutterController>()->targetPosition, Vec3(last.x, last.y, 0));
    // The swipe runs downwards, so the last crossing point is the bottom one and the direction
    // from it to the first is straight up.
    EXPECT_FLOAT_EQ(cutters[0]->transform().EulerZ(), 90);
}

TEST_F(CheeseTest, CutterStartsAboveTheMainCameraView) {
    GameObject* view = engine::CreateGameObject("Main Camera");
    // The cutter finds the view by this tag. In the tests without a camera its starting height is
    // ABOVE_VIEW_Y itself.
    view->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    view->transform().SetLocalPosition({0, 2, -10});
    view->AddComponent<engine::Camera>();
    Container(Box(1, 0.4f));
    Frames(1);
    Slicer::CutAllAlongSegment({-2, 0.1f}, {2, 0.1f});
    auto cutters = Named("CheeseCutter");
    ASSERT_EQ(cutters.size(), 1u);
    EXPECT_FLOAT_EQ(cutters[0]->transform().Position().y, 2 + ABOVE_VIEW_Y);
}

TEST_F(CheeseTest, CutterBurnsAtTheCutThenLeavesAndDropsFollowItsWayDown) {
    // Comes before the cut, since Plays counts on the sounds being there when the cutter arrives.
    Sounds();
    Container(Box(1, 0.4f));
    Frames(1);
    Slicer::CutAllAlongSegment({-2, 0.1f}, {2, 0.1f});
    GameObject* cutter = Named("CheeseCutter").at(0);
    auto* controller = cutter->GetComponent<CheeseCutterController>();
    // The plain pointer cannot tell when the cutter is destroyed at the end; the handle can.
    auto handle = cutter->Handle();
    const Vec3 target = controller->targetPosition;
    EXPECT_NEAR(target.x, -0.5f, 1e-5f);
    EXPECT_NEAR(target.y, 0.1f, 1e-5f);

    // The descent takes about one second whatever the distance, so at 0.9 s the cutter is still
    // above its goal and nothing has been set off.
    RunFor(0.9);
    EXPECT_LT(cutter->transform().Position().y, ABOVE_VIEW_Y);
    EXPECT_GT(cutter->transform().Position().y, target.y);
    EXPECT_FALSE(controller->ReleasedFireBlade());
    EXPECT_TRUE(Named("Spawner").empty());
    EXPECT_EQ(Plays("burner"), 0);

    // Arrival places the cutter exactly on its goal and starts blade, sound and spawner together.
    // The blade burns at the cut's left end, but the drops come from its middle, x 0.
    RunFor(0.15);  // 1.05 s
    EXPECT_EQ(cutter->transform().Position(), target);
    EXPECT_TRUE(controller->ReleasedFireBlade());
    ASSERT_NE(controller->FireBlade(), nullptr);
    EXPECT_EQ(controller->FireBlade()->transform().Position(), target);
    EXPECT_EQ(Plays("burner"), 1);
    auto spawners = Named("Spawner");
    ASSERT_EQ(spawners.size(), 1u);
    EXPECT_NEAR(spawners[0]->transform().Position().x, 0, 1e-5f);
    EXPECT_NEAR(spawners[0]->transform().Position().y, 0.1f, 1e-5f);

    RunFor(1.0);  // 2.05 s: the blade is gone and the cutter rises at the same speed
    EXPECT_EQ(controller->FireBlade(), nullptr);
    EXPECT_TRUE(Named("FireBlade").empty());
    // The same field now holds the way out: straight up from the cut to where the cutter came
    // from.
    EXPECT_EQ(controller->targetPosition, Vec3(target.x, ABOVE_VIEW_Y, 0));
    EXPECT_GT(cutter->transform().Position().y, target.y);
    RunFor(0.9);  // 2.95 s
    ASSERT_FALSE(handle.expired());
    EXPECT_GT(cutter->transform().Position().y, 5);
    RunFor(0.2);  // 3.15 s
    // A destroyed object may still be held for a moment, so either sign of its end is accepted.
    EXPECT_TRUE(handle.expired() || handle.lock()->IsDestroyed());
    EXPECT_EQ(Plays("burner"), 1);
}

TEST_F(CheeseTest, MeltedPiecePoursOneDropPerAreaAndShrinksAroundTheCut) {
    struct Case {
        float cutY;  // the block spans -0.2 .. 0.2 above the container
        int drops;
        float shrinkSeconds;
    };
    // 0.1 square units: 5 drops, T = 0.25, shrink T - 0.2. 0.08: 4 drops, T = 0.2, shrink 0.5.
    for (const Case c : {Case{0.1f, 5, 0.05f}, Case{0.12f, 4, 0.5f}}) {
        SCOPED_TRACE(c.drops);
        // Away from the origin, so that a mix-up of world and container space shows: in the
        // container the anchor is (0, cutY), in the world (1, 2 + cutY).
        const Vec3 at{1, 2, 0};
        CheeseController* cheese = Container(Box(1, 0.4f), Block::Held, at);
        Frames(1);
        Slicer::CutAllAlongSegment({-2, at.y + c.cutY}, {4, at.y + c.cutY});
        Frames(1);
        GameObject* piece = nullptr;
        for (auto* p : Pieces(*cheese))
            if (Melting(*p)) piece = p;
        ASSERT_NE(piece, nullptr);
        auto handle = piece->Handle();

        // Just past the cutter's arrival, since the spawner and the scale animation do not exist
        // before it.
        RunFor(1.03);
        auto* spawner = Named("Spawner").at(0)->GetComponent<Liquon_Spawner>();
        EXPECT_EQ(spawner->WaterDropsObjectsLimit, c.drops);
        auto* animation = piece->GetComponent<CheeseScaleAnimation>();
        ASSERT_NE(animation, nullptr);
        EXPECT_FLOAT_EQ(animation->scaleUpDuration, 0.2f);
        EXPECT_FLOAT_EQ(animation->scaleDownDuration, c.shrinkSeconds);
        // The middle of the cut, in the container's space.
        EXPECT_NEAR(animation->scaleAnchorPoint.x, 0, 1e-5f);
        EXPECT_NEAR(animation->scaleAnchorPoint.y, c.cutY, 1e-5f);

        RunFor(0.6);
        EXPECT_TRUE(handle.expired() || handle.lock()->IsDestroyed());
        EXPECT_TRUE(Named("Spawner").empty());
        // Every drop came out (frames of 1/64 s stretch each 0.05 s wait), and they stay.
        EXPECT_EQ(Named("Drop").size(), static_cast<size_t>(c.drops));
        EXPECT_EQ(ReleasedDrops(), c.drops);
        // The drops outlive their spawner, and Named would find them again in the next case and
        // add them to its count.
        for (auto* root : Named(Liquon_Spawner::DROPS_ROOT_NAME)) engine::DestroyImmediate(root);
        engine::DestroyImmediate(cheese->gameObject());
    }
}

TEST_F(CheeseTest, SliverGivesNoDropsAndGoesRightAfterTheCutterArrives) {
    CheeseController* cheese = Container(Box(1, 0.4f));
    Frames(1);
    // 0.001 square units at 0.02 a drop is a twentieth of a drop, which rounds to none.
    Slicer::CutAllAlongSegment({-2, 0.199f}, {2, 0.199f});  // 0.001 square units
    Frames(1);
    std::weak_ptr<GameObject> sliver;
    for (auto* p : Pieces(*cheese))
        if (Melting(*p)) sliver = p->Handle();
    ASSERT_FALSE(sliver.expired());
    RunFor(0.95);
    // Locking gives a real reference for the checks. It is let go before the next run, because it
    // would keep the sliver's memory alive and expired() could not become true.
    auto stillThere = sliver.lock();
    ASSERT_NE(stillThere, nullptr) << "the sliver is gone before its time";
    EXPECT_FALSE(stillThere->IsDestroyed());
    stillThere.reset();
    RunFor(0.1);
    EXPECT_TRUE(sliver.expired() || sliver.lock()->IsDestroyed());
    EXPECT_EQ(ReleasedDrops(), 0);
}

TEST_F(CheeseTest, EveryAcceptedCutCountsOneSliceAndPlaysTheCut) {
    Sounds();
    // Has to exist before the first cut to count it.
    auto* gameManager = engine::CreateGameObject("GameManager")->AddComponent<GameManager>();
    CheeseController* cheese = Container(Box(1, 0.4f));
    Frames(1);
    ASSERT_EQ(gameManager->m_UserSliceCount, 0);

    Slicer::CutAllAlongSegment({-2, 0.1f}, {2, 0.1f});
    EXPECT_EQ(gameManager->m_UserSliceCount, 1);
    EXPECT_EQ(Plays("cut"), 1);
    Frames(1);
    // This cut meets the held piece, so it counts only if the hooks were put on that piece. The
    // melting one above is no longer sliceable and adds nothing.
    Slicer::CutAllAlongSegment({-2, -0.1f}, {2, -0.1f});
    EXPECT_EQ(gameManager->m_UserSliceCount, 2);
    EXPECT_EQ(Plays("cut"), 2);

    // A record that does not go through is refused, silently.
    SliceRecord grazing;
    // One crossing point means the line touched the outline without passing through; two are
    // enough to be accepted.
    grazing.crossingPoints = {{0.5f, 0}};
    EXPECT_FALSE(cheese->SliceCheeseEventBegan(grazing));
    EXPECT_EQ(Plays("cut"), 2);
    SliceRecord through;
    through.crossingPoints = {{-0.5f, 0}, {0.5f, 0}};
    EXPECT_TRUE(cheese->SliceCheeseEventBegan(through));
    EXPECT_EQ(Plays("cut"), 3);
}

// Without a body a piece can be neither frozen nor held, so the cut is still counted but the
// pieces stay as the slicer made them.
TEST_F(CheeseTest, PiecesWithoutBodiesMeltNothing) {
    auto* gameManager = engine::CreateGameObject("GameManager")->AddComponent<GameManager>();
    CheeseController* cheese = Container(Box(1, 0.4f), Block::NoBody);
    Frames(1);
    Slicer::CutAllAlongSegment({-2, 0.1f}, {2, 0.1f});
    Frames(1);
    EXPECT_EQ(gameManager->m_UserSliceCount, 1);
    auto pieces = Pieces(*cheese);
    ASSERT_EQ(pieces.size(), 2u);
    for (auto* piece : pieces) {
        ASSERT_NE(Slicer::GetSliceable(*piece), nullptr);
        // No hooks are put on these pieces, so a further cut of them would not reach the cheese.
        EXPECT_EQ(Slicer::GetSliceable(*piece)->BeganHookCount(), 0u);
        EXPECT_NE(piece->GetComponent<engine::Collider2D>(), nullptr);
    }
    EXPECT_TRUE(Named("CheeseCutter").empty());
}

TEST_F(CheeseTest, OutOfCheeseOnceNothingBelowCanBeCut) {
    CheeseController* cheese = Container(Box(1, 0.4f));
    Frames(1);
    EXPECT_FALSE(cheese->OutOfCheese());
    Slicer::CutAllAlongSegment({-2, 0.1f}, {2, 0.1f});
    Frames(1);
    EXPECT_FALSE(cheese->OutOfCheese());  // the held piece
    // The melting piece has no Sliceable to remove. It is still in the container when the answer
    // turns true, so melting cheese does not count as cheese left.
    for (auto* piece : Pieces(*cheese)) Slicer::RemoveSliceable(*piece);
    EXPECT_TRUE(cheese->OutOfCheese());
}

TEST_F(CheeseTest, ScaleAnimationSwellsThenShrinksAroundItsAnchor) {
    GameObject* parent = engine::CreateGameObject("Parent");
    parent->transform().SetLocalPosition({3, 3, 0});
    GameObject* piece = engine::CreateGameObject("Piece", &parent->transform());
    piece->transform().SetLocalPosition({1, 0.5f, 0});
    auto* animation = piece->AddComponent<CheeseScaleAnimation>();
    // In the parent's space, like the piece's local position. The piece starts one unit to the
    // right of it at the same height, so its x should equal its scale while its y never changes.
    animation->scaleAnchorPoint = {0, 0.5f, 0};
    animation->scaleUpDuration = 0.2f;
    animation->scaleDownDuration = 0.5f;
    EXPECT_EQ(animation->Phase(), AnimationState::PREPARING);

    Frames(1);
    ASSERT_EQ(animation->Phase(), AnimationState::SCALE_UP);
    EXPECT_NEAR(animation->ScaleSpeed().x, 1, 1e-5f);  // 0.2 in 0.2 s
    float largest = 0;
    double completeAt = -1;
    // 63 frames are just under a second, enough for 0.2 s of swelling and 0.5 s of shrinking.
    for (int frame = 1; frame < 64 && completeAt < 0; ++frame) {
        Frames(1);
        const Vec3 scale = piece->transform().LocalScale();
        const Vec3 position = piece->transform().LocalPosition();
        largest = std::max(largest, scale.x);
        // At the end the scale is zero, so the ratio in the other branch could no longer be worked
        // out.
        if (animation->Phase() == AnimationState::COMPLETE) {
            completeAt = frame * DT;
            EXPECT_EQ(scale, Vec3(0, 0, 0));
        } else {
            // The anchor keeps its place on the piece: one unit right of it per unit of scale.
            EXPECT_NEAR((position.x - 0) / scale.x, 1, 0.02f) << "frame " << frame;
            EXPECT_FLOAT_EQ(position.y, 0.5f);
        }
        // Stops a little short of 0.2 s, since the frame in which the phase changes is not fixed
        // exactly.
        if (frame * DT < 0.18f) {
            EXPECT_EQ(animation->Phase(), AnimationState::SCALE_UP);
        }
    }
    // At a speed of 1 a frame changes the scale by about 0.016, so the peak may miss 1.2 by a
    // frame or so.
    EXPECT_NEAR(largest, 1.2f, 0.03f);
    EXPECT_NEAR(completeAt, 0.7, 0.05);
}

}  // namespace
}  // namespace melt_test
