// Our physics layer against raw Box2D on the same world, side by side in one run: 1,000 circle
// drops (radius 0.1) in a box, half of them welded in pairs (break force 70), and 20 concave
// polygon bodies, 600 steps of 0.02 s. Ours is PhysicsWorld::Step with transform sync and
// contact dispatch to a behaviour on every drop; the reference is b2World::Step on a world
// built the same way, breaking overloaded welds the same way (both end in the same state). The
// two worlds step in lockstep, each step timed on its own; the medians of a few rounds are
// reported. The two must end every round in the same state, or the benchmark fails.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "support/BenchLine.h"
#include "support/FrameTiming.h"

using namespace engine;

namespace {

constexpr int DROPS = 1000;
constexpr int WELDED = 500;  // the first 500 drops, in pairs
constexpr int POLYGONS = 20;
constexpr int STEPS = 600;
constexpr int ROUNDS = 3;
constexpr float DT = 0.02f;
constexpr float RADIUS = 0.1f;
constexpr float BREAK_FORCE = 70;
constexpr double TARGET_RATIO = 1.3;

struct Wall {
    Vec2 position, size;
};
// The floor's top lies at y = 0 and the inner faces of the side walls at x = -6 and 6, reaching up
// to y = 25. There is no lid, so everything that falls has to start between the walls.
const Wall WALLS[] = {{{0, -0.5f}, {13, 1}}, {{-6.5f, 12}, {1, 26}}, {{6.5f, 12}, {1, 26}}};

Vec2 DropPosition(int i) { return {-4.875f + 0.25f * (i % 40), 1.0f + 0.25f * (i / 40)}; }
Vec2 PolygonPosition(int i) { return {-5.0f + 0.5f * (i % 20), 8.0f + 1.5f * (i / 20)}; }
// Counterclockwise outline with an inward corner at (0.2, 0.2), which makes the shape concave.
const std::vector<Vec2> L_SHAPE{{0, 0}, {0.6f, 0}, {0.6f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.6f}, {0, 0.6f}};

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// ---- ours

struct DropProbe : BehaviourOf<DropProbe> {
    // The handlers do next to nothing, so what they add to a step is mainly the cost of
    // dispatching to them.
    long long enters = 0, stays = 0, exits = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { enters += c.ContactCount() > 0; }
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

// Builds the scene through the engine's templates and components, in the order walls, drops,
// polygons, welds. Reference follows the same order, because Box2D's solver results depend on the
// order in which bodies and joints were made.
class Ours {
public:
    Ours() : m_world(m_engine.ActiveScene().System<PhysicsWorld>()) {
        Scene& scene = m_engine.ActiveScene();
        // Objects come from templates, as the game makes them.
        for (const Wall& w : WALLS) {
            auto wall = GameObject::CreateTemplate("wall");
            wall->AddComponent<BoxCollider2D>()->size = w.size;
            scene.Instantiate(*wall, Vec3{w.position.x, w.position.y}, 0);
        }
        auto drop = GameObject::CreateTemplate("drop");
        drop->SetTag("Metaball_liquid");
        drop->AddComponent<Rigidbody2D>();
        drop->AddComponent<CircleCollider2D>()->radius = RADIUS;
        drop->AddComponent<DropProbe>();
        for (int i = 0; i < DROPS; ++i) {
            GameObject* o = scene.Instantiate(*drop, Vec3{DropPosition(i).x, DropPosition(i).y}, 0);
            m_probes.push_back(o->GetComponent<DropProbe>());
            m_drops.push_back(o);
        }
        auto piece = GameObject::CreateTemplate("piece");
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<PolygonCollider2D>()->points = L_SHAPE;
        for (int i = 0; i < POLYGONS; ++i)
            scene.Instantiate(*piece, Vec3{PolygonPosition(i).x, PolygonPosition(i).y}, 0);
        // Pairs are (0,1), (2,3) up to (498,499): 250 welds, with no drop in two of them. A row
        // holds an even 40 drops, so both partners always start side by side in one row.
        for (int i = 0; i + 1 < WELDED; i += 2) {
            auto* joint = m_drops[i]->AddComponent<FixedJoint2D>();
            joint->breakForce = BREAK_FORCE;
            joint->SetConnectedBody(m_drops[i + 1]->GetComponent<Rigidbody2D>());
        }
    }
    void Step() { m_world.Step(DT); }
    // Float addition rounds differently in a different order, so both Checksum methods add the
    // heights in order of creation.
    float Checksum() const {
        float sum = 0;
        for (GameObject* d : m_drops) sum += d->transform().Position().y;
        return sum;
    }
    long long Stays() const {
        long long n = 0;
        for (DropProbe* p : m_probes) n += p->stays;
        return n;
    }

private:
    // Has to stay declared before m_world: members are initialized in declaration order, and
    // m_world is bound to a system inside this engine's active scene.
    Engine m_engine;
    PhysicsWorld& m_world;
    std::vector<DropProbe*> m_probes;
    std::vector<GameObject*> m_drops;
};

// ---- raw Box2D, built in the same order with the same settings

void GiveMass(b2Body* body, float mass) {
    // Call this once all fixtures are attached. ResetMassData works from them, and a later
    // CreateFixture with a non-zero density would recompute the mass and overwrite the one set
    // here.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    const float centerTerm = b2Dot(data.center, data.center);
    data.I = (data.I - data.mass * centerTerm) * (mass / data.mass) + mass * centerTerm;
    data.mass = mass;
    body->SetMassData(&data);
}

// The values here and in Material take part in the comparison of end states: changing one on this
// side alone can make a round fail.
b2Body* DynamicBody(b2World& world, Vec2 p) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angularDamping = 0.05f;
    return world.CreateBody(&def);
}

// The definition keeps only a pointer to the shape, so the shape must live until CreateFixture has
// cloned it.
b2FixtureDef Material(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = 0.4f;
    def.restitution = 0;
    def.density = 1;
    return def;
}

class Reference {
public:
    Reference() : m_world({0, -9.81f}) {
        m_world.SetContinuousPhysics(false);  // as our worlds are set up
        for (const Wall& w : WALLS) {
            b2BodyDef def;
            def.position.Set(w.position.x, w.position.y);
            b2Body* body = m_world.CreateBody(&def);
            b2PolygonShape box;
            b2Vec2 corners[4] = {{-w.size.x / 2, -w.size.y / 2}, {w.size.x / 2, -w.size.y / 2},
                                 {w.size.x / 2, w.size.y / 2}, {-w.size.x / 2, w.size.y / 2}};
            box.Set(corners, 4);
            b2FixtureDef fd = Material(box);
            body->CreateFixture(&fd);
        }
        for (int i = 0; i < DROPS; ++i) {
            b2Body* body = DynamicBody(m_world, DropPosition(i));
            b2CircleShape circle;
            circle.m_radius = RADIUS;
            b2FixtureDef fd = Material(circle);
            body->CreateFixture(&fd);
            GiveMass(body, 1);
            m_drops.push_back(body);
        }
        // A b2PolygonShape must be convex, so each L becomes one body with several fixtures. The
        // parts are the same for every piece and are computed once.
        const auto parts = DecomposeConvex(L_SHAPE);
        for (int i = 0; i < POLYGONS; ++i) {
            b2Body* body = DynamicBody(m_world, PolygonPosition(i));
            for (const auto& part : parts) {
                b2Vec2 v[MAX_PART_VERTICES];
                for (size_t k = 0; k < part.size(); ++k) v[k] = {part[k].x, part[k].y};
                b2PolygonShape polygon;
                polygon.Set(v, static_cast<int>(part.size()));
                b2FixtureDef fd = Material(polygon);
                body->CreateFixture(&fd);
            }
            // Set after the loop, so that the mass of 1 covers the whole piece and not each part.
            GiveMass(body, 1);
        }
        for (int i = 0; i + 1 < WELDED; i += 2) {
            b2WeldJointDef def;
            // The anchor is the first drop's centre. Initialize records the present offset and
            // angle, so the weld holds the pair 0.25 apart.
            def.Initialize(m_drops[i], m_drops[i + 1], m_drops[i]->GetPosition());
            m_joints.push_back(m_world.CreateJoint(&def));
        }
        // At most every weld breaks in one step, so this capacity keeps the timed Step from
        // allocating for the list.
        m_breaking.reserve(m_joints.size());
    }
    void Step() {
        m_world.Step(DT, 6, 2);  // the iterations our worlds use
        m_breaking.clear();
        // The reaction force is the step's impulse times 1 / DT, here 50, so a weld breaks above
        // an impulse of 1.4. Broken welds stay in the list as null, which keeps the indices valid
        // and skips them here.
        for (size_t j = 0; j < m_joints.size(); ++j)
            if (m_joints[j] && m_joints[j]->GetReactionForce(1.0f / DT).Length() > BREAK_FORCE) m_breaking.push_back(j);
        for (size_t j : m_breaking) {
            m_world.DestroyJoint(m_joints[j]);
            m_joints[j] = nullptr;
        }
    }
    float Checksum() const {
        float sum = 0;
        for (b2Body* d : m_drops) sum += d->GetPosition().y;
        return sum;
    }

private:
    // Owns the bodies and joints that the vectors below point to.
    b2World m_world;
    std::vector<b2Body*> m_drops;
    std::vector<b2Joint*> m_joints;
    std::vector<size_t> m_breaking;
};

}  // namespace

