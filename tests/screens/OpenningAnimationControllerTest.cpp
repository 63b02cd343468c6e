/*
 * Plays whole stage openings in a headless engine and checks the phases, their timing, the end
 * positions and the completion event. Each test calls Build, which lays out covers, cut line and
 * texts on a canvas and hands them to a controller; nothing moves until the engine runs a frame.
 * PlayThrough then steps frames and stamps the game time at which a phase first shows, and the
 * tests compare gaps between stamps with the configured durations. A subscription made in SetUp
 * counts the raises of the event over all openings of a test. Settings have to change between
 * Build and the first frame.
 */
#include "screens/OpenningAnimationController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace cheesepot {
namespace {

using State = OpenningAnimationController::AnimationState;

constexpr float DT = 1.0f / 60.0f;
// The distance from scale (0, 0, 0) to (1, 1, 1). A scale moves along that diagonal at 1 /
// duration, so a setting of 0.2 s really runs for 1.732 × 0.2 = 0.346 s.
const float SQRT3 = std::sqrt(3.0f);

// An opening over a 1080 × 1920 canvas: the upper cover hangs from the top, the lower one stands
// on the bottom, both at anchored y 0; the cut line and the texts are anchored at the middle.
struct Opening {
    // Plain pointers into the scene: copying an Opening copies the pointers and builds nothing
    // new.
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
    engine::UIImage *upper = nullptr, *under = nullptr, *cut = nullptr;
    engine::UIText *title = nullptr, *number = nullptr, *intro = nullptr;
    OpenningAnimationController* controller = nullptr;
    // The game time at which each phase was first seen after a frame, and their order.
    std::map<State, double> seen;
    // A phase is appended at its first sighting. PREPARING does not appear, because the first
    // frame has already left it when the phase is read.
    std::vector<State> order;
};

class OpenningAnimationControllerTest : public ::testing::Test {
protected:
    static constexpr float CUT_HEIGHT = 40;

    void SetUp() override {
        engine::Log::SetEcho(false);
        // The log is reached through static calls and outlives a test, so old lines are dropped
        // before Contains searches it.
        engine::Log::Clear();
        engine::Graphics::UseHeadless(540, 960);
        engine::Graphics::SetDrawingEnabled(false);
        OpenningAnimationController::AnimationCompleteDelegate.Add([this] {
            ++completions;
            // Every raise looks at all openings again, so the sum matches the number of raises
            // only with a single opening. Three that end one after another would give 1 + 2 + 3 =
            // 6.
            for (const Opening& o : openings)
                if (o.controller->phase == State::COMPLETE) ++completedOpenings;
        });
    }

    engine::RectTransform* Element(engine::RectTransform* parent, const char* name, engine::Vec2 anchor,
                                   engine::Vec2 pivot, engine::Vec2 size) {
        auto* rect = engine::UI::CreateElement(eng.ActiveScene(), name, &parent->transform())
                         ->GetComponent<engine::RectTransform>();
        // With both anchors on one point the size delta is the element's full size, independent of
        // the parent's.
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        return rect;
    }
    engine::UIImage* Image(engine::RectTransform* parent, const char* name, engine::Vec2 anchor, engine::Vec2 pivot,
                           engine::Vec2 size) {
        return Element(parent, name, anchor, pivot, size)->gameObject()->AddComponent<engine::UIImage>();
    }
    engine::UIText* Text(engine::RectTransform* parent, const char* name) {
        auto* text = Element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 150})
                         ->gameObject()->AddComponent<engine::UIText>();
        text->SetText(name);
        return text;
    }

    // Builds an opening on its own canvas; change its settings before the next frame.
    Opening& Build(float upperHeight = 960, float underHeight = 960) {
        Opening o;
        o.canvas = engine::UI::CreateCanvas(eng.ActiveScene(), "Canvas");
        o.root = engine::UI::CreateElement(eng.ActiveScene(), "OpenningUI", &o.canvas->transform())
                     ->GetComponent<engine::RectTransform>();
        engine::UI::Stretch(*o.root);
        o.upper = Image(o.root, "UpperScreenCover", {0.5f, 1}, {0.5f, 1}, {1080, upperHeight});
        o.under = Image(o.root, "UnderScreenCover", {0.5f, 0}, {0.5f, 0}, {1080, underHeight});
        o.cut = Image(o.root, "CutLine", {0.5f, 0.5f}, {0.5f, 0.5f}, {1080, CUT_HEIGHT});
        o.title = Text(o.root, "StageTitle");
        o.number = Text(o.root, "StageNumber");
        o.intro = Text(o.root, "StageIntro");
        // The references are filled in after the component is added. That works because the
        // controller sets itself up in the first frame, not while it is being added.
        o.controller = o.root->gameObject()->AddComponent<OpenningAnimationController>();
        o.controller->mainCanvas = o.canvas;
        o.controller->upperScreenCover = o.upper;
        o.controller->underScreenCover = o.under;
        o.controller->cutLine = o.cut;
        o.controller->stageTitle = o.title;
        o.controller->stageNumber = o.number;
        o.controller->stageIntro = o.intro;
        // PlayThrough writes its stamps into this stored copy, so a test must work on the returned
        // reference to see them.
        openings.push_back(o);
        return openings.back();
    }

    static engine::Vec3 Scale(const engine::UIGraphic* element) { return element->transform().LocalScale(); }
    static engine::Vec2 At(const engine::UIGraphic* element) { return element->GetRectTransform()->AnchoredPosition(); }

    // Plays frames of dt until every opening has completed, or for limit seconds.
    void PlayThrough(double limit = 10, float dt = DT) {
        // The limit runs from the current game time, so a second call gets its full share again.
        const double end = eng.Time().time + limit;
        // True for an empty list as well: without a Build, PlayThrough returns before running a
        // frame.
        auto allDone = [&] {
            for (const Opening& o : openings)
                if (o.controller->phase != State::COMPLETE) return false;
            return true;
        };
        while (eng.Time().time < end && !allDone()) {
            eng.Frame(dt);
            for (Opening& o : openings)
                if (!o.seen.count(o.controller->phase)) {
                    // Stamped after the frame has run, so a time can lie up to one frame behind
                    // the moment the phase really changed. The tolerances below allow for this.
                    o.seen[o.controller->phase] = eng.Time().time;
                    o.order.push_back(o.controller->phase);
                }
        }
    }

    engine::Engine eng;
    // A deque, because push_back leaves references to its elements valid. A vector could move them
    // and break the references Build has returned.
    std::deque<Opening> openings;
    int completions = 0;         // raises of the event
    int completedOpenings = 0;   // openings found complete while it was raised
};

