/*
 * Runs the showcase scene headless for 120 frames through the program's command line, then judges
 * it by its exit code, the number of released particles and the colours in the saved screenshot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "showcase/Showcase.h"
#include "support/RunArgs.h"
#include "support/Scratch.h"

using namespace engine;
using namespace showcase;
using test_support::RunArgs;

namespace {
TEST(ShowcaseTest, HeadlessRunDrawsTheShowcaseAndWritesTheScreenshot) {
    Log::SetEcho(false);
    const engine::test::ScratchFolder scratch;
    const auto file = scratch / "frame.png";
    int released = 0;
    int code = RunArgs({"cheesepot", "--headless", "--frames", "120", "--width", "270", "--height", "480", "--screenshot", file.string()},
                   [&](Engine& e) {
                       // The scene has to be registered before it can be loaded by name.
                       e.RegisterScene(SHOWCASE_SCENE, BuildShowcaseScene);
                       e.LoadScene(SHOWCASE_SCENE);
                       struct Watch : BehaviourOf<Watch> {
                           int* released = nullptr;

                           void LateUpdate(float) override {
                               // Each frame overwrites the test's counter, so the last value is
                               // still there when RunArgs has returned.
                               if (auto* p = Engine::Current().FindObjectOfType<ShowcasePour>()) *released = p->Released();
                           }
                       };
                       auto* w = e.ActiveScene().CreateGameObject("watch")->AddComponent<Watch>();
                       // Must be set before the first frame, since LateUpdate writes through the
                       // pointer without a null check.
                       w->released = &released;
                   });
    EXPECT_EQ(code, 0);
    EXPECT_GT(released, 50) << "the pour runs";
    auto png = Image::ReadPng(file);
    ASSERT_TRUE(png.Ok()) << png.ErrorText();
    EXPECT_EQ(png->Width(), 270);
    EXPECT_EQ(png->Height(), 480);
    int cheese = 0;
    // Accepts a narrow band of yellow: (255, 200, 40) counts, (255, 220, 40) does not.
    for (const Pixel& p : png->Pixels()) cheese += (p.r > 240 && p.g > 190 && p.g < 215 && p.b < 80) ? 1 : 0;
    EXPECT_GT(cheese, 500) << "the liquid is drawn";
}

}  // namespace
