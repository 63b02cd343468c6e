/*
 * Assembles the templates for a block of cheese that can be cut and the drops that come from it.
 * MakeCheeseSourceTemplate is the top of the tree: its controller receives a spawner template,
 * which holds the drop template, and a cutter template, which holds the fire blade. The liquid
 * material is passed in from outside and handed down to the spawner. Drawing orders are shared
 * across the builders: the block is at 10, drops at 20, the flame at 40 and 41, and the torch from
 * 42 to 44.
 */
#include "scenes/templates/CheeseTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/slicing/Sliceable.h"
#include "engine/animation/Animator.h"
#include "objects/CheeseController.h"
#include "objects/CheeseCutterController.h"
#include "objects/Liquon_Spawner.h"
#include "objects/MetaballParticleClass.h"
#include "scenes/templates/Art.h"
#include "stagedata/Consts.h"

namespace cheesepot {

using engine::GameObject;
using engine::Sprite;

namespace {
// Mass and friction apply to a single drop, while the release velocity is handed to the spawner
// and points straight down.
constexpr float DROP_MASS = 0.04f;
constexpr float DROP_FRICTION = 0.05f;
constexpr engine::Vec2 DROP_RELEASE_VELOCITY{0, -2};
constexpr float CUTTER_DURATION = 1;
constexpr float FIRE_BLADE_LENGTH = 1.8f;

std::shared_ptr<const engine::AnimationClip> FlickerClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Flicker";
    clip->length = 0.24f;
    clip->loop = true;
    engine::AnimationTrack scale;
    // This path must match the name of the child made in MakeFireBladeTemplate, or the track has
    // nothing to scale.
    scale.path = "Flame";
    scale.property = engine::AnimatedProperty::LocalScale;
    scale.keys = {{0, 1, 1, 1}, {0.08f, 1.03f, 1.35f, 1}, {0.16f, 0.97f, 0.8f, 1}, {0.24f, 1, 1, 1}};
    clip->tracks.push_back(std::move(scale));
    return clip;
}
}  // namespace

// Each call creates a separate material, so pass one result around wherever the liquid should
// share its colours.
std::shared_ptr<engine::Material> MakeCheeseLiquidMaterial() {
    auto material = std::make_shared<engine::Material>(art::CHEESE);
    material->SetColor(engine::Material::STROKE_COLOR, art::CHEESE_STROKE);
    material->name = "CheeseLiquid";
    return material;
}

Template MakeDropTemplate() {
    auto drop = GameObject::CreateTemplate(CheeseTemplateNames::DROP);
    drop->SetTag(std::string(Consts::METABALL_TAG));
    drop->SetLayer(art::LiquidLayer());
    auto* body = drop->AddComponent<engine::Rigidbody2D>();
    body->mass = DROP_MASS;
    // A drop that cannot rotate cannot roll, so it moves over surfaces by sliding, which is why
    // its friction is kept low.
    body->fixedRotation = true;
    auto* collider = drop->AddComponent<engine::CircleCollider2D>();
    collider->radius = DROP_RADIUS;
    collider->friction = DROP_FRICTION;
    auto* trail = drop->AddComponent<engine::TrailRenderer>();
    trail->time = 0.22f;
    // The drop's scale is multiplied in here, while the collider and sprite use the bare radius.
    // The width comes to 0.7 of the scaled diameter, and MakeDropSpawnerTemplate repeats the same
    // formula, so change both together.
    trail->startWidth = DROP_RADIUS * DROP_SCALE * 1.4f;
    trail->endWidth = 0;
    trail->startColor = art::CHEESE;
    // Fading to the same colour at zero alpha keeps the tail's hue while it disappears.
    trail->endColor = art::CHEESE.WithAlpha(0);
    // The outline is 0 because a stroke on each drop would show the separate circles inside the
    // liquid; the stroke colour is given to the liquid material and the spawner instead.
    auto* sprite = art::AddShape(*drop, Sprite::Circle(DROP_RADIUS * 2), art::CHEESE, 20, 0);
    sprite->liquid = true;
    drop->AddComponent<MetaballParticleClass>();
    return drop;
}

Template MakeDropSpawnerTemplate(const std::shared_ptr<engine::Material>& liquid) {
    auto spawner = GameObject::CreateTemplate(CheeseTemplateNames::DROP_SPAWNER);
    auto* s = spawner->AddComponent<Liquon_Spawner>();
    s->WaterDropObject = MakeDropTemplate();
    s->size = DROP_SCALE;
    s->LifeTime = DROP_LIFE_TIME;
    s->WaterMaterial = liquid;
    s->FillColor = art::CHEESE;
    s->StrokeColor = art::CHEESE_STROKE;
    s->initSpeed = DROP_RELEASE_VELOCITY;
    s->FixedTrailRendererWidth = true;
    s->TrailRendererWidth = DROP_RADIUS * DROP_SCALE * 1.4f;
    return spawner;
}

