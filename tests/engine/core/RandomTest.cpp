/*
 * Checks that the random generator, whose state is static, repeats its stream for an equal seed
 * and that integer ranges leave out their upper bound.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, TheSameSeedGivesTheSameStream) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::Range(0.0f, 10.0f));
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(0.0f, 10.0f), a[i]);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
    }
    // With equal bounds the range is empty, and the lower bound is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
}
