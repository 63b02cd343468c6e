#pragma once
// Behaviour: a component with game code. Besides the component hooks it gets
//   Start (once, before its first Update; for an object made during a frame, at the start of
//   the next frame), Update(dt) every frame, LateUpdate after every Update, and the physics
//   callbacks for overlaps (trigger) and solid contacts (collision).
// Routines and delayed calls started on a behaviour stop when it is destroyed or its object is
// deactivated.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Calls fn after delay seconds of game time.
    RoutineHandle Invoke(std::function<void()> fn, float delay);
    // Calls fn after delay seconds, then every rate seconds.
    RoutineHandle InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void Start() {}
    // Once per fixed step, before physics steps.
    virtual void FixedUpdate(float /*fixedDt*/) {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}

    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) { m_defaultStays |= TRIGGER_STAY; }
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) { m_defaultStays |= COLLISION_STAY; }
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Whether the Stay hook of overlaps (trigger) or of solid contacts may do something: true
    // until the default one, which does nothing, has been reached. Contact reports pass a
    // behaviour by when it does not (so an override should not call the default hook).
    bool HearsStay(bool trigger) const { return !(m_defaultStays & (trigger ? TRIGGER_STAY : COLLISION_STAY)); }

    std::shared_ptr<Behaviour> SharedThis() { return std::static_pointer_cast<Behaviour>(shared_from_this()); }

private:
    friend class Lifecycle;
    friend class Engine;
    friend class RoutineScheduler;
    static constexpr unsigned char TRIGGER_STAY = 1, COLLISION_STAY = 2;
    bool m_started = false;
    unsigned char m_defaultStays = 0;  // the Stay hooks reached in their default form
    int m_routineCount = 0;
    int m_registryIndex = -1;
    std::vector<RoutineHandle> m_invokes;
};

// Base for game behaviours: public settings in one struct (see ComponentOf).
template <class Derived, class SettingsT = NoSettings>
using BehaviourOf = ComponentOf<Derived, SettingsT, Behaviour>;

}  // namespace engine