TEST_F(OpenningAnimationControllerTest, AtTheFirstFrameTheTextsAreHiddenAndTheCutLineWaitsOffToTheRight) {
    Opening& o = Build();
    EXPECT_EQ(o.controller->phase, State::PREPARING);
    // One frame both sets the controller up and runs its first update: the phase has moved on and
    // the title has already grown.
    eng.Frame(DT);
    EXPECT_EQ(o.controller->phase, State::STAGE_TITLE_SCALE_UP);
    // Speed is distance per second, here 1 / 0.2 s = 5. One frame covers 5 / 60 = 0.083 of the
    // diagonal, which is 0.048 on each axis.
    EXPECT_FLOAT_EQ(o.controller->speed, 5);
    // The title has taken its first step of 5 × dt along (1, 1, 1); the others wait at 0.
    EXPECT_NEAR(Scale(o.title).x, 5 * DT / SQRT3, 1e-5);
    EXPECT_EQ(Scale(o.number), engine::Vec3(0, 0, 0));
    EXPECT_EQ(Scale(o.intro), engine::Vec3(0, 0, 0));
    // The line is 1080 wide and anchored at the middle, so a centre at x 1080 puts its left edge
    // at 1080 - 540 = 540, half a canvas to the right. It also sits one line height above the
    // middle.
    EXPECT_EQ(At(o.cut), engine::Vec2(1080, CUT_HEIGHT));
    // Its left edge lies on the screen's right edge.
    EXPECT_NEAR(o.cut->GetRectTransform()->GetWorldCorners()[0].x, o.canvas->Rect().GetWorldCorners()[2].x, 1e-3);
    EXPECT_EQ(At(o.upper), engine::Vec2(0, 0));
    EXPECT_EQ(At(o.under), engine::Vec2(0, 0));
}

