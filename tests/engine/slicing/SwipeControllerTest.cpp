#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/input/Input.h"
#include "engine/slicing/Sliceable.h"
#include "engine/slicing/SwipeController.h"

using namespace engine;

namespace {
// 540 x 960 pixels over a camera of size 5: 96 pixels a world unit, (270, 480) is the origin.
Vec2 Screen(Vec2 world) { return {270 + world.x * 96, 480 + world.y * 96}; }

struct SwipeControllerTest : ::testing::Test {
    void SetUp() override {
        Graphics::UseHeadless(540, 960);
        auto* camera = CreateGameObject("Main Camera");
        camera->SetTag(Camera::MAIN_CAMERA_TAG);
        camera->AddComponent<Camera>();
        swiper = CreateGameObject("Swipe")->AddComponent<SwipeController>();
        block = CreateGameObject("Block");
        block->AddComponent<Sliceable>()->SetOutline({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        engine.Frame(0.016f);
    }

    void Drag(Vec2 from, Vec2 to) {
        Input::InjectTouchBegan(0, Screen(from));
        engine.Frame(0.016f);
        Input::InjectTouchMoved(0, Screen((from + to) * 0.5f));
        engine.Frame(0.016f);
        EXPECT_TRUE(swiper->IsDragging());
        EXPECT_NEAR(swiper->SegmentStart().x, from.x, 1e-3);
        EXPECT_NEAR(swiper->SegmentEnd().y, ((from + to) * 0.5f).y, 1e-3);
        Input::InjectTouchEnded(0, Screen(to));
        engine.Frame(0.016f);
        engine.Frame(0.016f);
    }

    Engine engine;
    SwipeController* swiper = nullptr;
    GameObject* block = nullptr;
};
}  // namespace

TEST_F(SwipeControllerTest, ADragCutsFromPressToRelease) {
    std::weak_ptr<GameObject> handle = block->Handle();
    Drag({0, -3}, {0.2f, 3});
    EXPECT_FALSE(swiper->IsDragging());
    EXPECT_TRUE(handle.expired());
}

TEST_F(SwipeControllerTest, ASwipeShorterThanTheMinimumCutsNothing) {
    swiper->minSwipeLength = 10;
    Drag({0, -3}, {0.2f, 3});
    EXPECT_FALSE(block->IsDestroyed());
    EXPECT_FALSE(swiper->Swipe({0, -3}, {0, 3}));
}

// A drag that begins on a UI element belongs to the UI: it cuts nothing, even when it ends
// across the block; the next drag from open ground cuts.
TEST_F(SwipeControllerTest, ADragThatStartsOnAUIElementCutsNothing) {
    // The lower half of the screen is a button.
    Input::SetUIHitTest([](Vec2 screen) { return screen.y < 200; });
    std::weak_ptr<GameObject> handle = block->Handle();
    Input::InjectTouchBegan(0, Screen({0, -3}));
    engine.Frame(0.016f);
    EXPECT_FALSE(swiper->IsDragging());
    Input::InjectTouchMoved(0, Screen({0.1f, 0}));
    engine.Frame(0.016f);
    Input::InjectTouchEnded(0, Screen({0.2f, 3}));
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_FALSE(handle.expired());
    Input::SetUIHitTest(nullptr);
    Drag({0, -3}, {0.2f, 3});
    EXPECT_TRUE(handle.expired());
}
