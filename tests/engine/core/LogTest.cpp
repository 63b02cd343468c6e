/*
 * Writes one line at each of three levels and checks that the static log, emptied first, can be
 * searched by level and text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(LogTest, LinesAreReadable) {
    Log::Clear();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "hello"));
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "hello"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "broken"), 1u);
    EXPECT_EQ(Log::Lines().size(), 3u);
}