TEST_F(OpenningAnimationControllerTest, PhasesRunOnceInOrderAndTheEndRaisesTheEventAndHidesTheOpening) {
    Opening& o = Build();
    PlayThrough();
    EXPECT_EQ(o.order, (std::vector<State>{State::STAGE_TITLE_SCALE_UP, State::STAGE_NUMBER_SCALE_UP,
                                           State::STAGE_INTRO_SCALE_UP, State::DELAY_TO_SEE_INTRO,
                                           State::DISMISS_INTRO, State::CUTLINE_MOVE_IN, State::UNCOVER_SCREEN,
                                           State::COMPLETE}));
    // The eight phases listed above; a ninth entry would mean that PREPARING was still seen after
    // a frame.
    ASSERT_EQ(o.seen.size(), 8u);
    // Each scale takes √3 × 0.2 s, the cut line 0.2 s, the uncover 0.3 s (to within a frame).
    auto took = [&](State from, State to) { return o.seen.at(to) - o.seen.at(from); };
    // One frame for the late stamp, plus a little for rounding in the summed time.
    const double tolerance = DT + 1e-4;
    // The title has no earlier stamp to subtract: its scaling starts with the first frame, so the
    // time is taken from 0.
    EXPECT_NEAR(o.seen.at(State::STAGE_NUMBER_SCALE_UP), SQRT3 * 0.2, tolerance);
    EXPECT_NEAR(took(State::STAGE_NUMBER_SCALE_UP, State::STAGE_INTRO_SCALE_UP), SQRT3 * 0.2, tolerance);
    EXPECT_NEAR(took(State::STAGE_INTRO_SCALE_UP, State::DELAY_TO_SEE_INTRO), SQRT3 * 0.2, tolerance);
    EXPECT_NEAR(took(State::DELAY_TO_SEE_INTRO, State::DISMISS_INTRO), 1.5, tolerance);
    EXPECT_NEAR(took(State::DISMISS_INTRO, State::CUTLINE_MOVE_IN), SQRT3 * 0.2, tolerance);
    EXPECT_NEAR(took(State::CUTLINE_MOVE_IN, State::UNCOVER_SCREEN), 0.2, tolerance);
    EXPECT_NEAR(took(State::UNCOVER_SCREEN, State::COMPLETE), 0.3, tolerance);
    // Four scalings of 0.346 s, the 1.5 s delay, 0.2 s and 0.3 s make 3.39 s. Each phase may round
    // up to a whole frame, hence the wider tolerance.
    EXPECT_NEAR(o.seen.at(State::COMPLETE), 3.4, 4 * DT);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(completedOpenings, 1) << "raised once the phase is COMPLETE";
    EXPECT_FALSE(o.root->gameObject()->ActiveSelf());
    // Each cover has moved by its own height of 960, the upper one up and the lower one down,
    // which takes both off the canvas.
    EXPECT_EQ(At(o.upper), engine::Vec2(0, 960));
    EXPECT_EQ(At(o.under), engine::Vec2(0, -960));
    EXPECT_EQ(At(o.cut), engine::Vec2(0, 960));
    for (const engine::UIText* text : {o.title, o.number, o.intro}) EXPECT_EQ(Scale(text), engine::Vec3(0, 0, 0));
    EXPECT_TRUE(engine::Log::Contains("Uncover screen distance: 960"));

    // Nothing restarts it.
    o.root->gameObject()->SetActive(true);
    // Two seconds of frames with the object active again; a restart would leave the phase
    // somewhere before COMPLETE.
    for (int i = 0; i < 120; ++i) eng.Frame(DT);
    EXPECT_EQ(o.controller->phase, State::COMPLETE);
    EXPECT_EQ(completions, 1);
}

TEST_F(OpenningAnimationControllerTest, EachScaleUpTakesItsOwnDuration) {
    struct Case {
        float title, number, intro;
    };
    // Each row sets one duration apart from the 0.2 s of the other two, so a phase that used a
    // neighbour's setting would miss its time: 0.35 s against 1.73 s in the first row.
    const std::vector<Case> cases{{0.2f, 0.2f, 1}, {0.5f, 0.2f, 0.2f}, {0.2f, 0.1f, 0.2f}};
    for (const Case& c : cases) {
        Opening& o = Build();
        o.controller->stageTitleScaleUpDuration = c.title;
        o.controller->stageNumberScaleUpDuration = c.number;
        o.controller->stageIntroScaleUpDuration = c.intro;
    }
    // All three openings play side by side in the same frames, until the slowest one is done.
    PlayThrough();
    const double tolerance = DT + 1e-4;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Build appends in the order of the cases, so the same index fits both lists.
        const Opening& o = openings[i];
        SCOPED_TRACE(testing::Message() << c.title << " " << c.number << " " << c.intro);
        EXPECT_NEAR(o.seen.at(State::STAGE_NUMBER_SCALE_UP), SQRT3 * c.title, tolerance);
        EXPECT_NEAR(o.seen.at(State::STAGE_INTRO_SCALE_UP) - o.seen.at(State::STAGE_NUMBER_SCALE_UP), SQRT3 * c.number,
                    tolerance);
        EXPECT_NEAR(o.seen.at(State::DELAY_TO_SEE_INTRO) - o.seen.at(State::STAGE_INTRO_SCALE_UP), SQRT3 * c.intro,
                    tolerance);
        EXPECT_EQ(o.controller->phase, State::COMPLETE);
    }
    // A slow intro alone: about 1.7 s for the third text, 0.35 s for each of the others.
    EXPECT_NEAR(openings[0].seen.at(State::DELAY_TO_SEE_INTRO) - openings[0].seen.at(State::STAGE_INTRO_SCALE_UP),
                1.73, 0.02);
    EXPECT_EQ(completions, 3);
}

