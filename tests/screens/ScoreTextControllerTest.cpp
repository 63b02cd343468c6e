/*
 * Checks the motion and fade of a score popup frame by frame, then the functions that choose a
 * start point where popups keep apart. The fixture builds a popup from a rect, a text and the
 * controller, and steps the engine at 60 frames a second until a condition on position or lifetime
 * holds. The popup removes itself at the end, so tests keep a weak handle and save the last values
 * seen while it lived. The placement test needs no engine: it recomputes each height from an age
 * with ScorePopupRise.
 */
#include "screens/ScoreTextController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace cheesepot {
namespace {

constexpr float DT = 1.0f / 60.0f;

class ScoreTextControllerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }

    // The raw pointers belong to the popup's components and dangle once it is gone, so Alive() has
    // to be checked before At() or the text is read near the end of its life.
    struct Popup {
        std::weak_ptr<engine::GameObject> handle;
        engine::RectTransform* rect;
        engine::UIText* text;
        // An object already marked destroyed counts as gone even while something still keeps its
        // memory. The order matters too: lock() is dereferenced only after expired() has said no.
        bool Alive() const { return !handle.expired() && !handle.lock()->IsDestroyed(); }
        engine::Vec2 At() const { return rect->AnchoredPosition(); }
    };

    Popup Make(engine::Vec2 at, float height, float alpha = 1, ScoreTextControllerSettings settings = {}) {
        auto* o = eng.ActiveScene().CreateGameObject("popup");
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({200, height});
        rect->SetAnchoredPosition(at);
        auto* text = o->AddComponent<engine::UIText>();
        text->SetText("15kcal");
        text->color.a = alpha;
        // Assigning through the settings base replaces just the timing fields and leaves the rest
        // of the controller as it was built.
        static_cast<ScoreTextControllerSettings&>(*o->AddComponent<ScoreTextController>()) = settings;
        return {o->Handle(), rect, text};
    }
    // Runs frames until the predicate holds; the game time it took.
    double RunUntil(const std::function<bool()>& done, double limit = 5) {
        // The limit is counted in game time, not in frames, so time has to be running when this is
        // called.
        const double start = eng.Time().time;
        while (!done() && eng.Time().time - start < limit) eng.Frame(DT);
        return eng.Time().time - start;
    }

    engine::Engine eng;
};

TEST_F(ScoreTextControllerTest, RisesTwiceItsHeightRestsThenRisesOnceAndGoes) {
    Popup p = Make({30, 100}, 40);
    // With a height of 40 the first target is 100 + 2 * 40 = 180. The tolerance is one frame,
    // because the position is looked at only between frames.
    EXPECT_NEAR(RunUntil([&] { return p.At().y >= 180; }), 0.5, DT + 1e-4);
    EXPECT_EQ(p.At(), engine::Vec2(30, 180));  // lands exactly
    // The rest lasts 0.5 s, and the move shows only after the first frame of the second rise,
    // hence the extra DT.
    EXPECT_NEAR(RunUntil([&] { return p.At().y > 180; }), 0.5 + DT, DT + 1e-4);
    EXPECT_EQ(p.At().x, 30);
    auto* controller = p.handle.lock()->GetComponent<ScoreTextController>();
    EXPECT_EQ(controller->secondDestination, engine::Vec2(30, 220));
    // Read now because the controller will not exist after the last frame. 40 units in 0.5 s is 80
    // a second, about 1.33 a frame.
    const float step = controller->moveSpeed * DT;
    engine::Vec2 last = p.At();
    // The condition runs before each frame, so when the popup is found gone, last holds its
    // position from just before the final frame.
    const double secondRise = RunUntil([&] {
        if (!p.Alive()) return true;
        last = p.At();
        return false;
    });
    // The wait above already used one frame of this rise.
    EXPECT_NEAR(secondRise, 0.5 - DT, DT + 1e-4);
    EXPECT_FALSE(p.Alive());
    // Short of the top before the last frame, and at it (or past it) within that frame's step.
    EXPECT_LT(last.y, 220);
    EXPECT_GE(last.y + step, 220 - 1e-3);
    EXPECT_EQ(last.x, 30);
}

TEST_F(ScoreTextControllerTest, FadesInAboutTwoThirdsDuringTheFirstRiseAndOutAfterwards) {
    Popup p = Make({0, 0}, 40, 0);
    RunUntil([&] { return p.At().y >= 80; });
    EXPECT_NEAR(p.text->color.a, 0.63, 0.03);
    EXPECT_EQ(p.text->color.r, engine::UIText().color.r) << "only alpha changes";
    float rested = p.text->color.a;
    // Overwrites rested on every frame spent at 80, which leaves the alpha of the last resting
    // frame rather than that of the first.
    RunUntil([&] {
        if (p.At().y > 80) return true;
        rested = p.text->color.a;
        return false;
    });
    EXPECT_GT(rested, 0.85f) << "keeps fading in during the rest";
    float beforeGone = rested;
    RunUntil([&] {
        if (!p.Alive()) return true;
        beforeGone = p.text->color.a;
        return false;
    });
    EXPECT_LT(beforeGone, rested * 0.5f);
    EXPECT_GT(beforeGone, 0.2f) << "still partly visible when it goes";
}

