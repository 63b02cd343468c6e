#pragma once
// A hot plate: an ingredient that touches it while raw is cooked (once).
#include "engine/core/Behaviour.h"

namespace cheesepot {

class HotPlateObstacleController : public engine::BehaviourOf<HotPlateObstacleController> {
protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace cheesepot
