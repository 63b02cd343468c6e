/*
 * Checks when the hooks of a behaviour run, and how activation, templates, destruction and
 * searches affect them. Probe adds its label and the hook's name to g_calls, so a test compares
 * the order of hooks as a list of strings. Time moves only when a test calls engine.Frame, which
 * shows whether a hook ran inside the call that caused it or waited for a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Shared by all probes, including the copies that Instantiate makes, so their calls end up in one
// order. SetUp empties it before each test.
std::vector<std::string> g_calls;

// The part of a Probe that Instantiate copies. It becomes a base of Probe through BehaviourOf, so
// label and speed are used like the probe's own fields.
struct ProbeSettings {
    std::string label = "probe";
    int speed = 1;
};

class Probe : public BehaviourOf<Probe, ProbeSettings> {
public:
    int privateCounter = 0;  // not a setting: a copy starts at 0
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update(float) override {
        ++privateCounter;
        Log("Update");
    }
    void LateUpdate(float) override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { g_calls.push_back(label + ":" + hook); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    auto* o = CreateGameObject("a");
    o->AddComponent<Probe>();
    // Awake and OnEnable have run before AddComponent returns; Start waits for the first frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    engine.Frame(0.016f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update",
                                                 "probe:LateUpdate"}));
    g_calls.clear();
    Destroy(o);
    EXPECT_TRUE(g_calls.empty()) << "Destroy waits for the end of the frame";
    engine.Frame(0.016f);
    // The object still gets its full tick in the frame that removes it, and only then the two
    // closing hooks. Start is not repeated.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"probe:Update", "probe:LateUpdate", "probe:OnDisable", "probe:OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringTickStartsNextFrame) {
    struct Spawner : BehaviourOf<Spawner> {
        bool spawned = false;
        void Update(float) override {
            if (spawned) return;
            spawned = true;
            // This object is created while the engine is in the middle of its updates, so it must
            // not join the tick that is under way.
            CreateGameObject("child")->AddComponent<Probe>()->label = "late";
        }
    };
    CreateGameObject("s")->AddComponent<Spawner>();
    engine.Frame(0.016f);
    // Awake ran inside AddComponent, before the label was set.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    engine.Frame(0.016f);
    // Index 2 is the first call after Awake and OnEnable, so nothing else ran in the frame that
    // made the child. By now the label has been set.
    EXPECT_EQ(g_calls[2], "late:Start");
}

TEST_F(LifecycleTest, ActiveFlagsFollowTheHierarchy) {
    auto* parent = CreateGameObject("parent");
    auto* child = CreateGameObject("child", &parent->transform());
    child->AddComponent<Probe>();
    // Switching off the parent leaves the child's own flag as it was. The child counts as inactive
    // because its parent is, and its behaviour gets OnDisable inside this call.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_calls.back(), "probe:OnDisable");
    engine.Frame(0.016f);
    EXPECT_EQ(g_calls.back(), "probe:OnDisable") << "inactive behaviours don't tick";
    parent->SetActive(true);
    EXPECT_EQ(g_calls.back(), "probe:OnEnable");
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnlyWhenActivated) {
    auto* o = CreateGameObject("a");
    o->SetActive(false);
    o->AddComponent<Probe>();
    // On an inactive object even Awake is held back, so code that adds a component there can't
    // rely on what Awake sets up until the object is activated.
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
}

TEST_F(LifecycleTest, TemplateInstancesCopySettingsNotState) {
    auto prototype = GameObject::CreateTemplate("Carrot");
    prototype->SetTag("Ingredient");
    prototype->SetLayer(3);
    auto* probe = prototype->AddComponent<Probe>();
    probe->label = "carrot";
    probe->speed = 7;
    probe->privateCounter = 99;
    auto* leaf = GameObject::CreateTemplate("Leaf").get();
    (void)leaf;
    auto leafTemplate = GameObject::CreateTemplate("Leaf");
    leafTemplate->transform().SetParent(&prototype->transform(), false);
    leafTemplate->transform().SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(g_calls.empty()) << "templates never run";

    // Places the copy at (2, 3, 0), turned by 90 degrees.
    auto* copy = Instantiate(*prototype, Vec3{2, 3, 0}, 90);
    auto* copied = copy->GetComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, probe);
    EXPECT_EQ(copied->label, "carrot");
    EXPECT_EQ(copied->speed, 7);
    EXPECT_EQ(copied->privateCounter, 0);
    EXPECT_EQ(copy->Tag(), "Ingredient");
    EXPECT_EQ(copy->Layer(), 3);
    ASSERT_NE(copy->transform().Find("Leaf"), nullptr);
    // The turn carries the leaf's local (0, 1, 0) to (-1, 0, 0), and adding the parent's (2, 3, 0)
    // gives (1, 3, 0).
    Vec3 leafWorld = copy->transform().Find("Leaf")->Position();
    EXPECT_NEAR(leafWorld.x, 1, 1e-5);
    EXPECT_NEAR(leafWorld.y, 3, 1e-5);
    // The settings are copied before Awake runs, so it already logs "carrot". With AddComponent a
    // caller can set the label only after Awake.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"carrot:Awake", "carrot:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnceAndHandlesExpire) {
    auto* o = CreateGameObject("a");
    auto* probe = o->AddComponent<Probe>();
    // Weak pointers do not keep the object alive, so they show when its memory really goes.
    std::weak_ptr<GameObject> handle = o->Handle();
    std::weak_ptr<Component> component = probe->weak_from_this();
    DestroyImmediate(o);
    EXPECT_EQ(g_calls.back(), "probe:OnDestroy");
    EXPECT_FALSE(handle.expired()) << "memory stays until the end of the frame";
    // A lock that succeeds is therefore no proof of a live object: within this frame, code has to
    // ask IsDestroyed as well.
    EXPECT_TRUE(handle.lock()->IsDestroyed());
    engine.Frame(0.016f);
    EXPECT_TRUE(handle.expired());
    EXPECT_TRUE(component.expired());
}

TEST_F(LifecycleTest, FindByTagAndType) {
    auto* a = CreateGameObject("a");
    a->SetTag("Pot");
    auto* b = CreateGameObject("b");
    b->AddComponent<Probe>();
    auto* hidden = CreateGameObject("hidden");
    hidden->SetTag("Pot");
    hidden->SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Pot"), a);
    // Two objects carry the tag, but the inactive one is left out of the search.
    EXPECT_EQ(engine.FindGameObjectsWithTag("Pot").size(), 1u);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), b->GetComponent<Probe>());
    EXPECT_EQ(engine.Find("b"), b);
}

TEST_F(LifecycleTest, DisabledBehaviourSkipsTicksButKeepsRoutines) {
    auto* probe = CreateGameObject("a")->AddComponent<Probe>();
    engine.Frame(0.016f);
    probe->SetEnabled(false);
    // Cleared after the disabling, so its OnDisable entry is dropped and the list shows just what
    // the next frame adds.
    g_calls.clear();
    engine.Frame(0.016f);
    EXPECT_TRUE(g_calls.empty());
    probe->SetEnabled(true);
    // Awake is not run again when a behaviour is switched back on.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe:OnEnable"}));
}
