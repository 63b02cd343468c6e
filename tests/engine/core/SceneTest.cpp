#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
class Service : public BehaviourOf<Service> {
public:
    static Service* Instance;
    bool duplicate = false;
    void Awake() override { duplicate = !ClaimSingleton(Instance, this); }
    void OnDestroy() override { ReleaseSingleton(Instance, this); }
};
Service* Service::Instance = nullptr;

void BuildMenu(Scene& scene) {
    scene.CreateGameObject("menu");
    scene.CreateGameObject("service")->AddComponent<Service>();
}
void BuildPlay(Scene& scene) { scene.CreateGameObject("play"); }
}  // namespace

TEST(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    Engine engine;
    engine.RegisterScene("Menu", BuildMenu);
    engine.RegisterScene("Play", BuildPlay);
    engine.LoadScene("Menu");
    EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
    ASSERT_NE(Service::Instance, nullptr);

    struct Loader : BehaviourOf<Loader> {
        void Update(float) override { Engine::Current().LoadScene("Play"); }
    };
    engine.Find("menu")->AddComponent<Loader>();
    engine.Frame(0.016f);
    EXPECT_EQ(engine.ActiveScene().Name(), "Play");
    EXPECT_EQ(engine.Find("menu"), nullptr);
    EXPECT_NE(engine.Find("service"), nullptr) << "singletons survive loads";
    EXPECT_NE(engine.Find("play"), nullptr);
}

TEST(SceneTest, LaterSingletonDuplicateDestroysItself) {
    Engine engine;
    engine.RegisterScene("Menu", BuildMenu);
    engine.LoadScene("Menu");
    Service* first = Service::Instance;
    engine.LoadScene("Menu");
    EXPECT_EQ(Service::Instance, first);
    EXPECT_EQ(engine.FindObjectsOfType<Service>().size(), 1u);
}

TEST(SceneTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
    Engine engine;
    engine.RegisterScene("Play", BuildPlay);
    engine.LoadScene("Play");
    Log::Clear();
    engine.LoadScene("Nowhere");
    EXPECT_EQ(engine.ActiveScene().Name(), "Play");
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Nowhere"));
}

TEST(SceneTest, AsyncLoadReportsDone) {
    Engine engine;
    engine.RegisterScene("Play", BuildPlay);
    auto progress = engine.LoadSceneAsync("Play");
    EXPECT_FALSE(progress->isDone);
    engine.Frame(0.016f);
    EXPECT_TRUE(progress->isDone);
    EXPECT_EQ(engine.ActiveScene().Name(), "Play");
}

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

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsInTheNextFrame) {
    Engine engine;
    int value = 0;
    std::thread([&] { MainThreadQueue::Post([&] { value = 7; }); }).join();
    EXPECT_EQ(value, 0);
    engine.Frame(0.016f);
    EXPECT_EQ(value, 7);
}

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
    EXPECT_EQ(Random::Range(5, 5), 5);
}
