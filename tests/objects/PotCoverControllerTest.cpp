/*
 * Runs a pot lid with its hand through the cover and uncover cycle, frame by frame in a headless
 * engine, and compares the order and times of its state changes with the set durations. MakeCover
 * builds a template, lets the test tune it and places a copy; the first engine frame after that
 * sets the copy up. Run then advances the engine and returns the changes it saw, which the tests
 * hold against a list of expected phases. Time limits in the tests are a few frames wide, because
 * a change can be seen only at the end of a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "objects/PotCoverController.h"

namespace {

using namespace engine;
using namespace cheesepot;

constexpr float DT = 0.02f;
const Vec3 LID_AT{1, -2, 0};
const Vec3 HAND_AT{0.5f, -1, -1};  // local to the lid

// Run fills the time with the game clock. The expected lists use the same field differently: as
// time since the start in the cycle test, and as time since the previous phase in the test of the
// separate durations.
struct Phase {
    PotState state;
    MovingState moving;
    double at;  // game time at which it began
};

class PotCoverControllerTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, so the scene exists when the camera is
    // added. The camera must be there before a lid is set up, since the hand's resting place and
    // the lid's far point are measured from its view.
    PotCoverControllerTest() {
        Graphics::UseHeadless(90, 160);
        Log::SetEcho(false);
        auto* cameraObject = CreateGameObject("Main Camera");
        cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
        camera = cameraObject->AddComponent<Camera>();
    }

    // The obstacle template: the lid with its picture (animated) and the hand (inactive) below it.
    static std::shared_ptr<GameObject> CoverTemplate() {
        auto lid = GameObject::CreateTemplate("PotCover");
        auto* cover = lid->AddComponent<PotCoverController>();
        // Both paths start at the lid, so the hand's path leads through the picture. Renaming
        // either child or changing the nesting breaks the lookup.
        cover->potCoverSpritePath = "Picture";
        cover->handSpritePath = "Picture/Hand";
        auto picture = GameObject::CreateTemplate("Picture");
        picture->AddComponent<Animator>();
        picture->transform().SetParent(&lid->transform(), false);
        auto hand = GameObject::CreateTemplate("Hand");
        hand->transform().SetLocalPosition(HAND_AT);
        // Set-up is expected to switch the hand on, so it starts switched off.
        hand->SetActive(false);
        hand->transform().SetParent(&picture->transform(), false);
        return lid;
    }
    // The tuning is done on the template, before the copy exists, so the values are already in
    // place when the copy's first frame runs. The caller must run that frame itself. A second call
    // replaces both the template and the lid pointer, but does not remove the earlier lid from the
    // scene.
    PotCoverController* MakeCover(const std::function<void(PotCoverController&)>& tune = {}) {
        m_template = CoverTemplate();
        if (tune) tune(*m_template->GetComponent<PotCoverController>());
        lid = engine.ActiveScene().Instantiate(*m_template, LID_AT, 0, nullptr);
        return lid->GetComponent<PotCoverController>();
    }

    // Runs frames and notes every change of state, with the game time it happened at.
    std::vector<Phase> Run(PotCoverController& cover, double seconds) {
        // The state on entry is just the starting point and is not recorded, so an empty result
        // means that nothing changed.
        std::vector<Phase> phases;
        Phase last{cover.curState, cover.movingState, engine.Time().time};
        // Rounds to whole frames: 7.3 s at 0.02 s a frame gives 365.
        for (long frames = std::lround(seconds / DT); frames > 0; --frames) {
            engine.Frame(DT);
            // Both values are compared because the step from MOVING_HAND to MOVING_POT leaves the
            // state at MOVING. At most one phase is noted per frame, so two changes within one
            // frame would show up as one.
            if (last.state == cover.curState && last.moving == cover.movingState) continue;
            last = {cover.curState, cover.movingState, engine.Time().time};
            phases.push_back(last);
        }
        return phases;
    }

    Engine engine;
    Camera* camera = nullptr;
    GameObject* lid = nullptr;

private:
    // Declared after the engine, so it is released before the engine is destroyed.
    std::shared_ptr<GameObject> m_template;
};

TEST_F(PotCoverControllerTest, CyclesLidOffAndBackWithTheHand) {
    auto* cover = MakeCover();
    engine.Frame(DT);  // set-up
    GameObject& hand = lid->transform().Find("Picture/Hand")->gameObject();
    GameObject& picture = lid->transform().Find("Picture")->gameObject();
    ASSERT_TRUE(cover->IsReady());
    EXPECT_EQ(cover->handSprite, &hand) << "the copy finds its own hand, not the template's";
    EXPECT_TRUE(hand.ActiveSelf());
    // The hand waits a tenth of the view's width beyond the right edge. Only its x is moved: y
    // stays at -2 - 1 = -3 and z at -1, as placed in the template.
    const Vec3 handRest{camera->ViewPoint(1.1f, 0).x, LID_AT.y + HAND_AT.y, HAND_AT.z};
    EXPECT_TRUE(ApproximatelyEqual(hand.transform().Position(), handRest));
    EXPECT_EQ(cover->potOriginalPosition, LID_AT);
    auto* animator = picture.GetComponent<Animator>();

    const double start = engine.Time().time;
    // Long enough for the full cycle, which ends at 7.0 s, and short of the next hand move at 9.0
    // s.
    auto phases = Run(*cover, 7.3);
    const std::vector<Phase> expected{
        {PotState::MOVING, MovingState::MOVING_HAND, 2.0},   // after coverTime
        {PotState::MOVING, MovingState::MOVING_POT, 2.5},    // + handMovingDuration
        {PotState::NOT_COVER, MovingState::IDLE, 3.5},       // + potMovingDuration
        {PotState::MOVING, MovingState::MOVING_POT, 5.5},    // + notCoverTime
        {PotState::MOVING, MovingState::MOVING_HAND, 6.5},   // lid is back
        {PotState::COVERING, MovingState::IDLE, 7.0},        // hand is back
    };
    // Stops the test here on a wrong count, as the loop indexes both lists with the same number.
    ASSERT_EQ(phases.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(phases[i].state, expected[i].state) << i;
        EXPECT_EQ(phases[i].moving, expected[i].moving) << i;
        // Times are taken from the common start, so small delays of earlier phases add up; three
        // frames allow for that.
        EXPECT_NEAR(phases[i].at - start, expected[i].at, 3 * DT + 1e-6) << i;
    }
    EXPECT_TRUE(ApproximatelyEqual(lid->transform().Position(), LID_AT));
    EXPECT_TRUE(ApproximatelyEqual(hand.transform().Position(), handRest));
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Switch from COVERING to NOT_COVER state"));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "Switch from NOT_COVER to COVER state"));
}

// While the stage is held (its world does not simulate by itself) the cycle stands still, in a
// resting state and halfway through a move alike, and goes on where it stopped.
TEST_F(PotCoverControllerTest, TheCycleWaitsWhileTheWorldIsHeld) {
    auto* cover = MakeCover();
    PhysicsWorld& world = engine.ActiveScene().System<PhysicsWorld>();
    world.SetAutoSimulation(false);
    engine.Frame(DT);  // set-up
    // The 5 s are well past the cover time of 2 s, so a running timer would have started the hand.
    EXPECT_TRUE(Run(*cover, 5).empty());
    world.SetAutoSimulation(true);
    const double start = engine.Time().time;
    // Just the hand's start at 2.0 s falls into this run; the lid would follow at 2.5 s.
    auto phases = Run(*cover, 2.2);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0].moving, MovingState::MOVING_HAND);
    EXPECT_NEAR(phases[0].at - start, 2.0, 3 * DT + 1e-6);

    // Now 2.9 s after release: the lid left at 2.5 s and is due at 3.5 s, so it is caught partway.
    Run(*cover, 0.7);  // the lid is on its way
    ASSERT_EQ(cover->movingState, MovingState::MOVING_POT);
    world.SetAutoSimulation(false);
    const Vec3 held = lid->transform().Position();
    // Holding for 3 s is longer than the 0.6 s left of the move, so a move that ignored the hold
    // would have finished.
    EXPECT_TRUE(Run(*cover, 3).empty());
    EXPECT_EQ(lid->transform().Position(), held);
    world.SetAutoSimulation(true);
    // Covers the 0.6 s that remain, but not the 2 s rest after them, so the last phase is the
    // uncovered one.
    phases = Run(*cover, 1.0);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.back().state, PotState::NOT_COVER);
}

// Each resting state lasts its own time: the durations between phases, not only the first.
TEST_F(PotCoverControllerTest, CoverAndUncoverTimesAreEachKept) {
    auto* cover = MakeCover([](PotCoverController& c) {
        c.coverTime = 1;
        c.notCoverTime = 3;
    });
    engine.Frame(DT);  // set-up
    const double start = engine.Time().time;
    // The durations add up to 8.0 s, and the next change would come at 8.5 s.
    auto phases = Run(*cover, 8.3);
    const std::vector<Phase> expected{
        {PotState::MOVING, MovingState::MOVING_HAND, 1.0},  // coverTime
        {PotState::MOVING, MovingState::MOVING_POT, 0.5},   // the hand reaches the lid
        {PotState::NOT_COVER, MovingState::IDLE, 1.0},      // the lid is away
        {PotState::MOVING, MovingState::MOVING_POT, 3.0},   // notCoverTime
        {PotState::MOVING, MovingState::MOVING_HAND, 1.0},  // the lid is back
        {PotState::COVERING, MovingState::IDLE, 0.5},       // the hand is back
        {PotState::MOVING, MovingState::MOVING_HAND, 1.0},  // coverTime again
    };
    ASSERT_EQ(phases.size(), expected.size());
    double previous = start;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(phases[i].state, expected[i].state) << i;
        EXPECT_EQ(phases[i].moving, expected[i].moving) << i;
        // Measured from the phase before, as observed, so lateness does not pile up and two frames
        // are enough.
        EXPECT_NEAR(phases[i].at - previous, expected[i].at, 2 * DT + 1e-6) << i;
        previous = phases[i].at;
    }
}

TEST_F(PotCoverControllerTest, TheLidGoesBeyondTheRightEdgeAndOneUnitUpWithItsAnimationOff) {
    auto* cover = MakeCover();
    engine.Frame(DT);
    // The hand sets out at 2.0 s and the lid at 2.5 s, so at 3.0 s the lid is halfway through its
    // move of 1 s.
    Run(*cover, 3.0);  // hand fetched the lid; the lid is on its way
    ASSERT_EQ(cover->movingState, MovingState::MOVING_POT);
    // Beyond the edge by a fifth of the view's width, farther than the hand's own resting place at
    // 1.1.
    const Vec3 away{camera->ViewPoint(1.2f, 0).x, LID_AT.y + 1, LID_AT.z};
    EXPECT_EQ(cover->endPotPosition, away);
    EXPECT_FALSE(lid->transform().Find("Picture")->gameObject().GetComponent<Animator>()->Enabled());
    // The hand held the picture (its x and y, its own z) before the lid left.
    Run(*cover, 0.7);
    ASSERT_EQ(cover->curState, PotState::NOT_COVER);
    EXPECT_TRUE(ApproximatelyEqual(lid->transform().Position(), away));
    // The hand is a child of the picture and rides along with the lid, so it ends at the same x
    // and y.
    Vec3 hand = lid->transform().Find("Picture/Hand")->Position();
    EXPECT_NEAR(hand.x, away.x, 1e-4f);
    EXPECT_NEAR(hand.y, away.y, 1e-4f);
}

// One frame does both the set-up and the first update, so the move begins without a frame in
// between.
TEST_F(PotCoverControllerTest, ZeroCoverTimeStartsTheHandInTheFirstFrame) {
    auto* cover = MakeCover([](PotCoverController& c) { c.coverTime = 0; });
    engine.Frame(DT);
    EXPECT_EQ(cover->curState, PotState::MOVING);
    EXPECT_EQ(cover->movingState, MovingState::MOVING_HAND);
}

// Takes one change per frame: hand, then lid, then uncovered. A share of the move computed by
// dividing by a zero duration would give a position that is not finite, which the last check would
// catch.
TEST_F(PotCoverControllerTest, ZeroDurationsMoveInOneFrame) {
    auto* cover = MakeCover([](PotCoverController& c) {
        c.coverTime = 0;
        c.handMovingDuration = 0;
        c.potMovingDuration = 0;
    });
    engine.Frame(DT);
    engine.Frame(DT);
    EXPECT_EQ(cover->movingState, MovingState::MOVING_POT);
    engine.Frame(DT);
    EXPECT_EQ(cover->curState, PotState::NOT_COVER);
    EXPECT_TRUE(std::isfinite(lid->transform().Position().x));
}

// A lid that lacks one of its two parts reports which one, is not ready and does not move. The
// error count must match the list exactly, so an extra message fails the case too.
TEST_F(PotCoverControllerTest, WithoutHandOrPictureItLogsAndStaysPut) {
    struct Case {
        const char* hand;
        const char* picture;
        std::vector<const char*> errors;
    };
    for (const Case& c : {Case{"", "Picture", {"Hand sprite must be set"}},
                          Case{"Picture/Hand", "Nowhere", {"Pot cover sprite must be set"}},
                          Case{"", "", {"Hand sprite must be set", "Pot cover sprite must be set"}}}) {
        // The log is shared by the cases, so errors of the previous one would spoil the count.
        Log::Clear();
        auto* cover = MakeCover([&](PotCoverController& p) {
            p.handSpritePath = c.hand;
            p.potCoverSpritePath = c.picture;
            // With no cover time a ready lid would start in its first frame, so standing still for
            // 2 s is due to the missing part.
            p.coverTime = 0;
        });
        engine.Frame(DT);
        for (auto* error : c.errors) EXPECT_TRUE(Log::Contains(LogLevel::Error, error)) << error;
        EXPECT_EQ(Log::Count(LogLevel::Error, "must be set"), c.errors.size());
        EXPECT_FALSE(cover->IsReady());
        Run(*cover, 2);
        EXPECT_EQ(cover->curState, PotState::COVERING);
        EXPECT_EQ(lid->transform().Position(), LID_AT);
        // Removes this lid before the next case overwrites the pointer to it; otherwise it would
        // stay in the scene and keep running.
        DestroyImmediate(lid);
    }
}

}  // namespace
