#pragma once
// A rigid body: the object (and its children without a body of their own) moves with a Box2D
// body. Settings are plain fields: a change takes effect at the next physics step, or at once
// through its setter.
// The Box2D body is made when the component is first enabled in a scene, disabled with the
// component or its object, and destroyed with the component: templates and copies never share one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class FixedJoint2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
enum class ForceMode2D { Force, Impulse };

struct Rigidbody2DSettings {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;             // used as given unless useAutoMass
    bool useAutoMass = false;   // mass from the colliders' density and area
    float gravityScale = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
    bool simulated = true;
    bool continuousCollision = false;
    bool operator==(const Rigidbody2DSettings&) const = default;
};

class Rigidbody2D : public ComponentOf<Rigidbody2D, Rigidbody2DSettings> {
public:
    void SetBodyType(RigidbodyType2D type);
    void SetMass(float value);
    void SetGravityScale(float value);
    void SetLinearDamping(float value);
    void SetAngularDamping(float value);
    void SetFixedRotation(bool value);
    void SetSleepMode(RigidbodySleepMode2D mode);
    void SetSimulated(bool value);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's mass as simulated (the mass setting, or the colliders' with useAutoMass).
    float Mass() const;
    // World pose of the body.
    Vec2 Position() const;
    float Rotation() const;  // degrees
    Vec2 WorldCenterOfMass() const;

    // A force acts during the next physics step only (call it every step to keep pushing);
    // an impulse changes the velocity at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void Sleep();
    void WakeUp();
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }

    const std::vector<Collider2D*>& AttachedColliders() const { return m_colliders; }
    b2Body* NativeBody() const { return m_body; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class FixedJoint2D;
    friend class PhysicsWorld;

    void CreateBody();
    void DestroyBody();
    void ApplyMass();
    void AdoptColliders();
    bool IsUsable() const { return !IsDestroyed() && !m_dying; }
    void UpdateEnabled();
    // Brings the Box2D body in line with the settings.
    void ApplySettings();
    // Teleports the body to its transform when code moved the transform since the last sync.
    void PushTransform();
    // Writes the body's pose to the transform when the body moved.
    void PullTransform();
    // What the step's push reads lies scattered in memory; the pass over the bodies asks for it a
    // few bodies ahead, in the order the pointers to it come in: the body's own settings and
    // synced poses, then its object's transform and its list of colliders, then the colliders.
    void PrefetchPushState() const {
        __builtin_prefetch(&bodyType);
        __builtin_prefetch(&m_applied);
        __builtin_prefetch(&m_syncedEulerZ);
    }
    void PrefetchTransformAndColliderList() const;
    void PrefetchColliders() const;

    PhysicsWorld* m_world = nullptr;
    b2Body* m_body = nullptr;
    int m_registryIndex = -1;
    bool m_dying = false;
    bool m_live = false;
    // Velocity given before the body exists.
    Vec2 m_pendingVelocity;
    float m_pendingAngularVelocity = 0;  // radians per second
    bool m_sleepRequested = false;
    std::vector<Collider2D*> m_colliders;
    Rigidbody2DSettings m_applied;
    // Poses at the last sync with the transform (body pose and the transform read back).
    Vec2 m_syncedBodyPosition;
    float m_syncedBodyAngle = 0;
    Vec2 m_syncedPosition;
    float m_syncedEulerZ = 0;
};

}  // namespace engine
