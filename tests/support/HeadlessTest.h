/*
 * Lets a test render off screen and read back the result: SetUp starts a 108 by 192 engine, the
 * test adds a camera and objects, calls Frame, then samples pixels with At. A test needing another
 * size calls StartEngine again, which replaces the engine and its scene.
 */
#pragma once
// An engine with a headless screen of a given size, for the drawing and UI tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace test_support {

class HeadlessTest : public ::testing::Test {
protected:
    // The headless screen is chosen before the engine is constructed. On a repeat call the new
    // engine is built before the old one is destroyed, and pointers into the old scene become
    // invalid.
    void StartEngine(int width, int height) {
        engine::Graphics::UseHeadless(width, height);
        engine::Log::SetEcho(false);
        m_engine = std::make_unique<engine::Engine>();
    }
    void SetUp() override { StartEngine(108, 192); }
    engine::Scene& scene() { return m_engine->ActiveScene(); }
    engine::Camera* AddCamera(engine::Color background = {0, 0, 0, 1}) {
        auto* o = scene().CreateGameObject("Main Camera");
        o->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        o->transform().SetPosition({0, 0, -10});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->backgroundColor = background;
        return cam;
    }
    engine::Pixel At(int x, int y) const { return engine::Graphics::Backend().FrameImage().GetPixel(x, y); }
    void Frame() { m_engine->Frame(1.0f / 60.0f); }

    std::unique_ptr<engine::Engine> m_engine;
};

// Compares red, green and blue separately and ignores alpha. With the default tolerance, a channel
// of 100 matches 97 to 103.
inline bool Near(engine::Pixel p, engine::Color c, int tolerance = 3) {
    auto d = [&](uint8_t a, uint8_t b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)) <= tolerance; };
    return d(p.r, c.R8()) && d(p.g, c.G8()) && d(p.b, c.B8());
}

}  // namespace test_support
