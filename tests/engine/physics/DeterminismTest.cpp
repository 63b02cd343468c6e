#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PhysicsFixture.h"

extern char** environ;

using namespace physics_test;

namespace {

// Drops, welded pairs, concave pieces and a conveyor-like push, in a box: 600 steps.
uint64_t RunScene() {
    struct Push : BehaviourOf<Push> {
        void OnCollisionStay2D(const Collision2D& c) override {
            if (c.rigidbody) c.rigidbody->AddForce({(1.5f - c.rigidbody->Velocity().x) * c.rigidbody->Mass(), 0});
        }
    };
    struct Stick : BehaviourOf<Stick> {
        bool joined = false;
        void OnCollisionEnter2D(const Collision2D& c) override {
            if (joined || !c.rigidbody || !c.gameObject->CompareTag("Drop")) return;
            auto* j = gameObject()->AddComponent<FixedJoint2D>();
            j->breakForce = 70;
            j->SetConnectedBody(c.rigidbody);
            joined = true;
        }
    };
    Engine engine;
    auto box = [](const char* name, Vec2 p, Vec2 size, float angle) {
        GameObject* o = CreateGameObject(name);
        o->transform().SetLocalPosition(p);
        o->transform().SetLocalEulerZ(angle);
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    };
    box("floor", {0, -0.5f}, {8, 1}, 0)->AddComponent<Push>();
    box("left", {-4.5f, 4}, {1, 10}, 0);
    box("right", {4.5f, 4}, {1, 10}, 0);
    box("ramp", {1, 3}, {4, 0.2f}, -20);
    for (int i = 0; i < 120; ++i) {
        GameObject* d = CreateGameObject("drop");
        d->SetTag("Drop");
        d->transform().SetLocalPosition({-3.5f + 0.23f * (i % 30), 5 + 0.25f * (i / 30)});
        d->AddComponent<Rigidbody2D>();
        d->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
        if (i % 3 == 0) d->AddComponent<Stick>();
    }
    for (int i = 0; i < 6; ++i) {
        GameObject* piece = CreateGameObject("piece");
        piece->transform().SetLocalPosition({-3 + 1.2f * i, 7.5f});
        piece->transform().SetLocalEulerZ(15.0f * i);
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<PolygonCollider2D>()->SetPath({{0, 0}, {0.8f, 0}, {0.8f, 0.6f}, {0.4f, 0.2f}, {0, 0.6f}});
    }
    engine.RunFrames(600, STEP);
    return engine.ActiveScene().TransformHash();
}

constexpr const char* HASH_FILE_ENV = "CHEESEPOT_PHYSICS_HASH_FILE";

}  // namespace

TEST(PhysicsDeterminism, SameHashTwiceInOneProcess) {
    uint64_t first = RunScene();
    uint64_t second = RunScene();
    EXPECT_EQ(first, second);
}

TEST(PhysicsDeterminism, SameHashInAnotherProcess) {
    if (const char* out = std::getenv(HASH_FILE_ENV)) {
        // The child's side: compute and hand the hash back.
        std::ofstream(out) << RunScene();
        return;
    }
    uint64_t here = RunScene();
    std::string file = ::testing::TempDir() + "physics_hash_" + std::to_string(getpid());
    std::string env = std::string(HASH_FILE_ENV) + "=" + file;
    std::string filter = "--gtest_filter=PhysicsDeterminism.SameHashInAnotherProcess";
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, filter.data(), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    // A fresh process: its own address layout, its own allocations. Its report stays quiet.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child;
    int spawned = posix_spawn(&child, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    uint64_t there = 0;
    std::ifstream(file) >> there;
    std::remove(file.c_str());
    EXPECT_EQ(here, there);
    EXPECT_NE(there, 0u);
}
