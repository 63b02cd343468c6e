#pragma once
// An obstacle whose overlap volume swallows liquid drops: a drop that enters it is removed from
// the scene for good (its spawner passes it over from then on).
#include "engine/core/Behaviour.h"

namespace cheesepot {

class FondueObstacleController : public engine::BehaviourOf<FondueObstacleController> {
protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace cheesepot
