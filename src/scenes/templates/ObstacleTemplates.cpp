/*
 * Builds obstacle templates and the smoke puff in code, with no asset files: colliders and
 * controllers give the behaviour, and flat shapes with hand-picked sorting orders give the look.
 * The obstacle makers start from one helper that sets tag and layer, then add their own parts; the
 * smoke skips that helper, so it carries no obstacle tag. MakeObstacleTemplates gathers the five
 * obstacles and fills in a missing ingredient, while the shower fills in its own missing liquid.
 * Shape and collider numbers come from the same size constants in many places, so a changed size
 * should be checked against both.
 */
#include "scenes/templates/ObstacleTemplates.h"

#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/CheeseCloneObstacleController.h"
#include "objects/CheeseShowerObstacleController.h"
#include "objects/ConveyorController.h"
#include "objects/FondueObstacleController.h"
#include "objects/IngredientSpawner.h"
#include "objects/IngredientSpawnerStarter.h"
#include "objects/Liquon_Spawner.h"
#include "objects/SmokeController.h"
#include "objects/SpawnExampleController.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/CheeseTemplates.h"
#include "scenes/templates/IngredientTemplates.h"
#include "stagedata/Consts.h"

namespace cheesepot {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

namespace {
// Colours of these obstacles only; the rest comes from the shared palette.
constexpr Color CLONE = Color::FromBytes(0xB3, 0x9D, 0xDB);
constexpr Color CLONE_DARK = Color::FromBytes(0x7E, 0x57, 0xC2);
constexpr Color FONDUE = Color::FromBytes(0xC6, 0x4B, 0x32);
constexpr Color FONDUE_DARK = Color::FromBytes(0x8C, 0x2F, 0x1E);
constexpr Color SMOKE_EDGE = Color::FromBytes(0xCF, 0xD8, 0xDC);

constexpr float CONVEYOR_SPEED = 100;  // degrees per second until the stage record says otherwise
constexpr float ROLLER_DIAMETER = 0.26f;

constexpr float FONDUE_OPENING = 1.5f;  // width of the opening
constexpr float FONDUE_HEIGHT = 0.8f;
// Measured from the centre line, unlike FONDUE_OPENING, which is a full width: the pot narrows
// from 0.75 on either side at the top to 0.5 at the bottom.
constexpr float FONDUE_BOTTOM_HALF_WIDTH = 0.5f;
constexpr float FONDUE_WALL = 0.12f;

// These three values work together: 40 drops at 0.12 s apart take 4.8 s, just under the 5 s
// lifetime. Changing one shifts the balance between the limit and the drops still in play.
constexpr int SHOWER_DROPS = 40;
constexpr float SHOWER_DROP_LIFE_TIME = 5;
constexpr float SHOWER_DELAY = 0.12f;
constexpr Vec2 SHOWER_RELEASE_VELOCITY{0, -1.5f};

// Sets up the root object alone. Parts added later, such as walls or a nozzle, get neither the tag
// nor the layer from here.
Template Obstacle(const char* name) {
    auto obstacle = GameObject::CreateTemplate(name);
    obstacle->SetTag(std::string(Consts::OBSTACLE_TAG));
    obstacle->SetLayer(art::STAGE_LAYER);
    return obstacle;
}

// Adds a collider and no rigid body. The offset is in the object's own space and defaults to
// centred, so a wall turned by its transform has its box turned with it.
void StaticBox(GameObject& object, Vec2 size, float friction, Vec2 offset = {}) {
    auto* collider = object.AddComponent<engine::BoxCollider2D>();
    collider->size = size;
    collider->friction = friction;
    collider->offset = offset;
}

// A roller: a steel disc with a cross on it, so its turning shows.
void AddRoller(GameObject& conveyor, float x) {
    GameObject* roller = art::Child(conveyor, ObstacleTemplateNames::ROLLER, {x, 0});
    art::AddShape(*roller, Sprite::Circle(ROLLER_DIAMETER), art::STEEL, 7, art::STROKE, art::STEEL_DARK);
    // Two bars a quarter turn apart make the cross. At three quarters of the diameter, 0.195 of
    // 0.26, they stay inside the disc, and as children of the roller they turn with it.
    for (float angle : {0.0f, 90.0f})
        art::Decoration(*roller, "Spoke", Sprite::RoundedBox({ROLLER_DIAMETER * 0.75f, 0.045f}, 0.02f),
                        art::STEEL_DARK, {}, 8, 0, angle);
    art::Decoration(*roller, "Hub", Sprite::Circle(0.07f), art::WHITE, {}, 9);
}
}  // namespace

Template MakeConveyorTemplate() {
    auto conveyor = Obstacle(ObstacleTemplateNames::CONVEYOR);
    auto* controller = conveyor->AddComponent<ConveyorController>();
    controller->rotateSpeed = CONVEYOR_SPEED;
    // Frictionless: the belt's push alone carries what rests on it, towards the belt's speed.
    StaticBox(*conveyor, CONVEYOR_SIZE, 0);
    // The belt is drawn on the conveyor itself: every child of a conveyor is turned as a roller.
    art::AddShape(*conveyor, Sprite::RoundedBox(CONVEYOR_SIZE, CONVEYOR_SIZE.y / 2), art::PLATE, 5, art::STROKE,
                  art::PLATE_DARK);
    // An inset of 0.06 on each side: the size shrinks by 0.12 to 2.48 by 0.24, and the corner
    // radius drops from 0.18 to 0.12, still half the height, so the ends stay fully round and the
    // border even.
    art::AddShape(*conveyor, Sprite::RoundedBox(CONVEYOR_SIZE - Vec2{0.12f, 0.12f}, CONVEYOR_SIZE.y / 2 - 0.06f),
                  art::PLATE_DARK, 6, 0);
    // Distance between the centres of the two round ends, 2.6 - 0.36 = 2.24. The rollers are
    // spread evenly over it at -1.12, -0.56, 0, 0.56 and 1.12. The division by CONVEYOR_ROLLERS -
    // 1 needs at least two rollers.
    const float span = CONVEYOR_SIZE.x - CONVEYOR_SIZE.y;
    for (int i = 0; i < CONVEYOR_ROLLERS; ++i)
        AddRoller(*conveyor, -span / 2 + span * static_cast<float>(i) / static_cast<float>(CONVEYOR_ROLLERS - 1));
    return conveyor;
}

Template MakeCheeseCloneTemplate() {
    auto clone = Obstacle(ObstacleTemplateNames::CHEESE_CLONE);
    clone->AddComponent<CheeseCloneObstacleController>();
    // A low roof: drops that hit it run off both sides, copied.
    const std::vector<Vec2> roof{{-0.8f, -0.22f}, {0.8f, -0.22f}, {0.8f, 0.04f}, {0, 0.3f}, {-0.8f, 0.04f}};
    // Uses the same points as the drawn polygon, so drops land where the roof is seen. Each side
    // falls 0.26 over 0.8, about 18 degrees, and the low friction helps drops slide off.
    auto* collider = clone->AddComponent<engine::PolygonCollider2D>();
    collider->SetPath(roof);
    collider->friction = 0.1f;
    art::AddShape(*clone, Sprite::Polygon(roof), CLONE, 5, art::STROKE, CLONE_DARK);
    // A "copy" mark: two overlapping rounded squares, and sparkles.
    art::Decoration(*clone, "CopyBack", Sprite::RoundedBox({0.22f, 0.22f}, 0.05f), art::WHITE.WithAlpha(0.55f),
                    {-0.06f, 0.02f}, 6, 0.03f);
    art::Decoration(*clone, "CopyFront", Sprite::RoundedBox({0.22f, 0.22f}, 0.05f), art::WHITE, {0.06f, -0.08f}, 7,
                    0.03f);
    for (float x : {-0.5f, 0.5f})
        art::Decoration(*clone, "Sparkle", Sprite::Polygon({{0, 0.08f}, {0.025f, 0.025f}, {0.08f, 0}, {0.025f, -0.025f},
                                                            {0, -0.08f}, {-0.025f, -0.025f}, {-0.08f, 0},
                                                            {-0.025f, 0.025f}}),
                        art::WHITE, {x, -0.05f}, 7);
    return clone;
}

Template MakeFondueTemplate() {
    auto fondue = Obstacle(ObstacleTemplateNames::FONDUE);
    const float half = FONDUE_OPENING / 2, top = FONDUE_HEIGHT / 2, bottom = -FONDUE_HEIGHT / 2;
    // The inside swallows drops; the walls hold everything else.
    auto* volume = fondue->AddComponent<engine::BoxCollider2D>();
    // A trigger reports overlaps without blocking, so drops can enter the pot before the
    // controller deals with them.
    volume->isTrigger = true;
    // With the offset, the volume runs from y -0.28, the top face of the base, to 0.32, a little
    // below the rim at 0.4. A drop must therefore get down past the rim before it counts as
    // inside.
    volume->size = {2 * FONDUE_BOTTOM_HALF_WIDTH + 0.2f, FONDUE_HEIGHT - 0.2f};
    volume->offset = {0, 0.02f};
    fondue->AddComponent<FondueObstacleController>();
    // Angle of the walls from the vertical: atan2(0.8, 0.25) is about 72.7 degrees, so the lean is
    // about 17.3. The right wall turns by minus that and the left by plus, which tips both tops
    // outwards.
    const float lean = 90 - std::atan2(FONDUE_HEIGHT, half - FONDUE_BOTTOM_HALF_WIDTH) * engine::RAD2DEG;
    for (float side : {-1.0f, 1.0f}) {
        // The wall's centre lies halfway between the top and bottom half widths, (0.75 + 0.5) / 2
        // = 0.625, because the box turns about its middle.
        GameObject* wall = art::Child(*fondue, side < 0 ? "WallLeft" : "WallRight",
                                      {side * (half + FONDUE_BOTTOM_HALF_WIDTH) / 2, 0}, -side * lean);
        StaticBox(*wall, {FONDUE_WALL, FONDUE_HEIGHT}, 0.4f);
    }
    // Raised by half its thickness so that its underside is level with the pot's bottom at -0.4.
    GameObject* base = art::Child(*fondue, "Bottom", {0, bottom + FONDUE_WALL / 2});
    StaticBox(*base, {2 * FONDUE_BOTTOM_HALF_WIDTH + FONDUE_WALL, FONDUE_WALL}, 0.4f);

    // Melted cheese behind the rim, the pot in front, a fork dipped in, a flame below.
    art::Decoration(*fondue, "Cheese", Sprite::RoundedBox({FONDUE_OPENING - 0.2f, 0.2f}, 0.1f), art::CHEESE,
                    {0, top + 0.03f}, 29, art::STROKE)
        ->GetComponent<engine::SpriteRenderer>()
        ->outlineColor = art::CHEESE_STROKE;
    // The low order puts the fork behind the cheese (29) and the pot (30), which hide its lower
    // end and make it look dipped in.
    art::Decoration(*fondue, "Fork", Sprite::RoundedBox({0.05f, 0.9f}, 0.025f), art::STEEL, {0.3f, top + 0.18f}, 2,
                    art::STROKE, -18);
    art::AddShape(*fondue,
                  Sprite::Polygon({{-half, top}, {half, top}, {FONDUE_BOTTOM_HALF_WIDTH + 0.06f, bottom + 0.1f},
                                   {FONDUE_BOTTOM_HALF_WIDTH - 0.06f, bottom}, {-FONDUE_BOTTOM_HALF_WIDTH + 0.06f, bottom},
                                   {-FONDUE_BOTTOM_HALF_WIDTH - 0.06f, bottom + 0.1f}}),
                  FONDUE, 30, art::STROKE, FONDUE_DARK);
    art::Decoration(*fondue, "Rim", Sprite::RoundedBox({FONDUE_OPENING + 0.12f, 0.12f}, 0.06f), FONDUE_DARK,
                    {0, top}, 31, 0);
    for (float x : {-0.3f, 0.0f, 0.3f})
        art::Decoration(*fondue, "Dot", Sprite::Circle(0.1f), art::CREAM, {x, -0.05f}, 31);
    art::Decoration(*fondue, "Stand", Sprite::RoundedBox({1.2f, 0.08f}, 0.04f), art::PLATE, {0, bottom - 0.06f}, 29);
    // The tip reaches y -0.44, behind the stand, which spans -0.5 to -0.42 at a higher order, so
    // no gap shows between flame and stand.
    art::Decoration(*fondue, "Flame", Sprite::Polygon({{0, 0.16f}, {0.08f, 0.02f}, {0.05f, -0.06f}, {-0.05f, -0.06f},
                                                       {-0.08f, 0.02f}}),
                    art::FLAME, {0, bottom - 0.2f}, 28);
    return fondue;
}

Template MakeCheeseShowerTemplate(const std::shared_ptr<engine::Material>& liquid, const Template& drop) {
    auto shower = Obstacle(ObstacleTemplateNames::CHEESE_SHOWER);
    shower->AddComponent<CheeseShowerObstacleController>();
    StaticBox(*shower, SHOWER_HEAD_SIZE, 0.3f);
    art::Decoration(*shower, "Pipe", Sprite::RoundedBox({0.16f, 1.4f}, 0.06f), art::STEEL, {0, 0.8f}, 4, art::STROKE);
    art::AddShape(*shower,
                  Sprite::Polygon({{-SHOWER_HEAD_SIZE.x / 2, -SHOWER_HEAD_SIZE.y / 2},
                                   {SHOWER_HEAD_SIZE.x / 2, -SHOWER_HEAD_SIZE.y / 2},
                                   {SHOWER_HEAD_SIZE.x / 2 - 0.2f, SHOWER_HEAD_SIZE.y / 2},
                                   {-SHOWER_HEAD_SIZE.x / 2 + 0.2f, SHOWER_HEAD_SIZE.y / 2}}),
                  art::STEEL, 5, art::STROKE, art::STEEL_DARK);
    for (int i = 0; i < 5; ++i)
        art::Decoration(*shower, "Hole", Sprite::Circle(0.08f), art::CHEESE,
                        {-0.36f + 0.18f * static_cast<float>(i), -SHOWER_HEAD_SIZE.y / 2 + 0.07f}, 6);

    // The pouring: a drop spawner under the head, kept releasing.
    Template nozzle = MakeDropSpawnerTemplate(liquid ? liquid : MakeCheeseLiquidMaterial());
    nozzle->SetName(ObstacleTemplateNames::NOZZLE);
    // Relies on MakeDropSpawnerTemplate putting a Liquon_Spawner on the root, since the pointer is
    // used without a check.
    auto* spawner = nozzle->GetComponent<Liquon_Spawner>();
    // Without a drop from the caller, the spawner keeps the one it was built with.
    if (drop) spawner->WaterDropObject = drop;
    spawner->WaterDropsObjectsLimit = SHOWER_DROPS;
    spawner->LifeTime = SHOWER_DROP_LIFE_TIME;
    spawner->DelayBetweenParticles = SHOWER_DELAY;
    spawner->initSpeed = SHOWER_RELEASE_VELOCITY;
    nozzle->AddComponent<SpawnExampleController>();
    // The local handle ends with this function, so from here on the nozzle belongs to the shower's
    // hierarchy. The local position is set after the parenting, so it is measured from the
    // shower's centre.
    nozzle->transform().SetParent(&shower->transform(), false);
    // Puts the release point at y -0.35, 0.2 below the head's underside. A cheese drop at
    // DROP_SCALE has a radius of about 0.08, so it starts clear of the head's collider.
    nozzle->transform().SetLocalPosition({0, -SHOWER_HEAD_SIZE.y / 2 - 0.2f, 0});
    return shower;
}

Template MakeIngredientSpawnerTemplate(Template ingredient) {
    auto spawnerObject = Obstacle(ObstacleTemplateNames::INGREDIENT_SPAWNER);
    spawnerObject->AddComponent<IngredientSpawner>()->ingredientTemplate = std::move(ingredient);
    spawnerObject->AddComponent<IngredientSpawnerStarter>();
    // A basket that tips its contents in, with an arrow: things come from above.
    art::AddShape(*spawnerObject,
                  Sprite::Polygon({{-0.3f, 0.12f}, {0.3f, 0.12f}, {0.22f, -0.16f}, {-0.22f, -0.16f}}), art::WOOD, 5,
                  art::STROKE, art::WOOD_DARK);
    art::Decoration(*spawnerObject, "Band", Sprite::RoundedBox({0.5f, 0.05f}, 0.02f), art::WOOD_DARK, {0, -0.02f}, 6);
    art::Decoration(*spawnerObject, "Arrow",
                    Sprite::Polygon({{-0.05f, 0.1f}, {0.05f, 0.1f}, {0.05f, 0}, {0.12f, 0}, {0, -0.12f}, {-0.12f, 0},
                                     {-0.05f, 0}}),
                    art::ACCENT, {0, 0.34f}, 6, art::STROKE);
    return spawnerObject;
}

std::vector<Template> MakeObstacleTemplates(const ObstacleTemplateParts& parts) {
    Template ingredient = parts.ingredient;
    // The check for an empty list guards front(), which is undefined on an empty vector. With no
    // recipes the handle stays empty and is passed on as it is.
    if (!ingredient && !IngredientRecipes().empty()) ingredient = MakeIngredientTemplate(IngredientRecipes().front());
    // The order is the one the header promises. The ingredient is moved from here, so it must not
    // be used after this list.
    return {
        MakeConveyorTemplate(),
        MakeCheeseCloneTemplate(),
        MakeFondueTemplate(),
        MakeCheeseShowerTemplate(parts.liquid, parts.drop),
        MakeIngredientSpawnerTemplate(std::move(ingredient)),
    };
}

Template MakeSmokeTemplate() {
    auto smoke = GameObject::CreateTemplate(ObstacleTemplateNames::SMOKE);
    smoke->SetLayer(art::DECOR_LAYER);
    // A small cloud: the main puff is the sprite the controller shows in white, the two side puffs
    // keep their own soft white.
    art::AddShape(*smoke, Sprite::Circle(0.34f), art::WHITE, 2, art::STROKE, SMOKE_EDGE);
    for (float side : {-1.0f, 1.0f})
        art::Decoration(*smoke, "Puff", Sprite::Circle(0.24f), art::WHITE.WithAlpha(0.85f), {side * 0.18f, -0.05f}, 1,
                        art::STROKE)
            ->GetComponent<engine::SpriteRenderer>()
            ->outlineColor = SMOKE_EDGE;
    smoke->AddComponent<SmokeController>();
    return smoke;
}

GameObject* AddSmoke(GameObject& parent, Vec2 localPosition, float delayStart) {
    Template smoke = MakeSmokeTemplate();
    // Set while the puff is still detached, so the delay is in place before the puff joins its
    // parent.
    smoke->GetComponent<SmokeController>()->delayStart = delayStart;
    smoke->transform().SetParent(&parent.transform(), false);
    smoke->transform().SetLocalPosition(localPosition);
    // A non-owning pointer: the local handle ends here and the parent's hierarchy holds the puff,
    // so don't keep the pointer longer than the parent lives.
    return smoke.get();
}

}  // namespace cheesepot
