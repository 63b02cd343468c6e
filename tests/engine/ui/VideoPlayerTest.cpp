/*
 * Drives VideoPlayer frame by frame with fixed time steps and compares its frame number, events
 * and texture with what the clip should show. ShownPlayer ties a player to a raw image on the same
 * element, so the screen can be sampled too. Prepare or Play only starts preparation; the
 * completion event arrives during a later engine frame, which is why listeners can be added after
 * the call.
 */
#include "UITest.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VideoPlayer.h"

using namespace engine;
using ui_test::UITest;

namespace {
class VideoPlayerTest : public UITest {
protected:
    // A player of clip shown by a raw image on the same element.
    static VideoPlayer* ShownPlayer(RectTransform* rt, std::shared_ptr<const VideoClip> clip) {
        auto* player = rt->gameObject()->AddComponent<VideoPlayer>();
        player->clip = std::move(clip);
        // The image receives the texture once, here, so later pictures reach the screen only
        // because the player writes them into this same texture.
        rt->gameObject()->AddComponent<RawImage>()->texture = player->Texture();
        return player;
    }
};

TEST_F(VideoPlayerTest, VideoPlayerPreparesStepsAndPlaysIntoARawImage) {
    // Six frames last 0.2 s, which makes 30 frames a second and matches the step used below.
    auto clip = VideoClip::MakeDemo("intro", 16, 16, 6, Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
    RectTransform* rt = Panel("Video", {320, 320}, {0, 0});
    auto* player = ShownPlayer(rt, clip);
    int prepared = 0, loops = 0;
    player->Prepare();
    // Heard by a listener added right after Prepare: the event comes with the next frame.
    player->prepareCompleted.Add([&] { ++prepared; });
    player->loopPointReached.Add([&] { ++loops; });
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(prepared, 0);
    Frame();
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_EQ(player->Texture()->Pixels(), clip->frames[0]->Pixels());
    // Stepping moves one frame on without starting playback.
    player->StepForward();
    EXPECT_EQ(player->Frame(), 1);
    EXPECT_EQ(player->Texture()->Pixels(), clip->frames[1]->Pixels());
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    // 0.3 s is nine steps, more than the clip has left after frame 1, so playback stops on the
    // last frame, 5. The loop event fires at the end even though the player does not loop.
    m_engine->RunFor(0.3, 1.0f / 30.0f);
    EXPECT_FALSE(player->IsPlaying()) << "a clip of 0.2 s ends";
    EXPECT_EQ(player->Frame(), 5);
    EXPECT_EQ(loops, 1);
    Frame();
    EXPECT_NE(At(270, 480), (Pixel{0, 0, 0, 0})) << "the raw image shows the frame";
    // Play on a finished clip goes back to the start, so two steps reach frame 2 and do not stay
    // at 5.
    player->Play();
    m_engine->RunFrames(2, 1.0f / 30.0f);
    EXPECT_EQ(player->Frame(), 2) << "played again from the start";
}

TEST_F(VideoPlayerTest, ShippedClipPlaysFrameExactlyOnGameTimeAndLoops) {
    RectTransform* rt = Panel("Video", {960, 540}, {0, 0});
    auto* player = ShownPlayer(rt, VideoClip::FromResource("Videos/result_pot"));
    player->isLooping = true;
    int prepared = 0, loops = 0;
    // Play without Prepare prepares the clip by itself and announces it in the same way.
    player->Play();
    player->prepareCompleted.Add([&] { ++prepared; });
    player->loopPointReached.Add([&] { ++loops; });
    EXPECT_EQ(prepared, 0);
    ASSERT_EQ(player->FrameCount(), 90);
    EXPECT_EQ(player->Texture()->Width(), 480);
    EXPECT_EQ(player->Texture()->Height(), 270);
    // Frame 0 is kept for comparison once the player has moved on and again after the loop.
    const auto first = player->Texture()->Pixels();

    const float step = 1.0f / 30.0f;
    // The step equals one clip frame, and the engine frame that announces preparation already
    // counts as playing time: ten steps give frame 10, not 9.
    m_engine->RunFrames(10, step);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 10);
    EXPECT_NE(player->Texture()->Pixels(), first);
    // 10 + 80 = 90 steps is exactly the clip's length, so the number wraps to 0 with a single loop
    // event.
    m_engine->RunFrames(80, step);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_EQ(player->Texture()->Pixels(), first) << "the loop starts over at its first frame";
    m_engine->RunFrames(7, step);
    EXPECT_EQ(player->Frame(), 7);
    EXPECT_TRUE(player->IsPlaying());

    // The picture fills the player's rectangle (960 × 540 canvas units, half that on screen).
    const Pixel inside = At(270, 480), outside = At(270, 480 + 140);
    // The picture is 270 pixels tall and ends at row 480 + 135 = 615; the outside sample at row
    // 620 is just above it.
    EXPECT_NE(inside, outside);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
    // Stop drops the preparation, and further frames must not prepare or announce it again.
    m_engine->RunFrames(3, step);
    EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, PreparationIsAnnouncedWhileTheHolderIsHiddenAndPlaybackWaitsForIt) {
    RectTransform* rt = Element("Video");
    auto* player = rt->gameObject()->AddComponent<VideoPlayer>();
    player->clip = VideoClip::FromResource("Videos/title_pot");
    // The object is hidden before Prepare, so the event has to arrive without the object being
    // active.
    rt->gameObject()->SetActive(false);
    player->Prepare();
    int prepared = 0;
    player->prepareCompleted.Add([&] {
        ++prepared;
        // Stepping from inside the handler must work, because the clip is already prepared when
        // the event is raised. Three steps from frame 0 give frame 3.
        for (int i = 0; i < 3; ++i) player->StepForward();
    });
    m_engine->RunFrames(4, 1.0f / 30.0f);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Frame(), 3);
    EXPECT_EQ(player->Texture()->Width(), 540);
    player->Play();
    m_engine->RunFrames(4, 1.0f / 30.0f);
    EXPECT_EQ(player->Frame(), 3) << "a hidden player does not advance";
    rt->gameObject()->SetActive(true);
    // Four visible steps lead from frame 3 to 7; the time spent hidden is not made up.
    m_engine->RunFrames(4, 1.0f / 30.0f);
    EXPECT_EQ(player->Frame(), 7);
}

