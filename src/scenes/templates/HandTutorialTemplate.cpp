#include "scenes/templates/HandTutorialTemplate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/animation/Animator.h"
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
    if (style.rim.a > 0)
        clip->tracks.push_back(FadeTrack(std::string(HandTutorialNames::HAND) + "/" + HandTutorialNames::RIM, style.rim));
    return clip;
}
}  // namespace

Template MakeHandTutorialTemplate(const HandTutorialStyle& style) {
    auto tutorial = engine::GameObject::CreateTemplate(HandTutorialNames::HAND_TUTORIAL);
    tutorial->SetTag(std::string(Consts::HAND_TUTORIAL_TAG));
    tutorial->SetLayer(art::DECOR_LAYER);

    engine::GameObject* guide = art::Child(*tutorial, HandTutorialNames::GUIDE);
    art::AddShape(*guide, Sprite::RoundedBox({2 * HAND_SWIPE_HALF_LENGTH + 0.2f, 0.07f}, 0.035f),
                  art::WHITE.WithAlpha(0.55f), 50, 0);
    art::Decoration(*guide, "Arrow", Sprite::Polygon({{0, 0.14f}, {0.24f, 0}, {0, -0.14f}}), art::WHITE.WithAlpha(0.7f),
                    {HAND_SWIPE_HALF_LENGTH + 0.1f, 0}, 50);

    // One outline, so the whole hand fades with its colour: a fist with the index finger up.
    engine::GameObject* hand = art::Child(*tutorial, HandTutorialNames::HAND, {-HAND_SWIPE_HALF_LENGTH, HAND_DROP});
    const auto outline = Sprite::Polygon({{-0.07f, 0.46f}, {-0.07f, 0.12f}, {-0.17f, 0.1f}, {-0.24f, 0.02f}, {-0.25f, -0.18f},
                                          {-0.16f, -0.32f}, {0.12f, -0.32f}, {0.23f, -0.2f}, {0.25f, 0.04f}, {0.2f, 0.12f},
                                          {0.07f, 0.13f}, {0.07f, 0.46f}, {0.0f, 0.5f}});
    art::AddShape(*hand, outline, style.hand, 51, 0);
    if (style.rim.a > 0) {
        // A darker hand a little larger behind it, so that it reads on light backgrounds.
        engine::GameObject* rim = art::Child(*hand, HandTutorialNames::RIM, {0.0f, -0.02f});
        rim->transform().SetLocalScale({1.16f, 1.12f, 1});
        art::AddShape(*rim, outline, style.rim, 50, 0);
    }
    auto* animator = tutorial->AddComponent<engine::Animator>();
    animator->clips.push_back(SwipeClip(style));
    return tutorial;
}

}  // namespace cheesepot
