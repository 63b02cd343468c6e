#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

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
    EXPECT_EQ(event.Count(), 800u);
}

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

TEST(TextTest, ParseIntIsStrict) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (auto c : {Case{"12", 12}, Case{"-3", -3}, Case{"0", 0}, Case{"", std::nullopt}, Case{"1.0", std::nullopt},
                   Case{" 1", std::nullopt}, Case{"abc", std::nullopt}, Case{"99999999999", std::nullopt},
                   Case{"-", std::nullopt}}) {
        EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
    }
}

TEST(TextTest, FormatFillsPlaceholders) {
    EXPECT_EQ(Format("stage_{0}_level_{1}_cleared", 1, 0), "stage_1_level_0_cleared");
    EXPECT_EQ(Format("{0}kcal", 120), "120kcal");
    EXPECT_EQ(Format("{1}{0}{2}", "a", "b"), "ba{2}");
    EXPECT_EQ(Split("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
}