TEST_F(VideoPlayerTest, ClipThatIsMissingOrDoesNotDecodeLogsOneErrorAndShowsNothing) {
    const auto garbage = std::filesystem::path(::testing::TempDir()) / "cheesepot-garbage-clip.webm";
    {
        std::ofstream out(garbage, std::ios::binary);
        // A fixed byte pattern (7, 38, 69 and so on) keeps the undecodable file the same on every
        // run.
        for (int i = 0; i < 2048; ++i) out.put(static_cast<char>((i * 31 + 7) & 0xFF));
    }
    Resources::Override("Videos/garbage", garbage);
    const Color background{0.2f, 0.1f, 0.1f, 1};
    AddCamera(background);
    for (const char* resource : {"Videos/no_such_clip", "Videos/garbage"}) {
        SCOPED_TRACE(resource);
        Log::Clear();
        RectTransform* rt = Element("Video");
        rt->SetSizeDelta({320, 320});
        auto* player = ShownPlayer(rt, VideoClip::FromResource(resource));
        int prepared = 0, errors = 0;
        player->prepareCompleted.Add([&] { ++prepared; });
        player->errorReceived.Add([&](const std::string&) { ++errors; });
        // Every call that could touch the broken clip is made, some of them again after the
        // failure, to show that the error is reported once and not once per call.
        player->Prepare();
        player->Play();
        player->StepForward();
        m_engine->RunFrames(5, 1.0f / 30.0f);
        player->Play();
        EXPECT_EQ(Log::Count(LogLevel::Error, resource), 1u);
        const auto lines = Log::Lines();
        // The count above covers lines naming the resource; this one covers all error lines, so a
        // second error under another text is caught as well.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }), 1);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(prepared, 0);
        EXPECT_TRUE(player->HasFailed());
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_TRUE(player->Texture()->Empty());
        EXPECT_TRUE(test_support::Near(At(270, 480), background)) << "the player's rectangle shows what lies behind it";
        // The element goes before the next resource puts its own in the same place.
        Destroy(rt->gameObject());
    }
    // The override is static and would otherwise outlast this test.
    Resources::Override("Videos/garbage", {});
}

}  // namespace
