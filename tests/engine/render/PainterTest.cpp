// Pictures drawn under a scale: bilinear samples, and the same pixels whether drawn at once, in
// tiles over the drawing threads, or under a map that is not axis-aligned; a recorded frame sees
// a picture's changes between frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>

#include "engine/core/Affine2D.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/Painter.h"

namespace engine {
namespace {

// A small picture of varied colours and alphas.
Image Checker() {
    Image picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.SetPixel(x, y, {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 60), static_cast<uint8_t>(200 - x * 20),
                                    static_cast<uint8_t>((x + y) % 3 == 0 ? 255 : 90 + 30 * y)});
    return picture;
}

Image Canvas() { return Image(97, 71, {30, 40, 50, 255}); }

TEST(PainterTest, AScaledPictureSamplesBetweenItsPixels) {
    Image picture(2, 1);
    picture.SetPixel(0, 0, {0, 0, 0, 255});
    picture.SetPixel(1, 0, {255, 255, 255, 255});
    Image target(20, 4, {9, 9, 9, 255});
    Painter painter(target);
    painter.DrawImage(picture, {0, 0, 2, 1}, Affine2D::Scale({10, 4}), {1, 1, 1, 1});
    EXPECT_EQ(target.GetPixel(2, 2).r, 0) << "the left pixel's middle";
    EXPECT_EQ(target.GetPixel(17, 2).r, 255) << "the right pixel's middle";
    EXPECT_NEAR(target.GetPixel(10, 2).r, 140, 12) << "half way";
    EXPECT_LT(target.GetPixel(8, 2).r, target.GetPixel(11, 2).r);
}

TEST(PainterTest, AScaledPictureDrawsTheSamePixelsAtOnceAndInTiles) {
    const Image picture = Checker();
    const Affine2D map{9.3f, 0, 0, 7.7f, 11.4f, 6.2f};
    Image once = Canvas();
    Painter direct(once);
    direct.DrawImage(picture, {0.5f, 0, 6.5f, 5}, map, {1, 0.8f, 0.9f, 0.9f});

    Image tiled = Canvas();
    Painter recorded(tiled);
    FrameRecorder recorder;
    DrawWorkers workers(3);
    recorder.Begin(recorded);
    recorded.DrawImage(picture, {0.5f, 0, 6.5f, 5}, map, {1, 0.8f, 0.9f, 0.9f});
    recorder.Play(recorded, workers);
    for (int y = 0; y < once.Height(); ++y)
        for (int x = 0; x < once.Width(); ++x) ASSERT_EQ(once.GetPixel(x, y), tiled.GetPixel(x, y)) << x << "," << y;
}

// The same calls two frames running, with the drawn picture changed in between (through its
// pixels, or by a painter drawing into it): the second frame shows the picture as it is now.
TEST(PainterTest, ARecordedFrameRedrawsAPictureThatChangedSinceTheLastFrame) {
    const Affine2D map{9.3f, 0, 0, 7.7f, 11.4f, 6.2f};
    const std::function<void(Image&)> changes[] = {
        [](Image& p) { p.SetPixel(3, 2, {255, 0, 0, 255}); },
        [](Image& p) { p.Pixels()[10] = {0, 255, 0, 255}; },
        [](Image& p) { Painter(p).FillCircle({3, 2}, 1.5f, {0, 0, 1, 1}); },
    };
    for (size_t k = 0; k < std::size(changes); ++k) {
        Image picture = Checker();
        Image tiled = Canvas();
        Painter recorded(tiled);
        FrameRecorder recorder;
        DrawWorkers workers(2);
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) changes[k](picture);
            recorder.Begin(recorded);
            recorded.Clear({0.1f, 0.2f, 0.3f, 1});
            recorded.DrawImage(picture, {0, 0, 7, 5}, map, {1, 1, 1, 1});
            recorder.Play(recorded, workers);
        }
        Image once = Canvas();
        Painter direct(once);
        direct.Clear({0.1f, 0.2f, 0.3f, 1});
        direct.DrawImage(picture, {0, 0, 7, 5}, map, {1, 1, 1, 1});
        ASSERT_EQ(once.Pixels(), tiled.Pixels()) << "change " << k;
        EXPECT_GT(recorder.LastPlay().drawn, 0) << "change " << k;
    }
}

