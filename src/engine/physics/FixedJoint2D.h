#pragma once
// FixedJoint2D: welds the object's Rigidbody2D to another body (or, with none given, to its
// place in the world). The weld is made at the start of the next physics step, at the poses the
// two bodies have then. A joint whose reaction force
// exceeds breakForce (or torque exceeds breakTorque) breaks in that physics step: the weld is
// removed, jointBroken is raised, and the component is destroyed at the end of the frame.
// A joint whose connected body is destroyed goes away with it (it does not fall back to the world).
#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct FixedJoint2DSettings {
    float breakForce = INFINITY;
    float breakTorque = INFINITY;
    bool enableCollision = false;  // whether the two bodies still collide with each other
    float frequency = 0;           // 0 for a rigid weld; otherwise a spring, in hertz
    float dampingRatio = 0;
};

class FixedJoint2D : public ComponentOf<FixedJoint2D, FixedJoint2DSettings> {
public:
    std::shared_ptr<Component> Clone() const override;

    // Null: welded to the world.
    Rigidbody2D* ConnectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    Rigidbody2D* AttachedRigidbody() const;

    bool IsBroken() const { return m_broken; }
    // The weld exists in the world (from the first step after enabling or connecting).
    bool IsJoined() const { return m_joint != nullptr; }
    // Force and torque the joint applied in the last step.
    Vec2 ReactionForce() const;
    float ReactionTorque() const;

    Event<FixedJoint2D&> jointBroken;

    b2Joint* NativeJoint() const { return m_joint; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class JointWatcher;

    void TryJoin();
    void DestroyJoint();
    void Break();

    PhysicsWorld* m_world = nullptr;
    b2Joint* m_joint = nullptr;
    std::weak_ptr<Component> m_connected;
    bool m_hasConnected = false;
    bool m_live = false;
    bool m_broken = false;
    bool m_lost = false;           // the connected body went away
    bool m_warnedNoBody = false;
    int m_registryIndex = -1;
};

}  // namespace engine
