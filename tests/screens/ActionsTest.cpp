/*
 * Drives moves, scales and sequences on a real engine frame by frame and checks when they finish,
 * where they land and what they log. A test adds an action to an object, sets its target and
 * duration, calls FireAction and then runs frames, either a fixed number or until IsDone through
 * TimeUntilDone. A move works out its rate on the first frame after its creation, so target and
 * duration have to be set before that frame. SequenceTest extends the fixture with two moves on
 * one object and a sequence that fires them in turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "screens/MoveTo.h"
#include "screens/ScaleTo.h"
#include "screens/SequenceActions.h"

namespace cheesepot {
namespace {

using engine::Vec3;
using State = FiniteTimeAction::State;

constexpr float DT = 1.0f / 60.0f;

class ActionsTest : public ::testing::Test {
protected:
    // Only the echo is turned off: messages are still recorded, and the tests read them back
    // through Log::Contains and Log::Count.
    void SetUp() override { engine::Log::SetEcho(false); }

    engine::GameObject* Make(Vec3 position = {}) {
        auto* o = eng.ActiveScene().CreateGameObject("animated");
        o->transform().SetPosition(position);
        return o;
    }
    // The move comes back unfired and stays IDLE until FireAction.
    MoveTo* AddMove(engine::GameObject* o, Vec3 destination, float duration) {
        auto* move = o->AddComponent<MoveTo>();
        move->destination = destination;
        move->duration = duration;
        return move;
    }
    // Frames of DT until the action is done; the game time at which it was first seen done.
    double TimeUntilDone(const FiniteTimeAction& action, double limit = 10) {
        // Limit and result are both game time. An action that is already done gives 0, and one
        // that never finishes gives about the limit, far from the times expected here.
        const double start = eng.Time().time;
        while (!action.IsDone() && eng.Time().time - start < limit) eng.Frame(DT);
        return eng.Time().time - start;
    }

    engine::Engine eng;
};

// Moves and scales whose time follows from the largest-component rate rule.
struct TimingCase {
    const char* name;
    bool scale;
    Vec3 from, to;
    float duration;
    // Path length divided by its largest component, times the duration. For (100, 100, 0) in 1 s
    // the rate is 100 units per second over a path of 141.4 units, so 1.414 s.
    double expectedSeconds;
};

TEST_F(ActionsTest, TakesTheTimeOfItsLargestComponentAndLandsExactly) {
    const TimingCase cases[] = {
        {"move along x", false, {0, 0, 0}, {100, 0, 0}, 0.5f, 0.5},
        {"move along a plane diagonal", false, {0, 0, 0}, {100, 100, 0}, 1.0f, std::sqrt(2.0)},
        {"move against y", false, {3, 50, 0}, {3, -50, 0}, 2.0f, 2.0},
        {"move along a space diagonal", false, {0, 0, 0}, {10, 10, 10}, 1.0f, std::sqrt(3.0)},
        {"uniform scale", true, {1, 1, 1}, {2, 2, 2}, 1.0f, std::sqrt(3.0)},
        {"scale of x and y", true, {1, 1, 1}, {3, 3, 1}, 1.0f, std::sqrt(2.0)},
        {"shrink on x", true, {2, 1, 1}, {0, 1, 1}, 0.5f, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case, because a finished move stays enabled and should not share its
        // object with the next case.
        auto* o = Make();
        FiniteTimeAction* action;
        if (c.scale) {
            o->transform().SetLocalScale(c.from);
            auto* scale = o->AddComponent<ScaleTo>();
            scale->scaleTarget = c.to;
            scale->duration = c.duration;
            action = scale;
        } else {
            o->transform().SetPosition(c.from);
            action = AddMove(o, c.to, c.duration);
        }
        action->FireAction();
        const double seconds = TimeUntilDone(*action);
        // Completion is only noticed between frames, so the measured time can be off by one DT.
        EXPECT_NEAR(seconds, c.expectedSeconds, DT + 1e-4);
        const Vec3 reached = c.scale ? o->transform().LocalScale() : o->transform().Position();
        EXPECT_EQ(reached, c.to);  // lands exactly, not within a tolerance
        eng.RunFrames(3, DT);
        EXPECT_TRUE(action->IsDone()) << "stays done";
        EXPECT_EQ(action->Enabled(), !c.scale) << "a scale disables itself, a move stays enabled";
    }
}

// Without distance there is no direction to move in. The exact comparison of the position would
// also fail if a division by zero length had produced NaN.
TEST_F(ActionsTest, MoveToItsOwnPositionIsDoneOnItsFirstAnimatingTick) {
    auto* o = Make({4, 5, 6});
    auto* move = AddMove(o, {4, 5, 6}, 1.0f);
    move->FireAction();
    eng.Frame(DT);
    EXPECT_TRUE(move->IsDone());
    EXPECT_EQ(o->transform().Position(), Vec3(4, 5, 6));
}

TEST_F(ActionsTest, IdleActionDoesNothingAndStopActionDisables) {
    auto* o = Make();
    auto* move = AddMove(o, {10, 0, 0}, 1.0f);
    eng.RunFrames(5, DT);
    EXPECT_EQ(move->m_State, State::IDLE);
    EXPECT_EQ(o->transform().Position(), Vec3());

    move->FireAction();
    eng.Frame(DT);
    // After one frame of 60 the object is near x = 0.17. A stopped action counts as done although
    // it never reached its destination, so IsDone alone does not prove arrival.
    move->StopAction();
    const Vec3 stoppedAt = o->transform().Position();
    eng.RunFrames(5, DT);
    EXPECT_TRUE(move->IsDone());
    EXPECT_FALSE(move->Enabled());
    EXPECT_EQ(o->transform().Position(), stoppedAt);
}

TEST_F(ActionsTest, RefiredMoveKeepsTheRateOfItsFirstStart) {
    auto* o = Make();
    auto* move = AddMove(o, {60, 0, 0}, 1.0f);  // 60 units per second from now on
    move->FireAction();
    TimeUntilDone(*move);
    move->destination = {60, 120, 0};
    move->duration = 0.1f;  // ignored: the rate was fixed at first start
    move->FireAction();
    // 120 units in y at the old 60 units per second take 2 s; a rate taken from the new duration
    // would need only 0.1 s.
    EXPECT_NEAR(TimeUntilDone(*move), 2.0, DT + 1e-4);
    EXPECT_EQ(o->transform().Position(), Vec3(60, 120, 0));
}

TEST_F(ActionsTest, RateComesFromThePositionOnTheFrameAfterCreation) {
    auto* o = Make();
    auto* move = AddMove(o, {100, 0, 0}, 1.0f);
    eng.Frame(DT);  // first start: speed (100, 0, 0)
    EXPECT_EQ(move->speed, Vec3(100, 0, 0));
    // Halves the distance while the move is idle. A rate worked out at FireAction would be 50
    // units per second and take 1 s instead of 0.5 s.
    o->transform().SetPosition({50, 0, 0});
    eng.RunFrames(4, DT);
    move->FireAction();
    // 50 units left at the first start's 100 units per second.
    EXPECT_NEAR(TimeUntilDone(*move), 0.5, DT + 1e-4);
}

TEST_F(ActionsTest, ActionCreatedDuringATickStartsOnTheNextFrame) {
    struct Spawner : engine::BehaviourOf<Spawner> {
        MoveTo* spawned = nullptr;
        void Update(float) override {
            // Without this guard every tick would add another move to the object.
            if (spawned) return;
            spawned = gameObject()->AddComponent<MoveTo>();
            spawned->destination = {10, 0, 0};
            spawned->duration = 1;
            spawned->FireAction();
        }
    };
    auto* o = Make();
    auto* spawner = o->AddComponent<Spawner>();
    eng.Frame(DT);  // Spawner starts and creates the move in its tick
    ASSERT_NE(spawner->spawned, nullptr);
    eng.Frame(DT);  // the move's start, then its first tick
    EXPECT_EQ(spawner->spawned->speed, Vec3(10, 0, 0));
    // One tick at 10 units per second gives about 0.167; a move that had already ticked in the
    // spawning frame would be at twice that.
    EXPECT_NEAR(o->transform().Position().x, 10 * DT, 1e-5);
}

TEST_F(ActionsTest, UiMoveChangesOnlyTheAnchoredXAndY) {
    auto* o = Make();
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition3D({10, 20, 7});
    auto* move = AddMove(o, {110, -80, 0}, 0.5f);
    move->FireAction();
    TimeUntilDone(*move);
    EXPECT_TRUE(move->IsUIMode());
    // The destination's z of 0 is not applied, so z keeps its 7. The world move below has no
    // RectTransform and takes all three components, z going from 3 to 9.
    EXPECT_EQ(rect->AnchoredPosition3D(), Vec3(110, -80, 7));

    auto* world = Make({1, 2, 3});
    auto* worldMove = AddMove(world, {4, 5, 9}, 0.5f);
    worldMove->FireAction();
    TimeUntilDone(*worldMove);
    EXPECT_FALSE(worldMove->IsUIMode());
    EXPECT_EQ(world->transform().Position(), Vec3(4, 5, 9));
}

// The target differs by 1 in y and by 0 in x. After 3 s, three times the duration, the action is
// still animating and y has not changed either.
TEST_F(ActionsTest, ScaleWithoutChangeInXWaitsForever) {
    auto* o = Make();
    auto* scale = o->AddComponent<ScaleTo>();
    scale->scaleTarget = {1, 2, 1};
    scale->duration = 1;
    scale->FireAction();
    eng.RunFor(3, DT);
    EXPECT_EQ(scale->m_State, State::ANIMATING);
    EXPECT_EQ(o->transform().LocalScale(), Vec3(1, 1, 1));
}

// With a duration of 0 there is no usable rate, so one frame is enough to reach the target, and a
// warning names the action and the value.
TEST_F(ActionsTest, NonPositiveDurationJumpsToTheTargetInsteadOfDividingByIt) {
    auto* o = Make();
    auto* move = AddMove(o, {5, 5, 0}, 0);
    move->FireAction();
    eng.Frame(DT);
    EXPECT_TRUE(move->IsDone());
    EXPECT_EQ(o->transform().Position(), Vec3(5, 5, 0));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "MoveTo has a duration of 0"));
}

TEST_F(ActionsTest, FrozenTimeHoldsAMove) {
    auto* o = Make();
    auto* move = AddMove(o, {10, 0, 0}, 1);
    move->FireAction();
    eng.Time().timeScale = 0;
    // At normal speed these 30 frames would carry the move to x = 5.
    eng.RunFrames(30, DT);
    EXPECT_EQ(o->transform().Position(), Vec3());
    EXPECT_FALSE(move->IsDone());
}

// Two moves and a sequence on one object. The members are added before the sequence, and the frame
// counts in these tests depend on them ticking first.
class SequenceTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        object = Make();
        first = AddMove(object, {1, 0, 0}, 2 * DT);
        // Whatever part of x is still to go when the rate is fixed, the largest component is the 1
        // in y. The remaining unit upwards therefore takes two frames, like the first move.
        second = AddMove(object, {1, 1, 0}, 2 * DT);
        sequence = object->AddComponent<SequenceActions>();
        sequence->actions = {first, second};
    }
    engine::GameObject* object = nullptr;
    MoveTo* first = nullptr;
    MoveTo* second = nullptr;
    SequenceActions* sequence = nullptr;
};

TEST_F(SequenceTest, FiresEachMemberInTheFrameItSeesThePreviousDone) {
    sequence->FireAction();
    // Firing the sequence fires its first member at once, without waiting for a frame.
    EXPECT_EQ(first->m_State, State::ANIMATING);
    EXPECT_EQ(second->m_State, State::IDLE);

    // The sequence ticks after its members here, so it sees a member done in the same frame.
    eng.Frame(DT);
    EXPECT_FALSE(first->IsDone());
    eng.Frame(DT);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(second->m_State, State::ANIMATING);
    EXPECT_EQ(sequence->AnimatingIndex(), 1);
    EXPECT_FALSE(engine::Log::Contains("All action fired"));

    // Two frames for each member make four in all: the second move starts without an idle frame
    // between, and the sequence is done in the frame its last member is.
    eng.RunFrames(2, DT);
    EXPECT_TRUE(second->IsDone());
    EXPECT_TRUE(sequence->IsDone());
    EXPECT_TRUE(sequence->Enabled());
    EXPECT_EQ(object->transform().Position(), Vec3(1, 1, 0));
    // The sequence stays enabled after it is done, so these extra frames show that it does not
    // report completion again.
    eng.RunFrames(5, DT);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "All action fired"), 1u);
}

TEST_F(SequenceTest, GetActionIsNullOutsideTheListAndForMembersThatAreGone) {
    EXPECT_EQ(sequence->GetAction(0), first);
    EXPECT_EQ(sequence->GetAction(1), second);
    EXPECT_EQ(sequence->GetAction(-1), nullptr);
    EXPECT_EQ(sequence->GetAction(2), nullptr);
    // The list keeps its slot for the destroyed member, so index 1 is still inside the list but no
    // longer leads to an action.
    eng.DestroyImmediate(*second);
    eng.Frame(DT);  // the destroyed member's memory is released at the end of the frame
    EXPECT_EQ(sequence->GetAction(1), nullptr);
}

// A missing member is neither skipped nor counted as done: the first move needs two frames, and
// the sequence then stays at index 1 for the rest of the 20.
TEST_F(SequenceTest, MissingMemberKeepsTheSequenceWaiting) {
    eng.DestroyImmediate(*second);
    sequence->FireAction();
    eng.RunFrames(20, DT);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(sequence->m_State, State::ANIMATING);
    EXPECT_EQ(sequence->AnimatingIndex(), 1);
}

TEST_F(SequenceTest, RefiringADoneSequenceRunsItsMembersAgain) {
    sequence->FireAction();
    TimeUntilDone(*sequence);
    first->destination = {0, 0, 0};
    second->destination = {0, 1, 0};
    sequence->FireAction();
    // Firing again has to clear the done state right away, or TimeUntilDone would return before a
    // single frame had run.
    EXPECT_FALSE(sequence->IsDone());
    TimeUntilDone(*sequence);
    EXPECT_EQ(object->transform().Position(), Vec3(0, 1, 0));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "All action fired"), 2u);
}

// With no member to wait for, one frame is enough to finish.
TEST_F(ActionsTest, EmptySequenceIsDoneInsteadOfWaitingForever) {
    auto* sequence = Make()->AddComponent<SequenceActions>();
    sequence->FireAction();
    eng.Frame(DT);
    EXPECT_TRUE(sequence->IsDone());
}

}  // namespace
}  // namespace cheesepot
