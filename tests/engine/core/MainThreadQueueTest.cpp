/*
 * Checks that work posted from another thread waits for a frame. The thread is joined first, so
 * the post has certainly happened.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"

using namespace engine;

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsInTheNextFrame) {
    Engine engine;
    int value = 0;
    std::thread([&] { MainThreadQueue::Post([&] { value = 7; }); }).join();
    EXPECT_EQ(value, 0);
    engine.Frame(0.016f);
    EXPECT_EQ(value, 7);
}
