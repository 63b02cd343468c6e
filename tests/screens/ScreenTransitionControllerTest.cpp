// Screen transitions: two UI containers (and world objects) slide sideways by one screen width,
// arriving when the timer ends, while a panel on the top-most canvas takes every touch.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "screens/ScreenTransitionController.h"
#include "support/HeadlessTest.h"

namespace cheesepot::test {
namespace {

constexpr float FRAME = 1.0f / 60;

// Builds two stretched screens on the main canvas, an empty top-most canvas and a controller wired
// to them. No frame has run when SetUp returns, so a test can still change the wiring before it
// calls Begin().
class ScreenTransitionTest : public test_support::HeadlessTest {
protected:
    void SetUp() override {
        StartEngine(1080, 1920);
        engine::Graphics::SetDrawingEnabled(false);
        AddCamera()->orthographicSize = 5;
        engine::Canvas* main = engine::UI::CreateCanvas(scene(), "Main");
        topMost = engine::UI::CreateCanvas(scene(), "TopMost", 100);
        in = Screen(main, "In");
        out = Screen(main, "Out");
        inObjects = scene().CreateGameObject("InObjects");
        outObjects = scene().CreateGameObject("OutObjects");
        // The x of 3 is overwritten by the controller's set-up, while the y of 1 has to survive,
        // which shows that only x is driven.
        outObjects->transform().SetPosition({3, 1, 0});
        auto panel = engine::GameObject::CreateTemplate("Blocker");
        engine::UI::Stretch(*panel->AddComponent<engine::RectTransform>());
        // Alpha 0 keeps the panel invisible, yet a raycast still hits its image, and that hit is
        // what stops touches.
        panel->AddComponent<engine::UIImage>()->color = {0, 0, 0, 0};
        transition = scene().CreateGameObject("Transition")->AddComponent<ScreenTransitionController>();
        transition->mainCanvas = main;
        transition->topMostCanvas = topMost;
        transition->inScreenUiContainer = in;
        transition->outScreenUiContainer = out;
        transition->blockingPanelTemplate = panel;
    }
    // The first frame: the transition's set-up.
    void Begin() { Frame(); }
    engine::RectTransform* Screen(engine::Canvas* canvas, const char* name) {
        auto* rect = engine::UI::CreateElement(scene(), name, &canvas->transform())->GetComponent<engine::RectTransform>();
        engine::UI::Stretch(*rect);
        // A y other than 0 makes an unwanted vertical change visible.
        rect->SetAnchoredPosition({0, 40});
        return rect;
    }
    // Call before Begin(): the set-up frame is what moves the out container to its waiting place.
    void WithObjects() {
        transition->inScreenObjectsContainer = inObjects;
        transition->outScreenObjectsContainer = outObjects;
    }
    void Run(float seconds) {
        // The small margin absorbs the rounding error of the summed frame times, so 0.5 s runs 30
        // frames and not 31.
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) Frame();
    }
    // The fixture puts nothing on this canvas, so a child there means the panel is up.
    bool Blocked() const { return !topMost->transform().Children().empty(); }

