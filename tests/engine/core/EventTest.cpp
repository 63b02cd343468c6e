/*
 * Checks an event's list of listeners: the order of calls, leaving by the handle that Add returns,
 * joining during a raise, adding from several threads at once, and listeners that belong to a
 * behaviour which is then destroyed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace engine;

namespace {
struct Listener : BehaviourOf<Listener> {};
}

TEST(EventTest, ListenersRunInOrderAndCanLeave) {
    Event<int> event;
    std::vector<int> seen;
    auto first = event.Add([&](int v) { seen.push_back(v); });
    event.Add([&](int v) { seen.push_back(v * 10); });
    event.Raise(1);
    event.Remove(first);
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(EventTest, ListenerOfADestroyedBehaviourIsSkipped) {
    Engine engine;
    Event<> event;
    int calls = 0;
    auto* listener = CreateGameObject("l")->AddComponent<Listener>();
    event.Add(*listener, [&] { ++calls; });
    event.Raise();
    DestroyImmediate(listener->gameObject());
    // The listener is destroyed here but its memory lasts until the frame ends; the raise after
    // the frame meets it when the memory is gone. Both have to skip the call.
    event.Raise();
    engine.Frame(0.016f);  // memory released
    event.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, SubscribingDuringRaiseTakesEffectNextTime) {
    Event<> event;
    int late = 0;
    event.Add([&] { event.Add([&] { ++late; }); });
    event.Raise();
    EXPECT_EQ(late, 0);
    // This raise runs the listener added by the first one and adds another, which again has to
    // wait, so late is 1 and not 2.
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(EventTest, ConcurrentSubscribersAreAllKept) {
    Event<> event;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) event.Add([] {});
        });
    for (auto& t : threads) t.join();
    // 4 threads * 200 listeners. The threads are joined first, so no Add is still running when the
    // count is read.
    EXPECT_EQ(event.Count(), 800u);
}
