/*
 * Draws small scenes without a display and reads single pixels back to check sorting, culling,
 * shapes, materials, trails, the fallback picture, screenshots and off-screen cameras. The usual
 * path is to add a camera, build objects, call Frame and then sample through AtWorld, which turns
 * a world point into a screen pixel. A change to the scene shows in the pixels only after another
 * Frame or an explicit Render.
 */
#include <filesystem>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "support/HeadlessTest.h"
#include "support/Scratch.h"

using namespace engine;
using test_support::HeadlessTest;
using test_support::Near;

namespace {
const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1}, BLACK{0, 0, 0, 1};

class DrawingTest : public HeadlessTest {
protected:
    SpriteRenderer* AddBox(const char* name, Color color, Vec2 size = {2, 2}, Vec2 at = {0, 0}) {
        auto* o = scene().CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Box(size);
        r->color = color;
        return r;
    }
    // The screen pixel under a world point.
    Pixel AtWorld(Vec2 world) {
        // Needs a main camera in the scene. The casts cut the fraction off, which picks the pixel
        // that contains the point.
        Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(DrawingTest, SortingLayerThenOrderThenObjectLayerThenEnableOrder) {
    struct Case {
        const char* what;
        int layerA, orderA, objA, layerB, orderB, objB;
        bool aOnTop;
    } cases[] = {
        {"sorting layer wins over order", 1, 0, 0, 0, 5, 0, true},
        {"order within a sorting layer", 0, 2, 0, 0, 1, 0, true},
        {"object layer breaks ties", 0, 0, 3, 0, 0, 1, true},
        {"later enabled draws on top", 0, 0, 0, 0, 0, 0, false},
    };
    for (auto& c : cases) {
        StartEngine(108, 192);
        AddCamera();
        SpriteRenderer* a = AddBox("a", RED);
        // Added after a, so b is also enabled later. That alone decides the last case, where all
        // other keys are equal and blue must win.
        SpriteRenderer* b = AddBox("b", BLUE);
        a->sortingLayer = c.layerA, a->sortingOrder = c.orderA, a->gameObject()->SetLayer(c.objA);
        b->sortingLayer = c.layerB, b->sortingOrder = c.orderB, b->gameObject()->SetLayer(c.objB);
        Frame();
        EXPECT_TRUE(Near(AtWorld({0, 0}), c.aOnTop ? RED : BLUE)) << c.what;
    }
}

TEST_F(DrawingTest, CameraDrawsOnlyTheLayersItSees) {
    Camera* cam = AddCamera(BLACK);
    SpriteRenderer* box = AddBox("box", RED);
    box->gameObject()->SetLayer(3);
    // Bit n of the mask stands for object layer n. Clearing bit 3 hides the box and leaves the
    // other layers visible.
    cam->cullingMask = ~(1u << 3);
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0}), BLACK));
    cam->cullingMask = ~0u;
    Frame();
    EXPECT_TRUE(Near(AtWorld({0, 0}), RED));
}

TEST_F(DrawingTest, ShapesFollowTheTransformAndCirclesAreRound) {
    AddCamera(BLACK);
    auto* circle = AddBox("circle", RED);
    circle->sprite = Sprite::Circle(2);
    circle->transform().SetPosition({1, 1});
    circle->transform().SetLocalScale({2, 2, 1});  // radius 2 world units
    Frame();
    EXPECT_TRUE(Near(AtWorld({1, 1}), RED));
    EXPECT_TRUE(Near(AtWorld({1 + 1.8f, 1}), RED));
    // The point is 1.5 away on both axes, so it is inside the ±2 bounding box but about 2.12 from
    // the centre, beyond the radius of 2.
    EXPECT_TRUE(Near(AtWorld({1 + 1.5f, 1 + 1.5f}), BLACK)) << "the corner of the bounding box is outside the disc";
}

TEST_F(DrawingTest, MeshFillsAConcavePolygonWithItsMaterialColour) {
    AddCamera(BLACK);
    auto* o = scene().CreateGameObject("piece");
    auto* mesh = o->AddComponent<MeshRenderer>();
    // An L: the upper right quarter is the notch.
    mesh->SetPolygon({{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}});
    mesh->SetMaterialColor(BLUE);
    Frame();
    // The first two samples lie in the two arms of the L. The third is the middle of the notch,
    // which a fill of the bounding rectangle would cover.
    EXPECT_TRUE(Near(AtWorld({-1, 1}), BLUE));
    EXPECT_TRUE(Near(AtWorld({1, -1}), BLUE));
    EXPECT_TRUE(Near(AtWorld({1, 1}), BLACK));
}

TEST_F(DrawingTest, CopiesShareAMaterialUntilOneChangesItsColour) {
    auto tmpl = GameObject::CreateTemplate("piece");
    auto* mesh = tmpl->AddComponent<MeshRenderer>();
    mesh->material = std::make_shared<Material>(RED);
    GameObject* a = scene().Instantiate(*tmpl);
    GameObject* b = scene().Instantiate(*tmpl);
    // Both copies start with the template's material. Setting a colour has to give this copy a
    // material of its own, or b and the template would turn blue with it.
    a->GetComponent<MeshRenderer>()->SetMaterialColor(BLUE);
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->MaterialColor(), BLUE);
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->MaterialColor(), RED);
    EXPECT_EQ(mesh->MaterialColor(), RED);
}

