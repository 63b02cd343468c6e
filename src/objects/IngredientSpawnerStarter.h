#pragma once
// Starts the ingredient spawner of its object `delay` seconds of game time after its own set-up
// (the spawner's set-up clears its start flag, so it is never started before that has run).
#include "engine/core/Behaviour.h"

namespace cheesepot {

struct IngredientSpawnerStarterSettings {
    float delay = 1;  // game seconds
};

class IngredientSpawnerStarter : public engine::BehaviourOf<IngredientSpawnerStarter, IngredientSpawnerStarterSettings> {
protected:
    void Start() override;
};

}  // namespace cheesepot
