#include "screens/ScoreTextController.h"

#include <gtest/gtest.h>

#include <memory>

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

    struct Popup {
        std::weak_ptr<engine::GameObject> handle;
        engine::RectTransform* rect;
        engine::UIText* text;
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
        static_cast<ScoreTextControllerSettings&>(*o->AddComponent<ScoreTextController>()) = settings;
        return {o->Handle(), rect, text};
    }
    // Runs frames until the predicate holds; the game time it took.
    double RunUntil(const std::function<bool()>& done, double limit = 5) {
        const double start = eng.Time().time;
        while (!done() && eng.Time().time - start < limit) eng.Frame(DT);
        return eng.Time().time - start;
    }

    engine::Engine eng;
};

TEST_F(ScoreTextControllerTest, RisesTwiceItsHeightRestsThenRisesOnceAndGoes) {
    Popup p = Make({30, 100}, 40);
    EXPECT_NEAR(RunUntil([&] { return p.At().y >= 180; }), 0.5, DT + 1e-4);
    EXPECT_EQ(p.At(), engine::Vec2(30, 180));  // lands exactly
    EXPECT_NEAR(RunUntil([&] { return p.At().y > 180; }), 0.5 + DT, DT + 1e-4);
    EXPECT_EQ(p.At().x, 30);
    auto* controller = p.handle.lock()->GetComponent<ScoreTextController>();
    EXPECT_EQ(controller->secondDestination, engine::Vec2(30, 220));
    const float step = controller->moveSpeed * DT;
    engine::Vec2 last = p.At();
    const double secondRise = RunUntil([&] {
        if (!p.Alive()) return true;
        last = p.At();
        return false;
    });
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
        ASSERT_EQ(a.At(), b.At());
        ASSERT_EQ(a.text->color.a, b.text->color.a);
        eng.Frame(DT);
    }
    EXPECT_FALSE(a.Alive());
    EXPECT_FALSE(b.Alive());
}

TEST_F(ScoreTextControllerTest, FrozenTimeFreezesThePopup) {
    Popup p = Make({0, 0}, 40, 0.5f);
    eng.RunFrames(10, DT);
    for (int phase : {1, 2}) {  // once while rising, once while resting
        SCOPED_TRACE(phase);
        if (phase == 2) RunUntil([&] { return p.At().y >= 80; });
        const engine::Vec2 at = p.At();
        const float alpha = p.text->color.a;
        eng.Time().timeScale = 0;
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
    controller->delayBetweenTwoMovement = 0;
    controller->secondMovingDuration = 0.25f;
    std::weak_ptr<engine::GameObject> copy = engine::Instantiate(*tmpl)->Handle();
    EXPECT_NEAR(RunUntil([&] { return copy.expired(); }), 0.5, 3 * DT);
}

}  // namespace
}  // namespace cheesepot
