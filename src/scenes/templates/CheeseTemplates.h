#pragma once
// Templates of the cheese and its melting: the cheese source (a container tagged
// "CheeseContainer" whose child "Cheese" is the sliceable block), the drop spawner and its drop
// (tagged "Metaball_liquid"), and the cutter with its fire blade.
#include <memory>

#include "engine/core/Math.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class Material;
}

namespace cheesepot {

struct CheeseTemplateNames {
    static constexpr const char* CHEESE_SOURCE = "Cheese";
    static constexpr const char* DROP_SPAWNER = "CheeseSpawner";
    static constexpr const char* DROP = "CheeseDrop";
    static constexpr const char* CHEESE_CUTTER = "CheeseCutter";
    static constexpr const char* FIRE_BLADE = "FireBlade";
};

// Block of a cheese source, world units at scale 1.
inline constexpr engine::Vec2 CHEESE_BLOCK_SIZE{1.6f, 0.8f};
// Collider radius of a drop in its own space; the spawner scales drops by DROP_SCALE.
inline constexpr float DROP_RADIUS = 0.18f;
inline constexpr float DROP_SCALE = 0.45f;
// Seconds a released drop stays in play.
inline constexpr float DROP_LIFE_TIME = 10;

// The liquid's material: the camera's liquid effect draws with it and the spawners colour it.
std::shared_ptr<engine::Material> MakeCheeseLiquidMaterial();

Template MakeDropTemplate();
Template MakeDropSpawnerTemplate(const std::shared_ptr<engine::Material>& liquid);
Template MakeFireBladeTemplate();
Template MakeCheeseCutterTemplate();
Template MakeCheeseSourceTemplate(const std::shared_ptr<engine::Material>& liquid);

}  // namespace cheesepot