TEST_F(OpenningAnimationControllerTest, TheTallerCoverSetsTheUncoverSpeedAndTheUpperCoverEndsIt) {
    // Fine frames, so that the lower cover is seen to stop short of its destination.
    constexpr float FINE_DT = 1.0f / 240;
    // The covers differ by 40. At 60 frames a second, 18 steps of 55.6 would bring the lower one
    // to its full 1000 just as the upper one ends; steps of 13.9 keep the two apart.
    Opening& o = Build(960, 1000);
    PlayThrough(10, FINE_DT);
    EXPECT_TRUE(engine::Log::Contains("Uncover screen distance: 1000"));
    ASSERT_EQ(o.controller->phase, State::COMPLETE);
    EXPECT_EQ(o.controller->upperScreenCoverDestination, engine::Vec2(0, 960));
    EXPECT_EQ(o.controller->underScreenCoverDestination, engine::Vec2(0, -1000));
    EXPECT_EQ(o.controller->cutlineMoveOutDestination, engine::Vec2(0, 960));
    // The larger distance, 1000, is spread over the 0.3 s and both covers share that speed.
    EXPECT_FLOAT_EQ(o.controller->speed, 1000 / 0.3f);
    // The lower cover moved as far as the upper one (to within the last step) and stopped with it.
    EXPECT_EQ(At(o.upper), engine::Vec2(0, 960));
    const float step = o.controller->speed * FINE_DT;
    // The upper cover needs 70 fine steps to pass 960. The lower one has then gone about 972,
    // short of its destination at 1000.
    EXPECT_LE(-At(o.under).y, 960 + step);
    EXPECT_GE(-At(o.under).y, 960);
    EXPECT_EQ(At(o.cut), engine::Vec2(0, 960));
    // 960 at 1000 / 0.3 per second takes 0.288 s, so the phase ends before its nominal 0.3 s.
    EXPECT_NEAR(o.seen.at(State::COMPLETE) - o.seen.at(State::UNCOVER_SCREEN), 0.288, FINE_DT + 1e-4);
}

TEST_F(OpenningAnimationControllerTest, WithTheTimeScaleAtZeroTheTextsStayOnScreen) {
    Opening& o = Build();
    while (o.controller->phase != State::DELAY_TO_SEE_INTRO && eng.Time().time < 5) eng.Frame(DT);
    ASSERT_EQ(o.controller->phase, State::DELAY_TO_SEE_INTRO);
    engine::Time::SetTimeScale(0);
    // Ten seconds' worth of frames, far beyond the 1.5 s delay. They are counted because game time
    // cannot end the loop while it stands still.
    for (int i = 0; i < 600; ++i) eng.Frame(DT);
    EXPECT_EQ(o.controller->phase, State::DELAY_TO_SEE_INTRO);
    for (const engine::UIText* text : {o.title, o.number, o.intro}) EXPECT_EQ(Scale(text), engine::Vec3(1, 1, 1));
    // The scale is set through a static call, so it is put back here; the wait below also needs
    // the time to run again.
    engine::Time::SetTimeScale(1);
    const double resumed = eng.Time().time;
    while (o.controller->phase == State::DELAY_TO_SEE_INTRO && eng.Time().time < resumed + 5) eng.Frame(DT);
    EXPECT_EQ(o.controller->phase, State::DISMISS_INTRO);
    // Only an upper bound: part of the delay may have passed before the time was stopped.
    EXPECT_LE(eng.Time().time - resumed, 1.5 + DT);
}

TEST_F(OpenningAnimationControllerTest, AnOpeningHiddenBeforeItStartsNeverPlays) {
    Opening& o = Build();
    o.root->gameObject()->SetActive(false);
    // Five seconds, longer than a whole opening of about 3.4 s. The untouched text scale and cover
    // position show that not even the preparation ran.
    for (int i = 0; i < 300; ++i) eng.Frame(DT);
    EXPECT_EQ(o.controller->phase, State::PREPARING);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Scale(o.title), engine::Vec3(1, 1, 1));
    EXPECT_EQ(At(o.upper), engine::Vec2(0, 0));
}

TEST_F(OpenningAnimationControllerTest, MissingElementsAreReportedAndTheOpeningStillEnds) {
    Opening& o = Build();
    // One text, the cut line and the canvas are taken away before the first frame, so the
    // controller meets the gaps both while preparing and in later phases.
    o.controller->stageNumber = nullptr;
    o.controller->cutLine = nullptr;
    o.controller->mainCanvas = nullptr;
    PlayThrough();
    EXPECT_EQ(o.controller->phase, State::COMPLETE);
    EXPECT_EQ(completions, 1);
    for (const char* name : {"stageNumber is not set", "cutLine is not set", "mainCanvas is not set"})
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, name)) << name;
}

}  // namespace
}  // namespace cheesepot
