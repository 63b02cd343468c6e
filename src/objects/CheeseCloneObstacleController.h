#pragma once
// An obstacle that copies every liquid drop that hits it, up to limitCloneCounter copies in
// all, so that more liquid leaves it than came in. A copy is a new drop at the root of the scene,
// at the hit drop's position and without rotation; it belongs to no spawner's pool, and it is in
// play as long as the hit drop is: it falls at most as fast and goes out of play with it. Copies
// that hit the obstacle again count towards the same limit.
#include "engine/core/Behaviour.h"
#include "objects/StageActivity.h"

namespace cheesepot {

struct CheeseCloneObstacleControllerSettings {
    int limitCloneCounter = 30;  // copies this obstacle may make in all
};

class CheeseCloneObstacleController
    : public engine::BehaviourOf<CheeseCloneObstacleController, CheeseCloneObstacleControllerSettings> {
public:
    int CloneCounter() const { return cloneCounter; }

protected:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    int cloneCounter = 0;
    ActReporter m_acts;
};

}  // namespace cheesepot
