/*
 * Plays two short clips on a parent and its child and checks what they do to scale and active
 * state, first by enabling the animator and then by firing a trigger that cuts the first clip off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
class AnimatorTest : public ::testing::Test {
protected:
    Engine m_engine;
};

// The empty path animates the animator's own object and "Star" its child. The child switches on at
// half the length.
std::shared_ptr<AnimationClip> Grow(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->tracks.push_back({"", AnimatedProperty::LocalScale, {{0, 0, 0, 1}, {length, 1, 1, 1}}});
    clip->tracks.push_back({"Star", AnimatedProperty::Active, {{0, 0}, {length / 2, 1}}});
    return clip;
}

TEST_F(AnimatorTest, AnimatorPlaysItsFirstClipWhenEnabledAndClipsByTrigger) {
    GameObject* filled = CreateGameObject("Filled");
    GameObject* star = CreateGameObject("Star", &filled->transform());
    auto* anim = filled->AddComponent<Animator>();
    // Switched off while the clips are filled in, so that enabling it later finds a first clip to
    // start.
    anim->SetEnabled(false);
    anim->clips = {Grow("Fill", 1.0f), Grow("Pop", 0.5f)};
    anim->triggers["ScoreChanged"] = "Pop";
    EXPECT_FLOAT_EQ(anim->FirstClipLength(), 1.0f);
    anim->SetEnabled(true);
    EXPECT_EQ(filled->transform().LocalScale().x, 0);
    EXPECT_FALSE(star->ActiveSelf());
    m_engine.RunFor(0.6, 0.05f);
    // The scale grows by 1 per second, so 0.6 s gives about 0.6, give or take one 0.05 s step.
    EXPECT_NEAR(filled->transform().LocalScale().x, 0.6f, 0.06f);
    EXPECT_TRUE(star->ActiveSelf());
    std::vector<std::string> finished;
    anim->onClipFinished.Add([&](const std::string& n) { finished.push_back(n); });
    anim->SetTrigger("ScoreChanged");
    EXPECT_EQ(anim->CurrentClip()->name, "Pop");
    EXPECT_EQ(anim->TriggerCount("ScoreChanged"), 1);
    m_engine.RunFor(1.0, 0.05f);
    EXPECT_EQ(filled->transform().LocalScale().x, 1);
    // Fill was cut off at 0.6 of 1.0 s, so it never reports an end.
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop"}));
    EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace
