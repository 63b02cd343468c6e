/*
 * Drives an Engine with chosen frame lengths and checks how the clocks and the fixed steps react
 * to the time scale and to an overlong frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

TEST(TimeTest, FixedStepsFollowScaledTime) {
    Engine engine;
    struct Counter : BehaviourOf<Counter> {
        int steps = 0;
        void FixedUpdate(float) override { ++steps; }
    };
    auto* counter = CreateGameObject("c")->AddComponent<Counter>();
    engine.RunFrames(10, 0.05f);  // 0.5 s of game time = 25 fixed steps of 0.02 s
    EXPECT_EQ(counter->steps, 25);
    Time::SetTimeScale(0);
    // These frames bring the real-time clock to 1.0 s but add nothing to game time, so no further
    // fixed step falls due.
    engine.RunFrames(10, 0.05f);
    EXPECT_EQ(counter->steps, 25);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6) << "the real-time clock keeps running";
    EXPECT_NEAR(Time::GameTime(), 0.5, 1e-6);
}

TEST(TimeTest, LongFramesAreClamped) {
    Engine engine;
    engine.Frame(5.0f);
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-6);
}
