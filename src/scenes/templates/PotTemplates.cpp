/*
 * Builds two templates in code, the pot and its cover, each as one parent object with child
 * objects for its parts. The pot's own object carries the overlap volume, the controller and the
 * animator, while its walls are separate solid children and its drawn parts mostly hang under
 * "Body". The cover's collider and kinematic body sit on its own object, so lid and hand travel
 * with it. Clips and controller paths find children by name, so names must match between clip,
 * path and child.
 */
#include "scenes/templates/PotTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "objects/PotController.h"
#include "objects/PotCoverController.h"
#include "scenes/templates/Art.h"
#include "scenes/templates/ObstacleTemplates.h"
#include "stagedata/Consts.h"

namespace cheesepot {

using engine::GameObject;
using engine::Sprite;
using engine::Vec2;

namespace {
constexpr float WALL_THICKNESS = 0.14f;
// Narrower than half the opening (1.0), so the side walls funnel inward toward the floor.
constexpr float BOTTOM_HALF_WIDTH = 0.85f;
constexpr float WALL_TILT = 7.1f;  // degrees: the walls lean out toward the opening

// One squash of the pot: at 0.1 s it is 8% wider and 10% lower, at 0.24 s it springs the other
// way, and it ends at scale 1 so that nothing stays deformed. The track targets only the drawn
// body; the wall colliders are its siblings and keep their size while ingredients rest on them.
std::shared_ptr<const engine::AnimationClip> FellInPotClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "FellInPot";
    clip->length = 0.42f;
    engine::AnimationTrack squash;
    squash.path = PotTemplateNames::BODY;
    squash.property = engine::AnimatedProperty::LocalScale;
    squash.keys = {{0, 1, 1, 1}, {0.1f, 1.08f, 0.9f, 1}, {0.24f, 0.96f, 1.06f, 1}, {0.42f, 1, 1, 1}};
    clip->tracks.push_back(std::move(squash));
    return clip;
}

// Tilts 2.5 degrees each way within the first 0.3 s, then stays level until 0.8 s before looping.
// The first and last keys are both 0, so the loop joins without a jump.
std::shared_ptr<const engine::AnimationClip> LidRattleClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Rattle";
    clip->length = 0.8f;
    clip->loop = true;
    engine::AnimationTrack tilt;
    tilt.path = "";
    tilt.property = engine::AnimatedProperty::EulerZ;
    tilt.keys = {{0, 0}, {0.1f, 2.5f}, {0.2f, -2.5f}, {0.3f, 0}, {0.8f, 0}};
    clip->tracks.push_back(std::move(tilt));
    return clip;
}

// Adds a solid part of the pot as its own child, because each wall needs its own angle and must
// stay apart from the trigger on the parent.
void Wall(GameObject& pot, const char* name, Vec2 at, Vec2 size, float angle) {
    GameObject* wall = art::Child(pot, name, at, angle);
    auto* collider = wall->AddComponent<engine::BoxCollider2D>();
    collider->size = size;
    collider->friction = 0.5f;
}
}  // namespace