int main() {
    Log::SetEcho(false);
    using Clock = std::chrono::steady_clock;
    std::vector<double> oursMs, refMs;
    for (int r = 0; r < ROUNDS; ++r) {
        // Both worlds are built anew each round, outside the timed spans.
        Ours ours;
        Reference ref;
        // Lockstep: a burst of load elsewhere on the machine hits both sides alike.
        Clock::duration tOurs{}, tRef{};
        for (int s = 0; s < STEPS; ++s) {
            auto t0 = Clock::now();
            ours.Step();
            // One reading ends our span and starts the reference's, so no time between the two
            // goes uncounted.
            auto t1 = Clock::now();
            ref.Step();
            auto t2 = Clock::now();
            tOurs += t1 - t0;
            tRef += t2 - t1;
        }
        const double o = Milliseconds(tOurs), f = Milliseconds(tRef);
        // Exact equality on purpose: the same operations in the same order give the same bits, so
        // no tolerance is needed.
        const bool same = ours.Checksum() == ref.Checksum();
        std::printf("round %d: ours %.1f ms, raw Box2D %.1f ms, ratio %.3f; same world: %s; stays reported: %lld\n",
                    r + 1, o, f, o / f, same ? "yes" : "no", ours.Stays());
        if (!same) {
            std::fprintf(stderr, "physics_step: the two worlds ended in different states (drop heights %.6f, %.6f)\n",
                         static_cast<double>(ours.Checksum()), static_cast<double>(ref.Checksum()));
            return 1;
        }
        oursMs.push_back(o);
        refMs.push_back(f);
    }
    // Each figure is the time of all 600 steps of a round. The two medians are taken separately
    // and may come from different rounds.
    const bool ok = bench_support::PrintBench("physics_step", {bench_support::Median(oursMs), bench_support::Median(refMs), "ms", 1},
                                              bench_support::Target::RatioAtMost(TARGET_RATIO),
                                              std::to_string(STEPS) + " steps; median of " + std::to_string(ROUNDS) + " rounds");
    return ok ? 0 : 1;
}
