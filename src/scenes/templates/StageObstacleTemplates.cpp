/*
 * Builds the kitchen obstacles and joins them with the other obstacle templates into one
 * catalogue. Each piece starts from a shared helper that sets its name, tag and layer, then gets a
 * collider and a drawing made from the same size or outline, so what is seen matches what is hit.
 * The knife is the exception among them: its collider is a trigger, so things pass through it
 * instead of resting on it. Details such as feet, handles and joints are drawn only and never
 * collide.
 */
#include "scenes/templates/StageObstacleTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/HotPlateObstacleController.h"
#include "objects/KnifeController.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/ObstacleTemplates.h"
#include "scenes/templates/PotTemplates.h"
#include "stagedata/Consts.h"

namespace cheesepot {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

namespace {
constexpr float SHELF_THICKNESS = 0.2f;
constexpr float WALL_THICKNESS = 0.24f;
constexpr Vec2 HOT_PLATE_SIZE{1.6f, 0.26f};

// Common start of the pieces built here. The name passed in becomes the template's name, which is
// the id level files refer to, so two pieces must not share one.
Template Obstacle(const char* name) {
    auto obstacle = GameObject::CreateTemplate(name);
    obstacle->SetTag(std::string(Consts::OBSTACLE_TAG));
    obstacle->SetLayer(art::STAGE_LAYER);
    return obstacle;
}

// Makes the object solid with a box centred on its origin. No rigid body is added, so the piece
// stays where it is placed.
void SolidBox(GameObject& object, Vec2 size, float friction = 0.5f) {
    auto* collider = object.AddComponent<engine::BoxCollider2D>();
    collider->size = size;
    collider->friction = friction;
}
}  // namespace

Template MakeHotPlateTemplate() {
    auto plate = Obstacle(StageObstacleNames::HOT_PLATE);
    plate->AddComponent<HotPlateObstacleController>();
    SolidBox(*plate, HOT_PLATE_SIZE, 0.6f);
    art::AddShape(*plate, Sprite::RoundedBox(HOT_PLATE_SIZE, 0.08f), art::PLATE, 5, art::STROKE, art::PLATE_DARK);
    // Glowing coils on top, and feet below.
    for (int i = 0; i < 3; ++i) {
        // Gives x = -0.48, 0 and 0.48, centring the three coils on the plate.
        const float x = (static_cast<float>(i) - 1) * 0.48f;
        art::Decoration(*plate, "Coil", Sprite::RoundedBox({0.36f, 0.07f}, 0.035f), art::GLOW, {x, 0.06f}, 6);
    }
    // The feet reach 0.12 below the plate's collider, whose underside is at -0.13. Order 4 tucks
    // their tops behind the plate.
    for (float side : {-1.0f, 1.0f})
        art::Decoration(*plate, "Foot", Sprite::RoundedBox({0.16f, 0.14f}, 0.04f), art::PLATE_DARK,
                        {side * 0.62f, -HOT_PLATE_SIZE.y / 2 - 0.05f}, 4);
    art::Decoration(*plate, "Lamp", Sprite::Circle(0.08f), art::GLOW, {0.66f, -0.04f}, 6);
    return plate;
}

Template MakeKnifeTemplate() {
    auto knife = Obstacle(StageObstacleNames::KNIFE);
    knife->AddComponent<KnifeController>();
    // The blade is the overlap volume: whatever ingredient enters it is cut.
    const std::vector<Vec2> blade{{-0.55f, -0.1f}, {0.55f, -0.1f}, {0.62f, 0.0f}, {0.45f, 0.12f}, {-0.55f, 0.12f}};
    // The handle lies left of this outline, from about x = -1.1 to -0.55, so touching it does not
    // count as entering the blade.
    auto* volume = knife->AddComponent<engine::PolygonCollider2D>();
    volume->SetPath(blade);
    volume->isTrigger = true;
    art::AddShape(*knife, Sprite::Polygon(blade), art::STEEL, 7, art::STROKE, art::STEEL_DARK);
    art::Decoration(*knife, "Edge", Sprite::RoundedBox({1.0f, 0.03f}, 0.015f), art::WHITE, {0.02f, -0.07f}, 8);
    art::Decoration(*knife, "Handle", Sprite::RoundedBox({0.55f, 0.18f}, 0.08f), art::WOOD_DARK, {-0.82f, 0.01f}, 7,
                    art::STROKE);
    return knife;
}

// Length changes collider, board and grain together. The grain line takes 60% of the length and
// sits slightly left of centre: on a 1.6 shelf it is 0.96 long, centred at -0.128.
Template MakeShelfTemplate(const char* name, float length) {
    auto shelf = Obstacle(name);
    const Vec2 size{length, SHELF_THICKNESS};
    SolidBox(*shelf, size);
    art::AddShape(*shelf, Sprite::RoundedBox(size, 0.06f), art::WOOD, 5, art::STROKE, art::WOOD_DARK);
    art::Decoration(*shelf, "Grain", Sprite::RoundedBox({length * 0.6f, 0.025f}, 0.012f),
                    art::WOOD_DARK.WithAlpha(0.5f), {-length * 0.08f, 0.02f}, 6);
    return shelf;
}

Template MakeWallTemplate(const char* name, float height) {
    auto wall = Obstacle(name);
    const Vec2 size{WALL_THICKNESS, height};
    SolidBox(*wall, size, 0.3f);
    art::AddShape(*wall, Sprite::RoundedBox(size, 0.06f), art::TILE, 5, art::STROKE, art::TILE_DARK);
    // About one tile per 0.5 units, rounded down: 3.0 gives 6 tiles and 1.5 gives 3. The lines go
    // only between tiles, so a wall of 3.0 gets five, from y = -1.0 to 1.0. Dividing the height by
    // the whole count keeps the tiles equal for other heights. Below 1.0 the loop does not run, so
    // a count of 0 is never divided by.
    const int joints = static_cast<int>(height / 0.5f);
    for (int i = 1; i < joints; ++i)
        art::Decoration(*wall, "Joint", Sprite::Box({WALL_THICKNESS - 0.06f, 0.025f}), art::TILE_DARK.WithAlpha(0.6f),
                        {0, -height / 2 + static_cast<float>(i) * height / static_cast<float>(joints)}, 6);
    return wall;
}

Template MakeRampTemplate() {
    auto ramp = Obstacle(StageObstacleNames::RAMP);
    // A wedge: high on the left, low on the right.
    const std::vector<Vec2> wedge{{-0.9f, -0.3f}, {0.9f, -0.3f}, {0.9f, -0.18f}, {-0.9f, 0.45f}};
    auto* collider = ramp->AddComponent<engine::PolygonCollider2D>();
    collider->SetPath(wedge);
    // Lower than the 0.5 of shelves and blocks, to help things slide. The top falls 0.63 over a
    // width of 1.8, about 19 degrees.
    collider->friction = 0.2f;
    art::AddShape(*ramp, Sprite::Polygon(wedge), art::WOOD, 5, art::STROKE, art::WOOD_DARK);
    return ramp;
}

Template MakeBlockTemplate() {
    auto block = Obstacle(StageObstacleNames::BLOCK);
    const Vec2 size{0.6f, 0.6f};
    SolidBox(*block, size);
    art::AddShape(*block, Sprite::RoundedBox(size, 0.08f), art::TILE, 5, art::STROKE, art::TILE_DARK);
    art::Decoration(*block, "Face", Sprite::RoundedBox({0.4f, 0.4f}, 0.06f), art::WHITE.WithAlpha(0.35f), {}, 6);
    return block;
}

// Shelves and walls come in several fixed lengths under separate names, so a level picks a size by
// id instead of stretching a piece and its outline.
std::vector<Template> MakeStageObstacleTemplates() {
    return {
        MakeHotPlateTemplate(),
        MakePotCoverTemplate(),
        MakeKnifeTemplate(),
        MakeShelfTemplate(StageObstacleNames::SHELF, 1.6f),
        MakeShelfTemplate(StageObstacleNames::SHELF_SHORT, 1.0f),
        MakeShelfTemplate(StageObstacleNames::SHELF_LONG, 2.8f),
        MakeWallTemplate(StageObstacleNames::WALL, 3.0f),
        MakeWallTemplate(StageObstacleNames::WALL_SHORT, 1.5f),
        MakeRampTemplate(),
        MakeBlockTemplate(),
    };
}

std::vector<Template> MakeObstacleCatalogue(const ObstacleTemplateParts& parts) {
    std::vector<Template> catalogue = MakeStageObstacleTemplates();
    // The temporary vector lives until the loop ends, so its templates can be moved out one by
    // one. They follow the kitchen pieces, which keep their positions at the front.
    for (auto& obstacle : MakeObstacleTemplates(parts)) catalogue.push_back(std::move(obstacle));
    return catalogue;
}

}  // namespace cheesepot
