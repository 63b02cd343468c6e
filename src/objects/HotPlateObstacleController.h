#pragma once
// A hot plate: an ingredient that touches it while raw is cooked (once).
#include "engine/core/Behaviour.h"
#include "objects/StageActivity.h"

namespace cheesepot {

class HotPlateObstacleController : public engine::BehaviourOf<HotPlateObstacleController> {
protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    ActReporter m_acts;
};

}  // namespace cheesepot
