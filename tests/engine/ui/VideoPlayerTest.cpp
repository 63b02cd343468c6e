#include "UITest.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VideoPlayer.h"

using namespace engine;
using ui_test::UITest;

namespace {
class VideoPlayerTest : public UITest {};

TEST_F(VideoPlayerTest, VideoPlayerPreparesStepsAndPlaysIntoARawImage) {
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
    m_engine->RunFor(0.3, 1.0f / 30.0f);
    EXPECT_FALSE(player->IsPlaying()) << "a clip of 0.2 s ends";
    EXPECT_EQ(player->Frame(), 5);
    EXPECT_EQ(loops, 1);
    Frame();
    EXPECT_NE(At(270, 480), (Pixel{0, 0, 0, 0})) << "the raw image shows the frame";
}

}  // namespace