Template MakeFireBladeTemplate() {
    auto blade = GameObject::CreateTemplate(CheeseTemplateNames::FIRE_BLADE);
    blade->SetLayer(art::DECOR_LAYER);
    // The blade lies along +x from the cutter's nozzle, over the whole cut of a block.
    GameObject* flame = art::Child(*blade, "Flame");
    // Positions along the blade are fractions of its length but heights are fixed, so changing the
    // length stretches the flame without thickening it. At 1.8 the lowest point is at (0.27,
    // -0.16) and the tip at (1.8, 0).
    const float L = FIRE_BLADE_LENGTH;
    art::AddShape(*flame,
                  Sprite::Polygon({{0, 0},
                                   {L * 0.15f, -0.16f},
                                   {L * 0.6f, -0.12f},
                                   {L, 0},
                                   {L * 0.6f, 0.14f},
                                   {L * 0.3f, 0.2f},
                                   {L * 0.12f, 0.12f}}),
                  art::FLAME.WithAlpha(0.85f), 40, 0);
    // The core is a child of the flame, so it flickers with it. It ends at three quarters of the
    // length, 1.35, leaving the tip in the outer colour.
    art::Decoration(*flame, "Core",
                    Sprite::Polygon({{0.02f, 0}, {L * 0.2f, -0.06f}, {L * 0.75f, 0}, {L * 0.2f, 0.07f}}),
                    art::FLAME_CORE.WithAlpha(0.9f), {}, 41);
    auto* animator = blade->AddComponent<engine::Animator>();
    animator->clips.push_back(FlickerClip());
    return blade;
}

Template MakeCheeseCutterTemplate() {
    auto cutter = GameObject::CreateTemplate(CheeseTemplateNames::CHEESE_CUTTER);
    cutter->SetLayer(art::DECOR_LAYER);
    auto* controller = cutter->AddComponent<CheeseCutterController>();
    controller->fireBladeTemplate = MakeFireBladeTemplate();
    controller->duration = CUTTER_DURATION;
    // A kitchen torch: the nozzle at the cutter's origin, the body up and to the left of it.
    art::Decoration(*cutter, "Nozzle", Sprite::RoundedBox({0.34f, 0.14f}, 0.05f), art::STEEL, {-0.17f, 0.07f}, 42,
                    art::STROKE);
    // Order 43 puts the body over the nozzle and the grip, both at 42, and hides where they join
    // it. The grip has the same 18 degree tilt, so turn the two together.
    art::Decoration(*cutter, "Body", Sprite::RoundedBox({0.5f, 0.7f}, 0.14f), art::POT, {-0.52f, 0.36f}, 43,
                    art::STROKE, 18);
    art::Decoration(*cutter, "Grip", Sprite::RoundedBox({0.22f, 0.5f}, 0.1f), art::PLATE, {-0.72f, 0.88f}, 42,
                    art::STROKE, 18);
    art::Decoration(*cutter, "Button", Sprite::Circle(0.14f), art::FLAME_CORE, {-0.42f, 0.52f}, 44, art::STROKE);
    return cutter;
}

// The container carries the controller and its own tag, while the physics body, mesh and slicing
// sit on a child, so a cut works on the block and not on the object that controls it.
Template MakeCheeseSourceTemplate(const std::shared_ptr<engine::Material>& liquid) {
    auto container = GameObject::CreateTemplate(CheeseTemplateNames::CHEESE_SOURCE);
    container->SetTag(std::string(Consts::CHEESE_CONTAINER_TAG));
    container->SetLayer(art::CHEESE_LAYER);
    auto* cheese = container->AddComponent<CheeseController>();
    cheese->spawnerTemplate = MakeDropSpawnerTemplate(liquid);
    cheese->cheeseCutterTemplate = MakeCheeseCutterTemplate();

    // The block is held in place: it does not fall, and its pieces stay where the cut leaves them.
    GameObject* block = art::Child(*container, CheeseController::CHEESE_CHILD_NAME);
    block->SetTag(std::string(Consts::CHEESE_TAG));
    // One polygon feeds the collider, the mesh and the Sliceable, so what is seen, touched and cut
    // has the same edge. Giving one of them a different outline would make cuts or contacts miss
    // the drawn shape.
    auto outline = art::RoundedBox(CHEESE_BLOCK_SIZE, 0.08f, 2);
    block->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* collider = block->AddComponent<engine::PolygonCollider2D>();
    collider->SetPath(outline);
    collider->friction = 0.6f;
    auto* mesh = art::AddMesh(*block, outline, art::CHEESE, 10);
    // AddMesh takes no outline colour, so it is replaced afterwards with the stroke colour that
    // the liquid also uses.
    mesh->outlineColor = art::CHEESE_STROKE;
    block->AddComponent<engine::Sliceable>()->SetOutline(outline);
    return container;
}

}  // namespace cheesepot
