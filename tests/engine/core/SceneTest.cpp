/*
 * Checks loading scenes by name, where a registered function fills the new scene. A load asked for
 * outside a frame is done on return, one asked for during a frame waits for its end, and a
 * singleton behaviour carries over from one scene to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

using namespace engine;

namespace {
class Service : public BehaviourOf<Service> {
public:
    static Service* Instance;
    bool duplicate = false;
    // The claim fails when another Service already holds Instance, and duplicate records that.
    void Awake() override { duplicate = !ClaimSingleton(Instance, this); }
    // Passes this along because a duplicate gets here too, and its end must not take Instance away
    // from the first holder.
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
        // Asks for the load in the middle of a tick, when this very object belongs to the scene
        // being replaced. Swapping at once would destroy it while its Update is running.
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
    // Runs BuildMenu again, which creates a second Service while the first still holds Instance.
    // No frame follows, yet the search below finds just one.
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
    // Unlike LoadScene, this does not finish before it returns, even outside a frame. The caller
    // keeps the progress object and reads isDone after a frame.
    auto progress = engine.LoadSceneAsync("Play");
    EXPECT_FALSE(progress->isDone);
    engine.Frame(0.016f);
    EXPECT_TRUE(progress->isDone);
    EXPECT_EQ(engine.ActiveScene().Name(), "Play");
}