    engine::Canvas* topMost = nullptr;
    engine::RectTransform* in = nullptr;
    engine::RectTransform* out = nullptr;
    engine::GameObject* inObjects = nullptr;
    engine::GameObject* outObjects = nullptr;
    ScreenTransitionController* transition = nullptr;
};

TEST_F(ScreenTransitionTest, ForwardSlidesOneScreenWidthInTheDuration) {
    Begin();
    // Set-up parks the out screen one width to the left, so both screens can later move right by
    // the same 1080.
    EXPECT_FLOAT_EQ(out->AnchoredPosition().x, -1080);
    EXPECT_FLOAT_EQ(out->AnchoredPosition().y, 40);
    transition->MakingEnterScreenTransition();
    // One width of 1080 at a duration of 1 s; half a second later both screens are 540 along.
    EXPECT_FLOAT_EQ(transition->uiMovingSpeed, 1080);
    Run(0.5f);
    EXPECT_NEAR(in->AnchoredPosition().x, 540, 1);
    EXPECT_NEAR(out->AnchoredPosition().x, -540, 1);
    // Brings the total to 1.1 s, past the end, so the exact checks below also show that the
    // screens stop on their targets instead of overshooting.
    Run(0.6f);
    EXPECT_FLOAT_EQ(in->AnchoredPosition().x, 1080);
    EXPECT_FLOAT_EQ(out->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(in->AnchoredPosition().y, 40);
    EXPECT_FALSE(transition->performingScreenTransition);
}

TEST_F(ScreenTransitionTest, ForwardThenBackReturnsBothScreensAndObjects) {
    WithObjects();
    Begin();
    EXPECT_FLOAT_EQ(outObjects->transform().Position().x, -5);
    transition->MakingEnterScreenTransition();
    Run(1.1f);
    // The two world containers cover different distances in the same time: this one goes from 0 to
    // 10, the other from -5 to 0.
    EXPECT_FLOAT_EQ(inObjects->transform().Position().x, 10);
    EXPECT_FLOAT_EQ(outObjects->transform().Position().x, 0);
    EXPECT_FLOAT_EQ(outObjects->transform().Position().y, 1);
    transition->MakingGoBackScreenTransition();
    Run(1.1f);
    EXPECT_FLOAT_EQ(in->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(out->AnchoredPosition().x, -1080);
    EXPECT_FLOAT_EQ(inObjects->transform().Position().x, 0);
    EXPECT_FLOAT_EQ(outObjects->transform().Position().x, -5);
}

TEST_F(ScreenTransitionTest, ASecondCallDuringATransitionChangesNothing) {
    Begin();
    // Forward, then both calls again; back, then both calls again.
    for (bool forward : {true, false}) {
        if (forward)
            transition->MakingEnterScreenTransition();
        else
            transition->MakingGoBackScreenTransition();
        Run(0.25f);
        // Taken in mid-slide, so that a call which recomputed the speed or a target from the
        // current positions would show up as a difference.
        const float speed = transition->uiMovingSpeed, inTarget = transition->inScreenUiXDestination,
                    outTarget = transition->outScrenUiXDestination;
        transition->MakingEnterScreenTransition();
        transition->MakingGoBackScreenTransition();
        EXPECT_EQ(transition->uiMovingSpeed, speed);
        EXPECT_EQ(transition->inScreenUiXDestination, inTarget);
        EXPECT_EQ(transition->outScrenUiXDestination, outTarget);
        // 0.25 + 0.9 = 1.15 s is enough for the first transition, while one restarted at 0.25 s
        // would run until 1.25 s and still have its flag set.
        Run(0.9f);
        EXPECT_FLOAT_EQ(in->AnchoredPosition().x, forward ? 1080 : 0) << forward;
        EXPECT_FALSE(transition->performingScreenTransition);
    }
}

TEST_F(ScreenTransitionTest, TouchesAreBlockedFromTheFirstFrameUntilTheFrameAfterTheEnd) {
    Begin();
    EXPECT_FALSE(Blocked());
    transition->MakingEnterScreenTransition();
    // The call alone adds no panel; it appears with the next frame.
    EXPECT_FALSE(Blocked());
    Frame();
    ASSERT_TRUE(Blocked());
    EXPECT_NE(engine::UI::RaycastAll({540, 960}), nullptr);
    // Starts at 1 for the frame just run. A 1 s slide takes 60 frames, give or take one for
    // rounding, and the bound of 200 keeps a transition that never ends from hanging the test.
    int framesBlocked = 1;
    while (transition->performingScreenTransition && framesBlocked < 200) {
        Frame();
        ASSERT_TRUE(Blocked());
        ++framesBlocked;
    }
    EXPECT_NEAR(framesBlocked, 60, 1);
    Frame();  // the first tick after the end takes the panel away
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(engine::UI::RaycastAll({540, 960}), nullptr);
}

TEST_F(ScreenTransitionTest, StoppedTimeNeitherMovesNorEnds) {
    Begin();
    engine::Time::SetTimeScale(0);
    transition->MakingEnterScreenTransition();
    // Three times the duration, so a timer running on real time would have ended the slide.
    Run(3);
    EXPECT_FLOAT_EQ(in->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(out->AnchoredPosition().x, -1080);
    EXPECT_TRUE(transition->performingScreenTransition);
    engine::Time::SetTimeScale(1);
    // The full duration is still needed here, since none of it passed while time stood still.
    Run(1.1f);
    EXPECT_FLOAT_EQ(out->AnchoredPosition().x, 0);
    EXPECT_FALSE(transition->performingScreenTransition);
}

}  // namespace
}  // namespace cheesepot::test
