#pragma once
// Obstacles of the catalogue besides those of ObstacleTemplates: the hot plate, the pot cover,
// the knife, and plain static pieces of kitchen (shelves, walls, a ramp, a block). Every one is
// tagged "Obstacle" and named by the id the level file uses.
#include <vector>

#include "scenes/templates/ObstacleTemplates.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {

struct StageObstacleNames {
    static constexpr const char* HOT_PLATE = "HotPlate";
    static constexpr const char* KNIFE = "Knife";
    static constexpr const char* SHELF = "Shelf";
    static constexpr const char* SHELF_SHORT = "ShelfShort";
    static constexpr const char* SHELF_LONG = "ShelfLong";
    static constexpr const char* WALL = "Wall";
    static constexpr const char* WALL_SHORT = "WallShort";
    static constexpr const char* RAMP = "Ramp";
    static constexpr const char* BLOCK = "Block";
};

Template MakeHotPlateTemplate();
Template MakeKnifeTemplate();
// Static pieces: a wooden shelf of the given length, a tiled wall of the given height, a wedge.
Template MakeShelfTemplate(const char* name, float length);
Template MakeWallTemplate(const char* name, float height);
Template MakeRampTemplate();
Template MakeBlockTemplate();

// The hot plate, the pot cover, the knife and the static pieces.
std::vector<Template> MakeStageObstacleTemplates();
// The whole obstacle catalogue: the pieces above, then those of ObstacleTemplates.
std::vector<Template> MakeObstacleCatalogue(const ObstacleTemplateParts& parts = {});

}  // namespace cheesepot
