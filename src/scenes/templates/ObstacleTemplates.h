#pragma once
// Templates of the obstacles that act on what passes them, and of the smoke over the pots:
//   "Conveyor"           a belt (static, frictionless) with turning rollers; pushes what rests on it
//   "CheeseClone"        a roof-shaped copier: each drop that hits it is copied, 30 copies in all
//   "Fondue"             a fondue pot whose inside swallows liquid drops for good
//   "CheeseShower"       a shower head that pours cheese drops for as long as it stands
//   "IngredientSpawner"  drops ingredients in from above the view once it has been started
// Every obstacle is tagged "Obstacle" and named by the id the level file uses.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "stagedata/StageCatalogues.h"

namespace engine {
class GameObject;
class Material;
}

namespace cheesepot {

struct ObstacleTemplateNames {
    static constexpr const char* CONVEYOR = "Conveyor";
    static constexpr const char* CHEESE_CLONE = "CheeseClone";
    static constexpr const char* FONDUE = "Fondue";
    static constexpr const char* CHEESE_SHOWER = "CheeseShower";
    static constexpr const char* INGREDIENT_SPAWNER = "IngredientSpawner";
    static constexpr const char* SMOKE = "Smoke";
    // Parts.
    static constexpr const char* ROLLER = "Roller";     // every direct child of a conveyor
    static constexpr const char* NOZZLE = "Nozzle";     // the shower's drop spawner
};

// Sizes at scale 1, world units.
inline constexpr engine::Vec2 CONVEYOR_SIZE{2.6f, 0.36f};
inline constexpr int CONVEYOR_ROLLERS = 5;
inline constexpr engine::Vec2 SHOWER_HEAD_SIZE{1.1f, 0.3f};

// What the templates take from the rest of the scene. Every part may be left empty.
struct ObstacleTemplateParts {
    // The scene's liquid material (the one the cheese source's spawner colours and the camera's
    // liquid effect draws with); the shower's drops take their colours from it. Empty: a new
    // cheese liquid material.
    std::shared_ptr<engine::Material> liquid;
    // One liquid drop for the shower. Empty: the cheese drop template.
    Template drop;
    // What the ingredient spawner makes. Empty: the first ingredient of the catalogue.
    Template ingredient;
};

Template MakeConveyorTemplate();
Template MakeCheeseCloneTemplate();
Template MakeFondueTemplate();
// Its child "Nozzle" is a drop spawner kept pouring by SpawnExampleController, which starts the
// scene's registered spawner (Liquon_Spawner::instance): the first spawner of the scene to wake.
Template MakeCheeseShowerTemplate(const std::shared_ptr<engine::Material>& liquid, const Template& drop = nullptr);
// Started by its IngredientSpawnerStarter one second of game time after its set-up.
Template MakeIngredientSpawnerTemplate(Template ingredient);

// The five obstacles above, in this order.
std::vector<Template> MakeObstacleTemplates(const ObstacleTemplateParts& parts = {});

// A white puff of smoke that rises from where it is placed to above the top of the view and starts
// again, at a new x between -1.83 and 2.84 in world units and a new tilt (see SmokeController).
Template MakeSmokeTemplate();
// Adds a puff of smoke under parent (a pot template, say) at a local position; delayStart (real
// seconds) staggers several puffs. Returns the puff.
engine::GameObject* AddSmoke(engine::GameObject& parent, engine::Vec2 localPosition, float delayStart = 1);

}  // namespace cheesepot
