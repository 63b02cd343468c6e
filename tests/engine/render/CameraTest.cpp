/*
 * Checks how a camera maps between world, viewport and screen coordinates, and which camera counts
 * as the main one. On a 540 × 960 screen an orthographic size of 5 makes the view 10 units high,
 * so one unit is 96 pixels; the expected numbers of the first two tests come from that.
 */
#include "support/HeadlessTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;
using test_support::HeadlessTest;

namespace {
class CameraTest : public HeadlessTest {};

TEST_F(CameraTest, ViewPointsSpanTheOrthographicView) {
    StartEngine(540, 960);
    Camera* cam = AddCamera();
    cam->transform().SetPosition({2, 1, -10});
    // Size 5 is half the view height; width follows the 9:16 screen.
    struct Case {
        float u, v;
        // The corner u = v = 0 lies at x = 2 - 2.8125 = -0.8125 and y = 1 - 5 = -4. A u of 1.1 is
        // not clamped: it falls a tenth of the view's width past the right edge, at x = 5.375.
        Vec2 world;
    } cases[] = {
        {0.5f, 0.5f, {2, 1}},
        {0, 0, {2 - 5 * 9.0f / 16.0f, -4}},
        {1, 1, {2 + 5 * 9.0f / 16.0f, 6}},
        {1.1f, 0.5f, {2 + 5 * 9.0f / 16.0f + 0.1f * 10 * 9.0f / 16.0f, 1}},
    };
    for (auto& c : cases) {
        Vec2 p = cam->ViewPoint(c.u, c.v);
        EXPECT_NEAR(p.x, c.world.x, 1e-4f) << c.u << "," << c.v;
        EXPECT_NEAR(p.y, c.world.y, 1e-4f) << c.u << "," << c.v;
        Vec3 viaViewport = cam->ViewportToWorldPoint({c.u, c.v, 0});
        EXPECT_NEAR(viaViewport.x, c.world.x, 1e-4f);
        EXPECT_NEAR(viaViewport.y, c.world.y, 1e-4f);
    }
}

TEST_F(CameraTest, WorldAndScreenConvertBothWays) {
    StartEngine(540, 960);
    Camera* cam = AddCamera();
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 96.0f);
    Vec3 s = cam->WorldToScreenPoint({1, -2, 0});
    EXPECT_NEAR(s.x, 270 + 96, 1e-3f);
    EXPECT_NEAR(s.y, 480 - 192, 1e-3f);
    // A depth of 10 comes back to z = 0 because the camera stands at z = -10.
    Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 10});
    EXPECT_NEAR(w.x, 1, 1e-4f);
    EXPECT_NEAR(w.y, -2, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f) << "screen z is a depth in front of the camera";
    Vec3 v = cam->WorldToViewportPoint({0, 5, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainCameraPrefersTheTagThenTheLowestDepth) {
    auto* a = scene().CreateGameObject("a")->AddComponent<Camera>();
    a->depth = 5;
    auto* b = scene().CreateGameObject("b")->AddComponent<Camera>();
    b->depth = 1;
    EXPECT_EQ(Camera::Main(), b);
    a->gameObject()->SetTag(Camera::MAIN_CAMERA_TAG);
    EXPECT_EQ(Camera::Main(), a);
    // Disabling takes the camera out of the choice although it still carries the tag.
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
}

}  // namespace
