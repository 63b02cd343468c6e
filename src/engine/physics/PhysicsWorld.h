#pragma once
// The physics world of one scene (scene.System<PhysicsWorld>()): a Box2D world stepped at every
// fixed step. One step:
//   1. changed settings are applied; bodies (and static colliders) whose transform was moved by
//      code since the last step are teleported there (and woken); colliders whose settings or
//      scale changed are rebuilt, those whose layer changed refiltered; pending welds are made;
//   2. Box2D steps; overlaps and contacts that begin and end are recorded; every so many steps
//      the contacts are laid out again in memory if they have scattered (same order, same state);
//   3. moved bodies write their world position and angle to their transforms;
//   4. joints pulled harder than their break force or torque break;
//   5. contacts are reported to the behaviours of both objects (the collider's object, then the
//      body's object when that is another one): Enter in the step a contact begins, Stay in
//      every later step while it lasts (asleep or not), Exit in the step it ends. A contact
//      that begins and ends within one step reports Enter and Exit together. Behaviours that
//      keep the default Stay hook are passed by.
// A collider or body disabled or destroyed while touching reports Exit at once (a body switched
// off during a step: in that step's report); a pair never reported goes without a word. A contact that ends and
// begins again before it is reported (a body type switch, a rebuilt shape) simply stays.
// Disabled behaviours hear their objects' contacts as well (so one may enable itself in answer).
// The same inputs in the same order give the same results.
//
// Not handled: a dynamic body under another dynamic body (each writes its own pose; keep bodies
// apart in the hierarchy), and a child collider moved by code relative to its body (call
// Rebuild()).
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"

class b2World;
class b2Body;
class b2Contact;

namespace engine {

class Collider2D;
class Component;
class ContactTracker;
class FixedJoint2D;
class Rigidbody2D;
class Scene;
struct ColliderShape;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public SceneSystem {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr Vec2 DEFAULT_GRAVITY{0, -9.81f};

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the scene a component's object lives in; null outside a scene.
    static PhysicsWorld* Of(const Component& component);
    // Whether the world of a component's scene is held (does not simulate by itself); whatever runs
    // on game time beside the bodies waits with it.
    static bool StandsStill(const Component& component) {
        const PhysicsWorld* world = Of(component);
        return world && !world->AutoSimulation();
    }

    // The fixed steps step the world only while it simulates by itself (true when made). A world
    // that does not stands still: its bodies keep their places and velocities and no contact is
    // reported; Step still steps it by hand.
    void FixedStep(float fixedDt) override {
        if (m_autoSimulation) Step(fixedDt);
    }
    void SetAutoSimulation(bool simulate) { m_autoSimulation = simulate; }
    bool AutoSimulation() const { return m_autoSimulation; }
    void Step(float dt);

    // Every so many steps (0: never) the contacts are laid out again in memory when they have
    // scattered (see ContactLayout); the results stay the same. LayOutContacts does it at once
    // (not during a step).
    void SetContactLayoutPeriod(int steps) { m_layoutPeriod = steps; }
    void LayOutContacts();

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    void SetIterations(int velocityIterations, int positionIterations);

    // Which layers collide (objects' layers 0..31; both directions). Worlds start from the
    // default matrix, where every layer collides with every other.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    static void SetDefaultLayerCollision(int a, int b, bool collide);
    static void ResetDefaultLayerCollisions();

    // Queries see trigger colliders as well.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = ALL_LAYERS) const;
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = ALL_LAYERS) const;
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                         uint32_t layerMask = ALL_LAYERS) const;
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    int BodyCount() const;
    int RigidbodyCount() const { return static_cast<int>(m_bodies.size()); }
    int TouchingPairCount() const;
    long long StepCount() const { return m_stepCount; }
    Scene& GetScene() const { return m_scene; }
    b2World& Native() const;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class FixedJoint2D;
    friend class ContactTracker;
    friend class LayerFilter;
    struct Impl;

    template <class T>
    static void AddTo(std::vector<T*>& list, T& item, int& index);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item, int T::*index);

    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(FixedJoint2D& joint);
    void Unregister(FixedJoint2D& joint);
    void RegisterStatic(Collider2D& collider);
    void UnregisterStatic(Collider2D& collider);
    // Whether a collider's shape must be built again (settings or scale changed); refilters
    // it when only its layer changed.
    static bool CheckCollider(Collider2D& collider);
    ContactTracker& Contacts() const;
    b2Body* GroundBody();
    std::vector<ColliderShape>& ShapeScratch() { return m_shapeScratch; }
    void RequestNewContacts() { m_findNewContacts = true; }
    bool LayersCollide(int a, int b) const;
    uint32_t NextColliderId() { return ++m_colliderIds; }

    void PushTransforms();
    void PullTransforms();
    void RelocateContacts();
    void JoinPending();
    void BreakJoints(float dt);
    void Refilter();

    Scene& m_scene;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<Collider2D*> m_staticColliders;
    std::vector<Collider2D*> m_rebuild;
    std::vector<FixedJoint2D*> m_joints;
    std::vector<FixedJoint2D*> m_breaking;
    std::vector<ColliderShape> m_shapeScratch;
    std::vector<std::pair<const b2Contact*, b2Contact*>> m_movedContacts;
    uint32_t m_layerMasks[LAYER_COUNT];
    // Six and two keep a pile of hundreds of welded drops within a frame budget; the liquid
    // needs no stiffer solve.
    int m_velocityIterations = 6;
    int m_positionIterations = 2;
    // Scattered contacts cost up to a third of a step with hundreds of drops in a pile; laying
    // them out costs about a step, and they scatter again as pairs come and go.
    static constexpr double MAX_CONTACT_SCATTER = 0.1;
    static constexpr size_t PUSH_PREFETCH_AHEAD = 4;  // bodies between the stages of the push's prefetches
    int m_layoutPeriod = 120;
    int m_stepsSinceLayout = 0;
    long long m_stepCount = 0;
    float m_lastDt = 0.02f;
    uint32_t m_colliderIds = 0;
    bool m_stepping = false;
    bool m_autoSimulation = true;
    bool m_findNewContacts = false;
    b2Body* m_ground = nullptr;
    std::unique_ptr<Impl> m_impl;  // last: the Box2D world goes first
};

}  // namespace engine
