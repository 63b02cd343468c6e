#pragma once
// For scenes that pour liquid by themselves: when it starts, it keeps a drop spawner releasing
// (Dynamic) and starts its release: the spawner on its own object (a shower's nozzle), else the
// registered one.
#include "engine/core/Behaviour.h"

namespace cheesepot {

class SpawnExampleController : public engine::BehaviourOf<SpawnExampleController> {
protected:
    void Start() override;
};

}  // namespace cheesepot
