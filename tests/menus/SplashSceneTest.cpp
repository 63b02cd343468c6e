#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "menus/SplashScene.h"

using namespace cheesepot;

namespace {
struct SplashSceneTest : ::testing::Test {
    void SetUp() override {
        engine.RegisterScene("TopScene", [](engine::Scene& s) { s.CreateGameObject("title"); });
    }
    engine::Engine engine;
};
}  // namespace

TEST_F(SplashSceneTest, SplashLoadsTheTitleAfterItsDelay) {
    for (int delay : {0, 2}) {
        engine.RegisterScene("Splash", [delay](engine::Scene& s) {
            s.CreateGameObject("splash")->AddComponent<SplashScene>()->delaySecs = delay;
        });
        engine.LoadScene("Splash");
        int frames = 0;
        while (engine.ActiveScene().Name() != "TopScene" && frames < 1000) {
            engine.Frame(0.1f);
            ++frames;
        }
        // Start runs in the first frame; the title arrives at the end of the frame in which the
        // wait is over (the next frame for a delay of 0).
        EXPECT_EQ(frames, delay == 0 ? 2 : 21) << "delay " << delay;
    }
}
