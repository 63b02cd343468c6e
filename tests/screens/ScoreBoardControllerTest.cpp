/*
 * Drives the score board through the HUD fixture and checks where the milestone markers are
 * anchored, how full the slider is and what the score text says. A set-up call gives the
 * milestones and the maximum, and score changes then move the bar and the running score together.
 * The text follows at once when there is no animator, and after the animation when there is one.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/animation/Animator.h"

namespace cheesepot::test {
namespace {

using ScoreBoardTest = HudTest;

// Markers are numbered from 1. The lookup result is dereferenced unchecked, so k must name a
// marker that exists in the container.
engine::RectTransform& Marker(engine::GameObject* container, int k) {
    return *container->transform().Find("Milestone_" + std::to_string(k))->gameObject().GetComponent<engine::RectTransform>();
}

TEST_F(ScoreBoardTest, MarkersStandAtTheirFractionOfTheBarAndTheTextShowsZeroOfMax) {
    hud->SetUpScoreBoard({10, 30, 50}, 50);
    // Each value is milestone over maximum: 10/50, 30/50 and 50/50.
    const float expected[] = {0.2f, 0.6f, 1.0f};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(Marker(milestones, k).AnchorMin().x, expected[k - 1]);
        EXPECT_FLOAT_EQ(Marker(milestones, k).AnchorMax().x, expected[k - 1]);
        EXPECT_EQ(Marker(milestones, k).AnchorMin().y, 0);
        EXPECT_EQ(Marker(milestones, k).AnchorMax().y, 1);
    }
    EXPECT_EQ(board->txtScore->Text(), "0/50");
}

TEST_F(ScoreBoardTest, LargeMaximaPrintAsWholeNumbers) {
    // Default stream formatting keeps six significant digits and would print 12345678 as
    // 1.23457e+07. The largest value still fits a 32-bit int.
    for (int max : {1000000, 12345678, 2000000000}) {
        hud->SetUpScoreBoard({max}, max);
        EXPECT_EQ(board->txtScore->Text(), "0/" + std::to_string(max));
    }
}

TEST_F(ScoreBoardTest, GainsFillTheBarAndStopAtTheMaximum) {
    hud->SetUpScoreBoard({10, 30, 50}, 50);
    EXPECT_FALSE(fillArea->ActiveSelf()) << "hidden before the first gain";
    struct Gain {
        int amount;
        float bar;
        int shown;
    };
    // The gains add up on one board: 20 gives 20/50 = 0.4, 40 more would make 60 and is held at
    // 50, and the last 5 changes nothing.
    for (const Gain& g : {Gain{20, 0.4f, 20}, Gain{40, 1.0f, 50}, Gain{5, 1.0f, 50}}) {
        SCOPED_TRACE(g.amount);
        board->ScoreChanged(g.amount);
        EXPECT_FLOAT_EQ(slider->Value(), g.bar);
        EXPECT_EQ(board->CurrentScore(), g.shown);
        EXPECT_TRUE(fillArea->ActiveSelf());
        EXPECT_EQ(board->txtScore->Text(), std::to_string(g.shown) + "/50") << "no animator: rewritten at once";
    }
}

TEST_F(ScoreBoardTest, NegativeChangeBackToZeroHidesTheFill) {
    hud->SetUpScoreBoard({10}, 10);
    board->ScoreChanged(5);
    board->ScoreChanged(-5);
    EXPECT_FALSE(fillArea->ActiveSelf());
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(ScoreBoardTest, TextWaitsForTheScoreChangeAnimationToEnd) {
    auto* animator = board->txtScore->gameObject()->AddComponent<engine::Animator>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "ScorePulse";
    clip->length = 0.25f;
    clip->tracks.push_back({"", engine::AnimatedProperty::LocalScale, {{0, 1, 1, 1}, {0.25f, 1, 1, 1}}});
    animator->clips = {clip};
    animator->triggers["ScoreChanged"] = "ScorePulse";
    animator->playOnEnable = false;
    board->scoreTextAnimator = animator;
    board->gameObject()->SetActive(false);  // the board listens from its next enabling on
    board->gameObject()->SetActive(true);
    hud->SetUpScoreBoard({10, 30, 50}, 50);

    board->ScoreChanged(15);
    EXPECT_EQ(animator->TriggerCount("ScoreChanged"), 1);
    EXPECT_EQ(board->txtScore->Text(), "0/50");
    // 0.1 s is inside the 0.25 s clip; the 0.3 s run below takes the total to 0.4 s, past its end.
    eng.RunFor(0.1, 1.0f / 60);
    EXPECT_EQ(board->txtScore->Text(), "0/50");
    eng.RunFor(0.3, 1.0f / 60);
    EXPECT_EQ(board->txtScore->Text(), "15/50");
}

TEST_F(ScoreBoardTest, MissingMarkersAndZeroMaximumAreLoggedNotFatal) {
    hud->SetUpScoreBoard({10, 20, 30, 40}, 40);  // only three markers exist
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "no milestone marker Milestone_4"));
    // 30/40: the markers that do exist are still placed when a later one is missing.
    EXPECT_FLOAT_EQ(Marker(milestones, 3).AnchorMin().x, 0.75f);

    hud->SetUpScoreBoard({}, 0);
    // With a maximum of 0 the gain is held at 0. A 0/0 division reaching the slider would give
    // NaN, which fails the equality check below.
    board->ScoreChanged(10);
    EXPECT_EQ(board->CurrentScore(), 0);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(board->txtScore->Text(), "0/0");
}

}  // namespace
}  // namespace cheesepot::test
