#include "scenes/templates/HandTutorialTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/TrailRenderer.h"
#include "objects/HintGhost.h"
#include "scenes/templates/Art.h"
#include "stagedata/Consts.h"

namespace cheesepot {

using engine::AnimationKey;
using engine::Sprite;

namespace {
// The fingertip is the point that swipes: the hand hangs below it.
constexpr float HAND_DROP = -0.46f;

// A fade in, hold and fade out of the colour c of the object at path.
engine::AnimationTrack FadeTrack(std::string path, engine::Color c) {
    engine::AnimationTrack fade;
    fade.path = std::move(path);
    fade.property = engine::AnimatedProperty::Color;
    fade.keys = {AnimationKey{0, c.r, c.g, c.b, 0}, AnimationKey{0.2f, c.r, c.g, c.b, c.a}, AnimationKey{1.2f, c.r, c.g, c.b, c.a},
                 AnimationKey{1.5f, c.r, c.g, c.b, 0}, AnimationKey{1.8f, c.r, c.g, c.b, 0}};
    return fade;
}

constexpr int HAND_CREASES = 2;

// Points along an arc about c, from angle a0 to a1 (degrees), ends included.
void Arc(std::vector<engine::Vec2>& out, engine::Vec2 c, float r, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * engine::DEG2RAD;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
}

// A pointing hand about 0.5 wide, the fingertip at (0, 0.5), clockwise.
std::vector<engine::Vec2> HandOutline() {
    std::vector<engine::Vec2> p;
    Arc(p, {0, 0.42f}, 0.08f, 180, 0, 10);           // the fingertip
    Arc(p, {0.135f, 0.1f}, 0.055f, 180, 20, 6);      // the middle finger's knuckle
    Arc(p, {0.22f, 0.03f}, 0.055f, 110, -10, 6);     // the ring finger's
    Arc(p, {0.19f, -0.17f}, 0.08f, 20, -90, 8);      // the little finger and the heel of the hand
    Arc(p, {-0.13f, -0.17f}, 0.08f, -90, -180, 6);   // the wrist side
    Arc(p, {-0.17f, 0.0f}, 0.075f, 200, 80, 8);      // the thumb over the fist
    p.push_back({-0.08f, 0.06f});                    // into the finger's left side
    return p;
}

std::shared_ptr<const engine::AnimationClip> SwipeClip(const HandTutorialStyle& style) {
    const float L = HAND_SWIPE_HALF_LENGTH;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = HandTutorialNames::SWIPE_CLIP;
    clip->length = 1.8f;
    clip->loop = true;
    engine::AnimationTrack move;
    move.path = HandTutorialNames::HAND;
    move.property = engine::AnimatedProperty::LocalPosition;
    move.keys = {{0, -L, HAND_DROP}, {0.25f, -L, HAND_DROP}, {1.15f, L, HAND_DROP}, {1.8f, L, HAND_DROP}};
    clip->tracks.push_back(std::move(move));
    clip->tracks.push_back(FadeTrack(HandTutorialNames::HAND, style.hand));
    const engine::Color line = style.rim.a > 0 ? style.rim : art::INK.WithAlpha(0.45f);
    const std::string hand = std::string(HandTutorialNames::HAND) + "/";
    for (int i = 0; i < HAND_CREASES; ++i)
        clip->tracks.push_back(FadeTrack(hand + HandTutorialNames::CREASE + std::to_string(i), line));
    clip->tracks.push_back(FadeTrack(hand + HandTutorialNames::NAIL, line.WithAlpha(line.a * 0.5f)));
    if (style.rim.a > 0)
        clip->tracks.push_back(FadeTrack(std::string(HandTutorialNames::HAND) + "/" + HandTutorialNames::RIM, style.rim));
    return clip;
}
}  // namespace

HintGhost* BuildHintGhost(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("HintGhost");
    object->SetLayer(art::DECOR_LAYER);
    engine::GameObject* hand = scene.CreateGameObject("Hand", &object->transform());
    hand->SetLayer(art::DECOR_LAYER);
    auto* trail = hand->AddComponent<engine::TrailRenderer>();
    trail->time = 0.9f;
    trail->startWidth = 0.22f;
    trail->endWidth = 0.02f;
    trail->startColor = art::WHITE.WithAlpha(0.9f);
    trail->endColor = art::WHITE.WithAlpha(0);
    trail->emitting = false;
    trail->sortingOrder = 57;
    auto* ghost = object->AddComponent<HintGhost>();
    ghost->hand = hand;
    ghost->trail = trail;
    engine::GameObject* rim = scene.CreateGameObject("Rim", &hand->transform());
    rim->transform().SetLocalPosition({0, HAND_DROP - 0.02f, 0});
    rim->transform().SetLocalScale({1.16f, 1.12f, 1});
    ghost->handShapes.push_back(art::AddShape(*rim, Sprite::Polygon(HandOutline()), art::INK.WithAlpha(0), 58, 0));
    engine::GameObject* shape = scene.CreateGameObject("Shape", &hand->transform());
    shape->transform().SetLocalPosition({0, HAND_DROP, 0});
    ghost->handShapes.push_back(art::AddShape(*shape, Sprite::Polygon(HandOutline()), art::WHITE.WithAlpha(0), 59, 0));
    for (auto* renderer : ghost->handShapes) renderer->SetEnabled(false);
    return ghost;
}

Template MakeHandTutorialTemplate(const HandTutorialStyle& style) {
    auto tutorial = engine::GameObject::CreateTemplate(HandTutorialNames::HAND_TUTORIAL);
    tutorial->SetTag(std::string(Consts::HAND_TUTORIAL_TAG));
    tutorial->SetLayer(art::DECOR_LAYER);

    engine::GameObject* guide = art::Child(*tutorial, HandTutorialNames::GUIDE);
    art::AddShape(*guide, Sprite::RoundedBox({2 * HAND_SWIPE_HALF_LENGTH + 0.2f, 0.07f}, 0.035f),
                  art::WHITE.WithAlpha(0.55f), 50, 0);
    art::Decoration(*guide, "Arrow", Sprite::Polygon({{0, 0.14f}, {0.24f, 0}, {0, -0.14f}}), art::WHITE.WithAlpha(0.7f),
                    {HAND_SWIPE_HALF_LENGTH + 0.1f, 0}, 50);

    // One outline, so the whole hand fades with its colour: a fist with the index finger up,
    // the thumb folded over on the left, the knuckles of the curled fingers on the right.
    engine::GameObject* hand = art::Child(*tutorial, HandTutorialNames::HAND, {-HAND_SWIPE_HALF_LENGTH, HAND_DROP});
    const auto outline = Sprite::Polygon(HandOutline());
    art::AddShape(*hand, outline, style.hand, 51, 0);
    // The creases between the curled fingers and the nail, in the rim's colour, fading with it.
    const engine::Color line = style.rim.a > 0 ? style.rim : art::INK.WithAlpha(0.45f);
    for (int i = 0; i < HAND_CREASES; ++i) {
        engine::GameObject* crease = art::Child(*hand, std::string(HandTutorialNames::CREASE) + std::to_string(i),
                                                {0.1f + 0.085f * static_cast<float>(i), -0.01f - 0.055f * static_cast<float>(i)});
        crease->transform().SetLocalEulerZ(-12);
        art::AddShape(*crease, Sprite::RoundedBox({0.11f, 0.022f}, 0.011f), line, 52, 0);
    }
    engine::GameObject* nail = art::Child(*hand, HandTutorialNames::NAIL, {0, 0.42f});
    art::AddShape(*nail, Sprite::RoundedBox({0.085f, 0.075f}, 0.035f), line.WithAlpha(line.a * 0.5f), 52, 0);
    if (style.rim.a > 0) {
        // A darker hand a little larger behind it, so that it reads on light backgrounds.
        engine::GameObject* rim = art::Child(*hand, HandTutorialNames::RIM, {0.0f, -0.005f});
        rim->transform().SetLocalScale({1.13f, 1.08f, 1});
        art::AddShape(*rim, outline, style.rim, 50, 0);
    }
    auto* animator = tutorial->AddComponent<engine::Animator>();
    animator->clips.push_back(SwipeClip(style));
    return tutorial;
}

}  // namespace cheesepot
