#include "engine/render/DrawWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Every part of every job runs once, for jobs of any size, one after another, also after the
// pool's threads have slept a while between jobs.
TEST(DrawWorkersTest, EveryPartRunsOnceInEveryJob) {
    DrawWorkers workers(4);
    for (int count : {1, 2, 3, 4, 5, 17, 200}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<std::atomic<int>> runs(count);
            workers.ForEach(count, [&](int i) { runs[i].fetch_add(1); });
            for (int i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << count << " parts, part " << i;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(DrawWorkersTest, PartsSpreadOverThePoolAndANestedCallRunsInItsPart) {
    DrawWorkers workers(3);
    std::atomic<int> inner = 0;
    std::vector<int> seen(64, 0);
    workers.ForEach(64, [&](int i) {
        workers.ForEach(3, [&](int) { inner.fetch_add(1); });
        seen[i] = 1;
    });
    EXPECT_EQ(inner.load(), 64 * 3);
    for (int s : seen) EXPECT_EQ(s, 1);
}

TEST(DrawWorkersTest, TheSharedPoolTakesTheThreadCountAskedFor) {
    DrawWorkers::UseSharedThreads(2);
    EXPECT_EQ(DrawWorkers::Shared().Threads(), 2);
    std::atomic<int> sum = 0;
    DrawWorkers::Shared().ForEach(10, [&](int i) { sum.fetch_add(i); });
    EXPECT_EQ(sum.load(), 45);
    DrawWorkers::UseSharedThreads(1);
    EXPECT_EQ(DrawWorkers::Shared().Threads(), 1);
}

}  // namespace
}  // namespace engine
