#pragma once
// A conveyor belt: turns each of its direct children (the rollers) about z at rotateSpeed degrees
// per second, and pushes every body touching it towards a speed of rotateSpeed / 50 world units
// per second along the belt's direction: the continuous force
//     direction × (rotateSpeed / 50 − the body's speed along direction) × mass,
// which fades as the body nears the belt's speed, both ways. The stage builder hands it the
// record's direction and speed before its set-up, which reads them.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "stagedata/LevelData.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

struct ConveyorControllerSettings {
    float rotateSpeed = 0;  // degrees per second; the belt runs at rotateSpeed / 50 units per second
    RotateDirection rotateDirection = RotateDirection::Right;
};

class ConveyorController : public engine::BehaviourOf<ConveyorController, ConveyorControllerSettings>,
                           public RotatingObstacle {
public:
    static constexpr float DEGREES_PER_BELT_UNIT = 50;

    void SetRotation(RotateDirection direction, float speed) override;
    RotateDirection RotationDirection() const override { return rotateDirection; }
    float RotationSpeed() const override { return rotateSpeed; }

    // (1, 0) for Right, (-1, 0) for Left; set at set-up.
    engine::Vec2 Direction() const { return direction; }
    // Sign of the rollers' turn about z: -1 (clockwise) for Right, +1 for Left; set at set-up.
    int Dir() const { return dir; }
    // The continuous force given to a body of this velocity and mass while it touches the belt.
    engine::Vec2 BeltForce(engine::Vec2 velocity, float mass) const;

protected:
    void Start() override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

private:
    engine::Routine TurnRoller(std::weak_ptr<engine::GameObject> roller);

    engine::Vec2 direction{1, 0};
    int dir = -1;
};

}  // namespace cheesepot
