#include "objects/ConveyorController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace cheesepot {

void ConveyorController::SetRotation(RotateDirection newDirection, float speed) {
    rotateDirection = newDirection;
    rotateSpeed = speed;
}

void ConveyorController::Start() {
    if (rotateDirection == RotateDirection::Right) {
        dir = -1;
        direction = {1, 0};
    } else {
        dir = 1;
        direction = {-1, 0};
    }
    for (engine::Transform* child : transform().Children()) StartCoroutine(TurnRoller(child->gameObject().Handle()));
}

engine::Routine ConveyorController::TurnRoller(std::weak_ptr<engine::GameObject> roller) {
    for (;;) {
        {
            auto child = roller.lock();
            if (!child || child->IsDestroyed()) co_return;
            engine::Transform& t = child->transform();
            const float turn = rotateSpeed * static_cast<float>(dir) * engine::Time::DeltaTime();
            // Kept within (-360, 360) so a roller that turns for hours keeps its precision.
            t.SetLocalEulerZ(std::fmod(t.LocalEulerZ() + turn, 360.0f));
        }
        co_await engine::NextFrame();
    }
}

engine::Vec2 ConveyorController::BeltForce(engine::Vec2 velocity, float mass) const {
    // The body's speed is taken along the belt's own direction, so whichever way the belt runs,
    // the push fades as the body nears the belt's speed and stops there.
    const float alongBelt = engine::Vec2::Dot(velocity, direction);
    return direction * ((rotateSpeed / DEGREES_PER_BELT_UNIT - alongBelt) * mass);
}

void ConveyorController::OnCollisionStay2D(const engine::Collision2D& collision) {
    engine::Rigidbody2D* body = collision.rigidbody;
    if (!body || body->IsDestroyed()) return;
    body->AddForce(BeltForce(body->Velocity(), body->Mass()));
}

}  // namespace cheesepot
