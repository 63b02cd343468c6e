#pragma once
// One drop of liquid. A spawner keeps a pool of drops and puts them in play one by one; a drop
// in play falls at most 8 world units per second, joins itself with a weld to the first other
// drop it touches, and goes out of play again after LifeTime seconds (never when negative).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class FixedJoint2D;
class GameObject;
class Rigidbody2D;
class TrailRenderer;
}  // namespace engine

namespace cheesepot {

struct MetaballParticleClassSettings {
    // Seconds in play before the drop goes out of play; negative: no expiry. Set at each release.
    float LifeTime = 5;
    // Whether the drop has reached a target; cleared at each release and by the spawner's Restore.
    bool witinTarget = false;
};

class MetaballParticleClass : public engine::BehaviourOf<MetaballParticleClass, MetaballParticleClassSettings> {
public:
    static constexpr float MAX_FALL_SPEED = 8;
    static constexpr float JOINT_BREAK_FORCE = 70;

    // The object switched on and off with the drop. Null means the drop's own object (what a
    // drop template holds; a pointer into a template would not follow its copies).
    engine::GameObject* MObject = nullptr;

    bool Active() const { return _active; }
    // Puts the drop in or out of play: switches MObject accordingly and clears the trail. A drop
    // leaving play lets go of its welds (its own and those other drops made to it), so a drop
    // put back in play elsewhere is not tied to where it was.
    void SetActive(bool value);

    // A copy of `original` takes over its place in play: in play when it is, with the same life
    // time and the same age, so the two go out of play together.
    void ContinueLifeOf(const MetaballParticleClass& original);

    bool HasJoint() const { return hasJoint; }
    // The weld this drop made, or null.
    engine::FixedJoint2D* Joint() const { return m_joint.Get(); }
    float Delta() const { return delta; }
    // The drop's body, once the drop has first been in play.
    engine::Rigidbody2D* Body() const { return rb; }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    engine::GameObject* SwitchedObject();
    engine::TrailRenderer* Trail();
    void LetGoOfJoints();

    bool hasJoint = false;
    bool _active = false;
    float delta = 0;
    engine::Rigidbody2D* rb = nullptr;
    engine::TrailRenderer* tr = nullptr;
    engine::ComponentRef<engine::FixedJoint2D> m_joint;
    // Welds other drops made to this one.
    std::vector<engine::ComponentRef<engine::FixedJoint2D>> m_incomingJoints;
};

}  // namespace cheesepot
