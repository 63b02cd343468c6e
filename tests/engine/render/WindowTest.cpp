/*
 * Checks the window backend on SDL's dummy video driver, along with the frame statistics and their
 * overlay. A window test opens an SdlBackend through the fixture, paints it, sends it events or
 * switches its mode, and then reads back sizes, touches or pixels from the engine or straight from
 * SDL. Two coordinate systems meet here: the engine's images, painter and touches count rows from
 * the bottom, SDL's events and pixels from the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Graphics.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SdlBackend.h"
#include "support/RunArgs.h"
#include "support/Scratch.h"

using namespace engine;
using test_support::RunArgs;

namespace {
// Windows on SDL's drawing-only video driver: no display needed.
class WindowTest : public ::testing::Test {
protected:
    // A window of width × height points whose picture has the given shape, its first frame begun
    // (null when none opens).
    SdlBackend* Open(int width, int height, int shapeWidth, int shapeHeight,
                     SdlBackend::Presenting how = SdlBackend::DefaultPresenting()) {
        SdlBackend::WindowState place;
        place.width = width;
        place.height = height;
        // The old window goes first, so the fixture never holds two at once; the tests that look
        // the window up by id rely on finding just one.
        m_window.reset();
        auto opened = SdlBackend::Open("test", place, shapeWidth, shapeHeight, how);
        // An EXPECT in a helper records the failure but does not stop the test, so callers still
        // have to check for null.
        EXPECT_TRUE(opened.Ok()) << opened.ErrorText();
        if (opened) m_window = std::move(opened).Value();
        if (m_window) m_window->BeginFrame();
        return m_window.get();
    }
    void Close() { m_window.reset(); }

private:
    // The order of these two members matters: the driver is set before a window can open and, as
    // members are destroyed in reverse, outlasts it.
    engine::test::ScopedEnv m_driver{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<SdlBackend> m_window;
};

TEST(LetterboxTest, PictureKeepsItsShapeCentredInAnyWindow) {
    struct Case {
        int surfaceW, surfaceH;
        SdlBackend::Box box;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // the same shape: no bars
        {1200, 800, {375, 0, 450, 800}},   // wide: bars left and right
        {540, 1500, {0, 270, 540, 960}},   // tall: bars above and below
        {1920, 1080, {656, 0, 608, 1080}}, // a landscape monitor
        {1, 1, {0, 0, 1, 1}},              // never empty
    };
    for (const Case& c : cases) {
        // The picture is 9:16. In 1200 x 800 the height decides: 800 * 1080 / 1920 = 450 wide,
        // leaving (1200 - 450) / 2 = 375 on each side. In 1920 x 1080 the width of 607.5 becomes
        // 608, and in 1 x 1 a width of 0.56 ends as 1.
        const auto box = SdlBackend::Letterbox(c.surfaceW, c.surfaceH, 1080, 1920);
        EXPECT_EQ(box.x, c.box.x) << c.surfaceW << "x" << c.surfaceH;
        EXPECT_EQ(box.y, c.box.y) << c.surfaceW << "x" << c.surfaceH;
        EXPECT_EQ(box.width, c.box.width) << c.surfaceW << "x" << c.surfaceH;
        EXPECT_EQ(box.height, c.box.height) << c.surfaceW << "x" << c.surfaceH;
    }
}

TEST_F(WindowTest, PointerOverTheBarsMapsOntoThePicture) {
    SdlBackend* opened = Open(1200, 800, 1080, 1920);
    ASSERT_NE(opened, nullptr);
    SdlBackend& window = *opened;
    ASSERT_EQ(window.Width(), 450);
    ASSERT_EQ(window.Height(), 800);
    Engine engine;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 375 + 45;  // 45 points into the picture, 200 from the top
    press.button.y = 200;
    SDL_PushEvent(&press);
    window.PollEvents(engine);
    // The press is read after the frame changes: x is 420 - 375 = 45, and y is 800 - 200 = 600,
    // turned to count from the bottom.
    Input::EndFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 45);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 600) << "rows count from the bottom";
}

TEST_F(WindowTest, FramesReachTheWindowTopRowFirstEitherWay) {
    for (auto how : {SdlBackend::Presenting::Surface, SdlBackend::Presenting::Renderer}) {
        const bool surface = how == SdlBackend::Presenting::Surface;
        SdlBackend* opened = Open(90, 160, 90, 160, how);
        ASSERT_NE(opened, nullptr);
        SdlBackend& window = *opened;
        ASSERT_EQ(window.PresentsBy(), how);
        // The bottom half red, the top half blue.
        window.Paint().Clear(Color{0, 0, 1, 1});
        // y 0 is the bottom row here, so the red covers rows 0 to 79 of 160. In the window's
        // top-down rows it begins at 80, which puts row 10 in the blue and row 150 in the red.
        window.Paint().FillRect(Rect{0, 0, 90, 80}, Color{1, 0, 0, 1});
        window.Present();
        // The one window open is this test's.
        SDL_Window* sdl = nullptr;
        // SDL numbers windows from 1 upwards and gives null for an id not in use, so the first hit
        // is the open window.
        for (Uint32 id = 1; id < 256 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);
        ASSERT_NE(sdl, nullptr);
        auto pixel = [&](int x, int y) {
            uint32_t argb = 0;
            if (surface) {
                SDL_Surface* shown = SDL_GetWindowSurface(sdl);
                // Converting one pixel spares the test from knowing the surface's format. The
                // offset uses pitch, as a row may be padded beyond its pixels.
                SDL_ConvertPixels(1, 1, shown->format->format,
                                  static_cast<uint8_t*>(shown->pixels) + y * shown->pitch + x * shown->format->BytesPerPixel,
                                  shown->pitch, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
            } else {
                SDL_Rect one{x, y, 1, 1};
                SDL_RenderReadPixels(SDL_GetRenderer(sdl), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
            }
            return argb & 0xFFFFFFu;
        };
        EXPECT_EQ(pixel(45, 10), 0x0000FFu) << (surface ? "surface" : "renderer");
        EXPECT_EQ(pixel(45, 150), 0xFF0000u) << (surface ? "surface" : "renderer");
        Close();
    }
}

TEST_F(WindowTest, TheSurfaceGetsBlackBarsAroundThePicture) {
    // A 90 wide picture in a 200 wide window leaves (200 - 90) / 2 = 55 on each side, so the
    // picture covers x 55 to 144.
    SdlBackend* opened = Open(200, 160, 90, 160, SdlBackend::Presenting::Surface);
    ASSERT_NE(opened, nullptr);
    opened->Paint().Clear(Color{1, 1, 1, 1});
    opened->Present();
    SDL_Window* sdl = nullptr;
    for (Uint32 id = 1; id < 256 && !sdl; ++id) sdl = SDL_GetWindowFromID(id);
    ASSERT_NE(sdl, nullptr);
    SDL_Surface* shown = SDL_GetWindowSurface(sdl);
    auto at = [&](int x, int y) {
        uint32_t argb = 0;
        SDL_ConvertPixels(1, 1, shown->format->format,
                          static_cast<uint8_t*>(shown->pixels) + y * shown->pitch + x * shown->format->BytesPerPixel,
                          shown->pitch, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return argb & 0xFFFFFFu;
    };
    EXPECT_EQ(at(10, 80), 0x000000u);   // the bar on the left
    EXPECT_EQ(at(100, 80), 0xFFFFFFu);  // the picture, 90 wide in the middle
    EXPECT_EQ(at(190, 80), 0x000000u);  // the bar on the right
}

TEST_F(WindowTest, LeavingFullScreenGivesBackAPictureThatFitsTheWindow) {
    SdlBackend* opened = Open(180, 320, 90, 160);
    ASSERT_NE(opened, nullptr);
    SdlBackend& window = *opened;
    window.SetFullscreen(true);
    window.BeginFrame();
    window.SetFullscreen(false);
    window.BeginFrame();
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_EQ(window.Width(), 180);
    EXPECT_EQ(window.Height(), 320);
}

TEST(TextureCopyTest, RowsTurnTopDownInEitherOrder) {
    Image frame(3, 200);
    // Each pixel carries its own place, y in red and x in green, so a row or column gone astray
    // shows. With 200 rows, y still fits in a byte.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 3; ++x)
            frame.SetPixel(x, y, Pixel{static_cast<uint8_t>(y), static_cast<uint8_t>(x), 7, 200});
    constexpr int PITCH = 16;  // a row of 3 pixels padded to 16 bytes
    std::vector<uint8_t> rgba(PITCH * 200), argb(PITCH * 200);
    SdlBackend::CopyToTexture(frame, rgba.data(), PITCH, SdlBackend::TextureOrder::Rgba);
    SdlBackend::CopyToTexture(frame, argb.data(), PITCH, SdlBackend::TextureOrder::PackedArgb);
    // Row 63 holds the frame's y 199 - 63 = 136. At x 2 the bytes are 136, 2, 7, 200 in Rgba
    // order, and the packed word is 0xC8880207: alpha, red, green, blue from the top byte down.
    for (int row : {0, 1, 63, 64, 199}) {
        const int y = 199 - row;  // the texture's top row is the frame's last
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = rgba.data() + row * PITCH + x * 4;
            EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[2], p[3]}), (std::vector<uint8_t>{uint8_t(y), uint8_t(x), 7, 200}));
            uint32_t word;
            // Copied as a whole word, so the check is about its value and not about the byte order
            // of the machine.
            std::memcpy(&word, argb.data() + row * PITCH + x * 4, 4);
            EXPECT_EQ(word, 200u << 24 | uint32_t(y) << 16 | uint32_t(x) << 8 | 7u) << row << "," << x;
        }
    }
}

TEST_F(WindowTest, PlaceAndSizeAreRememberedBetweenRuns) {
    engine::test::ScratchFolder data;
    // The run gets the same folder as --data, so the test reads the entry the run stored. Without
    // --headless a window is opened, on the fixture's dummy driver.
    Settings::UseFile(data.Path() / Settings::FILE_NAME);
    EXPECT_EQ(RunArgs({"cheesepot", "--frames", "2", "--width", "300", "--height", "400", "--data", data.Path().string()}, {}), 0);
    const std::string first = Settings::GetString("window");
    // The entry is compared from the width on, which leaves the two numbers before it free.
    EXPECT_NE(first.find("300 400 0"), std::string::npos) << first;
    // Without a size the next run opens as the last one was left.
    Settings::SetString("window", "20 30 360 500 0");
    EXPECT_EQ(RunArgs({"cheesepot", "--frames", "2", "--data", data.Path().string()}, {}), 0);
    EXPECT_NE(Settings::GetString("window").find("360 500 0"), std::string::npos) << Settings::GetString("window");
    // A damaged entry is left aside.
    Settings::SetString("window", "20 30 zero");
    EXPECT_EQ(RunArgs({"cheesepot", "--frames", "2", "--data", data.Path().string()}, {}), 0);
    // 540 x 960 is the size used when neither the options nor the entry give one.
    EXPECT_NE(Settings::GetString("window").find("540 960 0"), std::string::npos) << Settings::GetString("window");
}

TEST(FrameStatsTest, FiguresOfTheRunAndOfTheLastFrames) {
    using Clock = FrameStats::Clock;
    const Clock::time_point start{};
    FrameStats stats(start);
    // 200 frames 20 ms apart, work 1..200 ms / 100.
    for (int i = 1; i <= 200; ++i) stats.Add(i / 100.0, start + std::chrono::milliseconds(20 * i));
    // 200 frames in 200 * 20 ms = 4 s make 50 fps. The work times run from 0.01 to 2.00 ms, and
    // the tolerance of 0.011 accepts either neighbour of the middle; the text checked below
    // settles it as 1.01.
    const FrameFigures total = stats.Total();
    EXPECT_EQ(total.frames, 200);
    EXPECT_NEAR(total.meanFps, 50, 1e-9);
    EXPECT_NEAR(total.workP50, 1.0, 0.011);
    EXPECT_NEAR(total.workP99, 1.98, 0.011);
    const FrameFigures recent = stats.Recent();
    EXPECT_EQ(recent.frames, static_cast<long long>(FrameStats::RECENT));
    EXPECT_NEAR(recent.meanFps, 50, 1e-6);
    EXPECT_NEAR(recent.workP50, 1.41, 0.011) << "the last 120 frames: 0.81 .. 2.00 ms";
    EXPECT_EQ(FrameStats::Describe(total), "frames 200, 50.0 fps, work p50 1.01 ms, p99 1.98 ms");
}

TEST(FrameStatsTest, OverlayShowsInTheTopLeftCornerWhileToggledOn) {
    Graphics::UseHeadless(270, 480);
    Engine engine;
    FrameStats stats;
    for (int i = 0; i < 10; ++i) stats.Add(2.0);
    FrameStatsOverlay overlay(stats);
    // Each call draws a new frame, so a toggle made before it shows. Rows count from the bottom,
    // so 480 - 10 = 470 is near the top edge.
    auto corner = [] {
        Graphics::DrawFrame();
        const Image& frame = Graphics::Backend().FrameImage();
        return frame.GetPixel(10, frame.Height() - 10);
    };
    const Pixel plain = corner();
    overlay.Toggle();
    EXPECT_NE(corner(), plain);
    overlay.Toggle();
    EXPECT_EQ(corner(), plain);
}
}  // namespace
