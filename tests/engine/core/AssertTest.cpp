// ENGINE_ASSERT: the handler hears of a failed check with its condition, file and line; release
// builds do not evaluate the condition; by default a failed check logs and aborts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

namespace engine::test {
namespace {

struct Heard {
    std::string condition, file;
    int line = 0;
    int times = 0;
};
Heard g_heard;

void Record(const char* condition, const char* file, int line) {
    g_heard = {condition, file, line, g_heard.times + 1};
}

TEST(AssertTest, AFailedCheckReachesTheHandlerWithItsConditionFileAndLine) {
    g_heard = {};
    SetAssertHandler(Record);
    int evaluated = 0;
    ENGINE_ASSERT(++evaluated > 0);
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(evaluated < 0);
    if (!ASSERTS_ON) {
        EXPECT_EQ(evaluated, 0) << "a release build evaluates nothing";
        EXPECT_EQ(g_heard.times, 0);
        return;
    }
    EXPECT_EQ(evaluated, 1);
    ASSERT_EQ(g_heard.times, 1);
    EXPECT_EQ(g_heard.condition, "evaluated < 0");
    EXPECT_NE(g_heard.file.find("AssertTest.cpp"), std::string::npos) << g_heard.file;
    EXPECT_EQ(g_heard.line, line);
}

TEST(AssertTest, ByDefaultAFailedCheckLogsWhereAndAborts) {
    if (!ASSERTS_ON) GTEST_SKIP() << "asserts are off in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    EXPECT_DEATH(Engine::Current(), "assertion failed: g_current \\(.*Engine\\.cpp:[0-9]+\\)");
}

}  // namespace
}  // namespace engine::test
