// Scrolling a scroll view to its top at the end of the frame.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "stagedata/Utils.h"

namespace cheesepot::test {
namespace {

// Has no behaviour of its own; it is only there to run coroutines.
struct Runner : engine::BehaviourOf<Runner> {};

TEST(UtilsScrollTest, ScrollsToTheTopAtTheEndOfTheFrameAndEndsAtOnceWithoutAView) {
    engine::Log::SetEcho(false);
    engine::Engine engine;
    engine::Scene& scene = engine.ActiveScene();
    auto* runner = scene.CreateGameObject("Runner")->AddComponent<Runner>();
    // With a null view the coroutine finishes inside StartCoroutine, with no frame needed.
    EXPECT_TRUE(runner->StartCoroutine(Utils::ScrollToTop(nullptr)).Done());

    engine::Canvas* canvas = engine::UI::CreateCanvas(scene, "Canvas");
    auto* view = engine::UI::CreateElement(scene, "View", &canvas->transform())->GetComponent<engine::RectTransform>();
    view->SetSizeDelta({500, 400});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    auto* content = engine::UI::CreateElement(scene, "Content", &view->transform())->GetComponent<engine::RectTransform>();
    // Anchored along the view's top edge with the pivot at its own top, the content grows
    // downwards. At 1200 high in a 400 high view it leaves 800 to scroll, so top and bottom are
    // distinct positions.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    scroll->SetContent(content);
    scroll->SetViewport(view);
    engine.Frame(1.0f / 60);
    // Starts from the bottom, 0, and confirms it holds through a frame, so the later 1 can only
    // come from the coroutine.
    scroll->SetVerticalNormalizedPosition(0);
    engine.Frame(1.0f / 60);
    ASSERT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);

    // Starting the routine must not move the view yet; the jump to the top and the routine's end
    // both wait for the next frame.
    engine::RoutineHandle routine = runner->StartCoroutine(Utils::ScrollToTop(scroll));
    EXPECT_FALSE(routine.Done());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-4f);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(routine.Done());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4f);
}

}  // namespace
}  // namespace cheesepot::test