TEST_F(ScoreTextControllerTest, TwoPopupsOfOneFrameMoveInStepAndGoTogether) {
    Popup a = Make({5, 5}, 30);
    Popup b = Make({5, 5}, 30);
    while (a.Alive() && b.Alive() && eng.Time().time < 5) {
        // Exact equality is meant: both popups start from the same numbers and receive the same
        // frames. The loop stops as soon as one goes, so the checks after it also show that the
        // other went in that same frame.
        ASSERT_EQ(a.At(), b.At());
        ASSERT_EQ(a.text->color.a, b.text->color.a);
        eng.Frame(DT);
    }
    EXPECT_FALSE(a.Alive());
    EXPECT_FALSE(b.Alive());
}

TEST_F(ScoreTextControllerTest, FrozenTimeFreezesThePopup) {
    Popup p = Make({0, 0}, 40, 0.5f);
    // Ten frames are about 0.17 s, well inside the 0.5 s first rise.
    eng.RunFrames(10, DT);
    for (int phase : {1, 2}) {  // once while rising, once while resting
        SCOPED_TRACE(phase);
        if (phase == 2) RunUntil([&] { return p.At().y >= 80; });
        const engine::Vec2 at = p.At();
        const float alpha = p.text->color.a;
        eng.Time().timeScale = 0;
        // 200 frames would be 3.3 s of running time, more than the popup's whole life of 1.5 s.
        eng.RunFrames(200, DT);
        EXPECT_EQ(p.At(), at);
        EXPECT_EQ(p.text->color.a, alpha);
        EXPECT_TRUE(p.Alive());
        eng.Time().timeScale = 1;
    }
    RunUntil([&] { return !p.Alive(); });
    EXPECT_FALSE(p.Alive());
}

TEST_F(ScoreTextControllerTest, TemplateDurationsCarryOverToCopies) {
    auto tmpl = engine::GameObject::CreateTemplate("popup template");
    tmpl->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 10});
    tmpl->AddComponent<engine::UIText>();
    auto* controller = tmpl->AddComponent<ScoreTextController>();
    controller->firstMovingDuration = 0.25f;
    // Without a rest the life is 0.25 + 0 + 0.25 = 0.5 s, against 1.5 s with the defaults, so a
    // copy that lost these values would miss the bound below.
    controller->delayBetweenTwoMovement = 0;
    controller->secondMovingDuration = 0.25f;
    std::weak_ptr<engine::GameObject> copy = engine::Instantiate(*tmpl)->Handle();
    // Waits until the object is really freed, not just marked destroyed, which is why the
    // tolerance is wider than one frame.
    EXPECT_NEAR(RunUntil([&] { return copy.expired(); }), 0.5, 3 * DT);
}

TEST(ScorePopupPlacementTest, APopupStaysInsideItsAreaForItsWholeRiseAndClearOfTheOthers) {
    const ScoreTextControllerSettings timing;
    // Left, bottom, width and height: the edges lie at ±540 and ±960. Positions are popup centres,
    // so with a width of 400 x may reach 540 - 200 = 340, and with a height of 100 the lowest y is
    // -960 + 50 = -910.
    const engine::Rect area{-540, -960, 1080, 1920};
    const engine::Vec2 size{400, 100};
    const float rise = ScorePopupRise(timing, size.y, ScorePopupLife(timing));
    EXPECT_FLOAT_EQ(rise, 300) << "twice its height, then once more";
    struct Case {
        engine::Vec2 wanted, expected;
    } alone[] = {
        {{0, 0}, {0, 0}},
        {{500, 0}, {340, 0}},       // off the right edge
        {{-700, 0}, {-340, 0}},     // off the left edge
        {{0, 900}, {0, 960 - 50 - 300}},  // would rise off the top
        {{0, -990}, {0, -910}},     // below the bottom
    };
    for (const Case& c : alone) {
        const engine::Vec2 at = PlaceScorePopup(c.wanted, size, timing, area, {});
        EXPECT_NEAR(at.x, c.expected.x, 1e-3) << c.wanted.x << "," << c.wanted.y;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3) << c.wanted.x << "," << c.wanted.y;
    }

    // Three scored at one point in one moment, then one more a little later: no two ever meet.
    std::vector<ScorePopupPath> placed;
    // Ages are kept relative to the first three. For -0.3 the older popups are moved to age 0.3
    // while the new one is placed, then the shift is undone for all, leaving them at 0 and the new
    // one at -0.3: it starts 0.3 s later.
    for (float age : {0.0f, 0.0f, 0.0f, -0.3f}) {
        for (auto& p : placed) p.age -= age;  // the older ones are further on
        const engine::Vec2 at = PlaceScorePopup({100, -400}, size, timing, area, placed);
        placed.push_back({at, size, 0, timing});
        for (auto& p : placed) p.age += age;
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            for (float t = 0; t < ScorePopupLife(timing); t += 0.01f) {
                const float ai = placed[i].age + t, aj = placed[j].age + t;
                // A pair can only collide while both are on screen, so moments before either
                // starts or after either ends are skipped.
                if (ai < 0 || aj < 0 || ai > ScorePopupLife(timing) || aj > ScorePopupLife(timing)) continue;
                const float yi = placed[i].start.y + ScorePopupRise(timing, size.y, ai);
                const float yj = placed[j].start.y + ScorePopupRise(timing, size.y, aj);
                // Positions are centres, so a vertical distance of one full height means the two
                // just touch at most, whatever their x.
                EXPECT_GE(std::fabs(yi - yj), size.y) << i << " and " << j << " meet at " << t;
            }
}

}  // namespace
}  // namespace cheesepot
