/*
 * Runs an Animator and a VideoPlayer inside a live engine and checks what they leave on
 * transforms, active flags, textures and the screen. Both tests build their object first and then
 * advance m_engine by a span of seconds in fixed steps, so the expected values follow from the
 * clip's length and the time passed. Grow builds the animation clips, and the video is a generated
 * clip of six frames.
 */
#include "UITestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VideoPlayer.h"

using namespace engine;
using rendertest::UITest;

namespace {
class AnimatorVideoTest : public UITest {};

std::shared_ptr<AnimationClip> Grow(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    // The empty path addresses the animator's own object, "Star" a child by name. Each key is a
    // time followed by its values, so the scale goes from (0, 0, 1) to (1, 1, 1) over the length.
    clip->tracks.push_back({"", AnimatedProperty::LocalScale, {{0, 0, 0, 1}, {length, 1, 1, 1}}});
    clip->tracks.push_back({"Star", AnimatedProperty::Active, {{0, 0}, {length / 2, 1}}});
    return clip;
}

TEST_F(AnimatorVideoTest, AnimatorPlaysItsFirstClipWhenEnabledAndClipsByTrigger) {
    RectTransform* rt = Element("Filled");
    RectTransform* star = Element("Star", &rt->transform());
    auto* anim = rt->gameObject()->AddComponent<Animator>();
    anim->SetEnabled(false);
    anim->clips = {Grow("Fill", 1.0f), Grow("Pop", 0.5f)};
    anim->triggers["ScoreChanged"] = "Pop";
    EXPECT_FLOAT_EQ(anim->FirstClipLength(), 1.0f);
    anim->SetEnabled(true);
    EXPECT_EQ(rt->transform().LocalScale().x, 0);
    EXPECT_FALSE(star->gameObject()->ActiveSelf());
    // 0.6 s into the 1 s clip the scale is about 0.6, give or take one step of 0.05, and the
    // star's key at 0.5 s has passed.
    m_engine->RunFor(0.6, 0.05f);
    EXPECT_NEAR(rt->transform().LocalScale().x, 0.6f, 0.06f);
    EXPECT_TRUE(star->gameObject()->ActiveSelf());
    std::vector<std::string> finished;
    anim->onClipFinished.Add([&](const std::string& n) { finished.push_back(n); });
    anim->SetTrigger("ScoreChanged");
    EXPECT_EQ(anim->CurrentClip()->name, "Pop");
    EXPECT_EQ(anim->TriggerCount("ScoreChanged"), 1);
    // 1 s outlasts the 0.5 s of "Pop", so the scale rests on the last key. The list holds "Pop"
    // alone because the interrupted "Fill" never reports an end.
    m_engine->RunFor(1.0, 0.05f);
    EXPECT_EQ(rt->transform().LocalScale().x, 1);
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop"}));
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimatorVideoTest, VideoPlayerPreparesStepsAndPlaysIntoARawImage) {
    auto clip = VideoClip::MakeDemo("intro", 16, 16, 6, Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
    RectTransform* rt = Panel("Video", {320, 320}, {0, 0});
    auto* player = rt->gameObject()->AddComponent<VideoPlayer>();
    player->clip = clip;
    auto* raw = rt->gameObject()->AddComponent<RawImage>();
    raw->texture = player->Texture();
    int prepared = 0, loops = 0;
    player->prepareCompleted.Add([&] { ++prepared; });
    player->loopPointReached.Add([&] { ++loops; });
    player->Prepare();
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_EQ(player->Texture()->Pixels(), clip->frames[0]->Pixels());
    player->StepForward();
    EXPECT_EQ(player->Frame(), 1);
    EXPECT_EQ(player->Texture()->Pixels(), clip->frames[1]->Pixels());
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    // Six frames in 0.2 s are 30 a second. Running 0.3 s goes past the end, and playback stays on
    // the last frame, index 5.
    m_engine->RunFor(0.3, 1.0f / 30.0f);
    EXPECT_FALSE(player->IsPlaying()) << "a clip of 0.2 s ends";
    EXPECT_EQ(player->Frame(), 5);
    EXPECT_EQ(loops, 1);
    Frame();
    EXPECT_NE(At(270, 480), (Pixel{0, 0, 0, 0})) << "the raw image shows the frame";
}

}  // namespace