TEST(PainterTest, AnAxisAlignedScaleDrawsAsTheSameScaleWithAVanishingTurn) {
    // The axis-aligned case runs its own loop; a turn too small to move a sample runs the general one.
    const Image picture = Checker();
    const Affine2D straight{9.3f, 0, 0, 7.7f, 11.4f, 6.2f};
    const float turn = 1e-7f;
    const Affine2D turned{9.3f * std::cos(turn), 7.7f * -std::sin(turn), 9.3f * std::sin(turn), 7.7f * std::cos(turn), 11.4f,
                          6.2f};
    ASSERT_NE(turned.b, 0.0f);
    Image a = Canvas(), b = Canvas();
    Painter(a).DrawImage(picture, {0, 0, 7, 5}, straight, {1, 1, 1, 1});
    Painter(b).DrawImage(picture, {0, 0, 7, 5}, turned, {1, 1, 1, 1});
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Pixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            EXPECT_LE(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b), 3) << x << "," << y;
            differing += !(p == q);
        }
    EXPECT_LT(differing, a.Width() * a.Height() / 50);
}

// An opaque picture drawn straight over a large part of the frame hides what was drawn before it:
// the recorded frame skips those calls there and still shows what drawing at once shows, as the
// picture moves and frames are drawn again in part.
TEST(PainterTest, CallsUnderAnOpaquePictureMayBeSkippedWithoutChangingThePicture) {
    Image opaque(9, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) opaque.SetPixel(x, y, {static_cast<uint8_t>(x * 28), static_cast<uint8_t>(y * 40), 90, 255});
    const Image checker = Checker();
    auto draw = [&](Painter& p, float shift) {
        p.Clear({0.1f, 0.2f, 0.3f, 1});
        const Vec2 wedge[] = {{0, 0}, {190, 40}, {40, 140}};
        p.FillPolygon(wedge, {0.9f, 0.6f, 0.1f, 0.8f});
        p.DrawImage(opaque, {0, 0, 9, 6}, Affine2D{22.3f, 0, 0, 18.1f, -0.4f, 9.7f + shift}, {1, 1, 1, 1});
        p.DrawImage(opaque, {0, 0, 9, 6}, Affine2D::Translation({100.4f + shift, 70.6f}), {0.8f, 1, 0.9f, 1});
        p.DrawImage(checker, {0, 0, 7, 5}, Affine2D{9.3f, 0, 0, 7.7f, 60.4f, 30.2f}, {1, 1, 1, 1});
        p.FillCircle({120, 90}, 30, {0.2f, 0.9f, 0.4f, 0.6f});
    };
    Image tiled(200, 150, {30, 40, 50, 255});
    Painter recorded(tiled);
    FrameRecorder recorder;
    DrawWorkers workers(3);
    for (float shift : {0.0f, 0.0f, 7.5f, 11.2f}) {
        recorder.Begin(recorded);
        draw(recorded, shift);
        recorder.Play(recorded, workers);
        Image once(200, 150, {30, 40, 50, 255});
        Painter direct(once);
        draw(direct, shift);
        ASSERT_EQ(once.Pixels(), tiled.Pixels()) << "shift " << shift;
    }
}

TEST(PainterTest, AGrownMaskReachesItsRadiusWithASoftRoundEdge) {
    Image square(10, 10, {0, 0, 0, 255});
    const Image grown = GrownMask(square, 4);
    ASSERT_EQ(grown.Width(), 18);
    ASSERT_EQ(grown.Height(), 18);
    // The square sits at 4..13; beside its side, 3 pixels out are covered, the 4th half.
    EXPECT_EQ(grown.GetPixel(1, 9).a, 255);
    EXPECT_EQ(grown.GetPixel(0, 9).a, 128) << "the edge pixel half covered";
    EXPECT_EQ(grown.GetPixel(9, 17).a, 128);
    // Out from the corner the disc rounds it off: the alpha falls in steps, not at once.
    int partial = 0, last = 255;
    for (int k = 0; k <= 3; ++k) {
        const int a = grown.GetPixel(3 - k, 3 - k).a;
        EXPECT_LE(a, last) << k;
        partial += a > 0 && a < 255;
        last = a;
    }
    EXPECT_EQ(grown.GetPixel(0, 0).a, 0) << "the corner of the padding lies beyond the radius";
    EXPECT_GE(partial, 1);
    EXPECT_EQ(grown.GetPixel(9, 9), (Pixel{255, 255, 255, 255})) << "a white mask";
}

}  // namespace
}  // namespace engine