TEST_F(DrawingTest, TrailLeavesAFadingLineBehindAMovingObject) {
    AddCamera(BLACK);
    auto* o = scene().CreateGameObject("mover");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->startWidth = trail->endWidth = 0.3f;
    trail->startColor = trail->endColor = RED;
    // Eleven frames carry the object from x = -2 to x = 2 in steps of 0.4.
    for (int i = 0; i <= 10; ++i) {
        o->transform().SetPosition({-2 + 0.4f * i, 0});
        Frame();
    }
    EXPECT_GE(trail->PositionCount(), 10u);
    // x = -1 lies between the stops at -1.2 and -0.8, so this checks the line drawn between two
    // recorded points.
    EXPECT_TRUE(Near(AtWorld({-1, 0}), RED, 30));
    // After the trail's time every point has gone.
    for (int i = 0; i < 70; ++i) Frame();
    // The object now rests at x = 2, so the one point left is far from the sampled place, which
    // shows the background again.
    EXPECT_EQ(trail->PositionCount(), 1u) << "only the resting position stays";
    EXPECT_TRUE(Near(AtWorld({-1, 0}), BLACK));
}

TEST_F(DrawingTest, MissingPictureLogsOneErrorAndShowsTheFallback) {
    AddCamera(BLACK);
    // Emptied first so that the count below covers this load alone.
    Log::Clear();
    SpriteRenderer* r = AddBox("pic", RED);
    // Replaces the red tint, which would take the blue out of the fallback picture and fail the
    // check on p.b.
    r->color = Color{};
    r->sprite = Sprite::Load("Sprites/no_such_picture");
    EXPECT_EQ(Log::Count(LogLevel::Error, "no_such_picture"), 1u);
    Frame();
    Pixel p = AtWorld({-0.3f, -0.3f});
    // High red and blue with little green: the fallback is magenta.
    EXPECT_GT(p.r, 200);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.g, 50);
}

TEST_F(DrawingTest, CaptureAtTheEndOfTheFrameMatchesTheDrawnFrameInPng) {
    AddCamera(BLACK);
    AddBox("box", RED, {2, 2}, {-1, 2});
    const engine::test::ScratchFolder scratch;
    const auto file = scratch / "capture.png";
    struct Shooter : BehaviourOf<Shooter> {
        std::filesystem::path file;
        // The request comes during Update, before this frame is drawn, yet the file must hold this
        // frame's finished picture. The write therefore has to wait until drawing is done.
        void Update(float) override { ScreenCapture::CaptureScreenshot(file); }
    };
    auto* shooter = scene().CreateGameObject("shooter")->AddComponent<Shooter>();
    shooter->file = file;
    Frame();
    shooter->SetEnabled(false);
    auto png = Image::ReadPng(file);
    ASSERT_TRUE(png.Ok()) << png.ErrorText();
    Image frame = ScreenCapture::CaptureScreenshotAsImage();
    ASSERT_EQ(png->Width(), 108);
    ASSERT_EQ(png->Height(), 192);
    EXPECT_EQ(png->Pixels(), frame.Pixels()) << "the file holds the frame as drawn, row 0 at the bottom";
    // The view is 10 units over 192 rows, 19.2 pixels to a unit. The box centre (-1, 2) is thus
    // about 19 pixels left of the middle column 54 and 38 above the middle row 96.
    EXPECT_TRUE(Near(png->GetPixel(54 - 19, 96 + 38), RED));
    Image block = ScreenCapture::ReadPixels(40, 100, 10, 10);
    EXPECT_EQ(block.Width(), 10);
    // The block's own origin corresponds to pixel (40, 100) of the whole frame.
    EXPECT_EQ(block.GetPixel(0, 0), frame.GetPixel(40, 100));
}

}  // namespace

TEST_F(DrawingTest, CameraWithATargetTextureDrawsOffScreenAtTheTexturesSize) {
    StartEngine(108, 192);
    Camera* screen = AddCamera(BLACK);
    auto* captureObject = scene().CreateGameObject("capture");
    captureObject->transform().SetPosition({0, 0, -10});
    auto* capture = captureObject->AddComponent<Camera>();
    capture->backgroundColor = BLUE;
    capture->orthographicSize = 2;
    // Disabled, so the ordinary frame passes it by; it draws only through the direct call to
    // Render.
    capture->SetEnabled(false);
    AddBox("box", RED, {2, 2});

    RenderTexture target(230, 130, 16);
    capture->targetTexture = &target;
    // While a target is set, the camera's pixel size is the texture's and not the screen's.
    EXPECT_EQ(capture->PixelWidth(), 230);
    EXPECT_EQ(capture->PixelHeight(), 130);
    capture->Render();
    // The camera holds a plain pointer to a local texture and stays in the scene, so the pointer
    // is cleared before the texture goes out of scope.
    capture->targetTexture = nullptr;

    // The box spans half the 4-unit view height: the middle is red, the sides the camera's blue.
    Image picture = target.ReadPixels(0, 0, 230, 130);
    // 130 rows for 4 units are 32.5 pixels a unit, so the box covers about x 83 to 147 and y 33 to
    // 97. The next two samples lie below it and to its left.
    EXPECT_TRUE(Near(picture.GetPixel(115, 65), RED));
    EXPECT_TRUE(Near(picture.GetPixel(115, 20), BLUE));
    EXPECT_TRUE(Near(picture.GetPixel(10, 65), BLUE));
    EXPECT_EQ(target.DepthBits(), 16);
    // The screen is untouched by the disabled capture camera and keeps its own size.
    Frame();
    EXPECT_EQ(screen->PixelWidth(), 108);
    EXPECT_TRUE(Near(At(5, 96), BLACK));
}