Template MakePotTemplate() {
    auto pot = GameObject::CreateTemplate(PotTemplateNames::POT);
    pot->SetTag(std::string(Consts::POT_TAG));
    pot->SetLayer(art::STAGE_LAYER);
    const float top = POT_HEIGHT / 2, bottom = -POT_HEIGHT / 2, half = POT_OPENING_WIDTH / 2;

    // What lies inside is watched by the overlap volume on the pot's own object.
    auto* volume = pot->AddComponent<engine::BoxCollider2D>();
    volume->isTrigger = true;
    // Spans y from -0.57 to 0.53, so it ends 0.12 below the opening at 0.65: something merely
    // touching the rim from above is not yet inside.
    volume->size = POT_VOLUME_SIZE;
    volume->offset = POT_VOLUME_OFFSET;
    pot->AddComponent<PotController>();
    auto* animator = pot->AddComponent<engine::Animator>();
    animator->clips.push_back(FellInPotClip());
    // The value must equal the clip's name, since the trigger is tied to the clip by that string.
    animator->triggers[PotController::FELL_IN_POT_TRIGGER] = "FellInPot";
    // The squash answers the trigger only; a pot that has just appeared stays still.
    animator->playOnEnable = false;

    const float wallHeight = POT_HEIGHT - 0.05f;
    // Midway between the half widths at top and bottom: -(1.0 + 0.85) / 2 = -0.925. Tilted by 7.1
    // degrees, the wall's centre line runs from about x = -1.0 at its top to -0.85 at its foot,
    // following the drawn outline. The right wall mirrors both x and angle.
    const Vec2 wallCentre{-(half + BOTTOM_HALF_WIDTH) / 2, -0.04f};
    Wall(*pot, "WallLeft", wallCentre, {WALL_THICKNESS, wallHeight}, WALL_TILT);
    Wall(*pot, "WallRight", {-wallCentre.x, wallCentre.y}, {WALL_THICKNESS, wallHeight}, -WALL_TILT);
    Wall(*pot, "Bottom", {0, bottom + 0.06f}, {2 * BOTTOM_HALF_WIDTH + 0.05f, WALL_THICKNESS}, 0);

    // The soup behind whatever falls in; the body in front of it, seen from the side.
    art::Decoration(*pot, "Broth", Sprite::Circle(1), art::BROTH, {0, top - 0.08f}, 1)
        ->transform()
        .SetLocalScale({1.9f, 0.24f, 1});
    // Groups the visible shell so that the squash scales band, shine, rim and handles along with
    // it. The order of 30 puts it in front of the broth at 1, leaving room between them for what
    // falls in.
    GameObject* body = art::Child(*pot, PotTemplateNames::BODY, {0, 0});
    art::AddShape(*body,
                  Sprite::Polygon({{-half, top},
                                   {half, top},
                                   {BOTTOM_HALF_WIDTH + 0.06f, bottom + 0.14f},
                                   {BOTTOM_HALF_WIDTH - 0.1f, bottom},
                                   {-BOTTOM_HALF_WIDTH + 0.1f, bottom},
                                   {-BOTTOM_HALF_WIDTH - 0.06f, bottom + 0.14f}}),
                  art::POT, 30, art::STROKE, art::POT_DARK);
    art::Decoration(*body, "Band", Sprite::RoundedBox({1.78f, 0.12f}, 0.06f), art::POT_DARK, {0, -0.12f}, 31);
    art::Decoration(*body, "Shine", Sprite::RoundedBox({0.12f, 0.5f}, 0.06f), art::POT_RIM, {-0.62f, 0.18f}, 31, 0, -6);
    art::Decoration(*body, "Rim", Sprite::RoundedBox({POT_OPENING_WIDTH + 0.2f, 0.18f}, 0.09f), art::POT_RIM,
                    {0, top + 0.02f}, 32, art::STROKE);
    // The handles sit at x = -1.12 and 1.12 with order 29, so the body hides their inner ends.
    // They have no collider.
    for (float side : {-1.0f, 1.0f})
        art::Decoration(*body, side < 0 ? "HandleLeft" : "HandleRight", Sprite::RoundedBox({0.34f, 0.16f}, 0.08f),
                        art::POT_DARK, {side * (half + 0.12f), top - 0.3f}, 29, art::STROKE);
    // Steam from the soup.
    AddSmoke(*pot, {0, top}, 0.5f);
    // Starts 2.5 seconds after the first puff, so the two do not rise as one.
    AddSmoke(*pot, {0, top}, 3.0f);
    return pot;
}

Template MakePotCoverTemplate() {
    auto cover = GameObject::CreateTemplate(PotTemplateNames::POT_COVER);
    cover->SetTag(std::string(Consts::OBSTACLE_TAG));
    cover->SetLayer(art::STAGE_LAYER);
    auto* controller = cover->AddComponent<PotCoverController>();
    // Both paths name children created further down; renaming a child means changing its path here
    // too.
    controller->potCoverSpritePath = PotTemplateNames::LID;
    controller->handSpritePath = PotTemplateNames::HAND;
    // Moved by its controller: a kinematic body pushes what it meets on the way.
    cover->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    // As wide as the pot's drawn rim (2.2), and placed on the moving object rather than on the
    // lid, so the lid's rattle clip does not have to carry the collision shape.
    cover->AddComponent<engine::BoxCollider2D>()->size = {POT_OPENING_WIDTH + 0.2f, 0.18f};

    GameObject* lid = art::Child(*cover, PotTemplateNames::LID);
    art::AddShape(
        *lid,
        Sprite::Polygon(
            {{-1.12f, -0.09f}, {1.12f, -0.09f}, {1.0f, 0.06f}, {0.5f, 0.18f}, {-0.5f, 0.18f}, {-1.0f, 0.06f}}),
        art::STEEL, 33, art::STROKE, art::STEEL_DARK);
    art::Decoration(*lid, "Knob", Sprite::RoundedBox({0.36f, 0.16f}, 0.08f), art::POT_DARK, {0, 0.24f}, 34,
                    art::STROKE);
    // The animator sits on the lid, which leaves the hand out of the rattle.
    auto* rattle = lid->AddComponent<engine::Animator>();
    rattle->clips.push_back(LidRattleClip());

    // The hand rides on the cover: once it holds the lid it travels with it.
    GameObject* hand = art::Child(*cover, PotTemplateNames::HAND, {0, 0.3f});
    art::AddShape(*hand, Sprite::RoundedBox({0.42f, 0.3f}, 0.12f), art::SKIN, 36, art::STROKE, art::SKIN_DARK);
    // The arm reaches from x = 0.1 to 2.5 and the sleeve from 1.6 to 3.0; the sleeve's higher
    // order hides the arm's far end.
    art::Decoration(*hand, "Arm", Sprite::RoundedBox({2.4f, 0.22f}, 0.11f), art::SKIN, {1.3f, 0.06f}, 35, art::STROKE);
    art::Decoration(*hand, "Sleeve", Sprite::RoundedBox({1.4f, 0.34f}, 0.1f), art::ACCENT, {2.3f, 0.06f}, 36,
                    art::STROKE);
    art::Decoration(*hand, "Thumb", Sprite::RoundedBox({0.12f, 0.22f}, 0.06f), art::SKIN, {-0.17f, -0.1f}, 37,
                    art::STROKE);
    return cover;
}

}  // namespace cheesepot
