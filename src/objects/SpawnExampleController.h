#pragma once
// For scenes that pour liquid by themselves: when it starts, it keeps the registered drop
// spawner releasing (Dynamic) and starts its release.
#include "engine/core/Behaviour.h"

namespace cheesepot {

class SpawnExampleController : public engine::BehaviourOf<SpawnExampleController> {
protected:
    void Start() override;
};

}  // namespace cheesepot
