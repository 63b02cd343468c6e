/*
 * Follows a puff of smoke that waits, rises to just above the camera's view while it fades, and
 * then starts again at a random x and tilt. The first frame after placing sets it up and works out
 * its speeds; the tests then compare positions frame by frame. The wait is counted in real time,
 * the rise in game time.
 */
#include "ObstacleFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/SmokeController.h"

namespace cheesepot::obstacles_test {
namespace {

class SmokeTest : public ObstacleTest {
protected:
    SmokeController* Smoke(Vec2 at) {
        auto t = GameObject::CreateTemplate("Smoke");
        auto* sprite = t->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite::Circle(0.6f);
        // Differs from the colour of a fresh start, so the check there proves that the colour was
        // set.
        sprite->color = {0.5f, 0.5f, 0.5f, 0.3f};
        t->AddComponent<SmokeController>();
        auto* smoke = Place(t, at)->GetComponent<SmokeController>();
        return smoke;
    }
    static SpriteRenderer& SpriteOf(SmokeController& s) { return *s.gameObject()->GetComponent<SpriteRenderer>(); }
    static Vec3 At(SmokeController& s) { return s.transform().Position(); }
    // The start height is fixed, but x and tilt are random, so those are checked by range. The
    // colour is expected on a scale up to 255, unlike the template's values between 0 and 1.
    static void ExpectFreshStart(SmokeController& s, float y) {
        Vec3 p = At(s);
        EXPECT_FLOAT_EQ(p.y, y);
        EXPECT_GE(p.x, SmokeController::MIN_X);
        EXPECT_LE(p.x, SmokeController::MAX_X);
        EXPECT_GE(s.transform().LocalEulerZ(), -30.0f);
        EXPECT_LE(s.transform().LocalEulerZ(), 30.0f);
        EXPECT_EQ(SpriteOf(s).color, (Color{255, 255, 255, 255}));
    }
};

TEST_F(SmokeTest, WaitsItsDelayThenRisesAboveTheViewInItsDurationAndStartsAgain) {
    SmokeController* smoke = Smoke({0.5f, -2});
    EXPECT_FLOAT_EQ(smoke->duration, 5);
    EXPECT_FLOAT_EQ(smoke->delayStart, 1);
    eng.Frame(EXACT_FRAME);
    // The view's top is at 5; 1.1 of the view's height lies at 6.
    EXPECT_FLOAT_EQ(smoke->YDestination(), 6);
    // From -2 to 6 are 8 units, covered in 5 s, which makes 1.6 units a second.
    EXPECT_FLOAT_EQ(smoke->MovingSpeed(), 8.0f / 5.0f);
    EXPECT_FLOAT_EQ(smoke->FadeOutSpeed(), 255.0f / 5.0f);
    EXPECT_EQ(smoke->OriginalPosition(), (Vec3{0.5f, -2, 0}));
    EXPECT_EQ(smoke->MainCamera(), camera->GetComponent<Camera>());
    ExpectFreshStart(*smoke, -2);
    const float firstX = At(*smoke).x;

    // Still for exactly delayStart real seconds after set-up (it needs more than that).
    eng.RunFrames(8, EXACT_FRAME);
    EXPECT_FLOAT_EQ(At(*smoke).y, -2);
    // A frame is 0.125 s, so eight frames make exactly 1 s and are not enough. The ninth passes
    // the delay and moves the smoke by its own 0.2 units, not by the time waited.
    eng.Frame(EXACT_FRAME);
    EXPECT_FLOAT_EQ(At(*smoke).y, -2 + 1.6f * EXACT_FRAME);
    EXPECT_FLOAT_EQ(At(*smoke).x, firstX) << "straight up";
    EXPECT_FLOAT_EQ(SpriteOf(*smoke).color.a, 255 - 51 * EXACT_FRAME);

    // 8 units at 0.2 a frame: 40 frames to the top, where it starts again.
    int frames = 1;
    // The return to the start height marks the end of the rise. The limit of 100 frames ends the
    // loop if that does not happen.
    while (At(*smoke).y > -2 + 1e-4f && frames < 100) {
        eng.Frame(EXACT_FRAME);
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 1);
    ExpectFreshStart(*smoke, -2);
    // The delay was once: it rises again in the next frame.
    eng.Frame(EXACT_FRAME);
    EXPECT_FLOAT_EQ(At(*smoke).y, -2 + 1.6f * EXACT_FRAME);
}

// Starting at 7, above the destination of 6, there is nothing to rise through. The twelve frames
// reach past the delay of eight, so the restart is checked both during the wait and after it.
TEST_F(SmokeTest, AboveItsDestinationItStartsAgainAtEveryLateTick) {
    SmokeController* smoke = Smoke({1, 7});
    eng.Frame(EXACT_FRAME);
    ExpectFreshStart(*smoke, 7);
    bool moved = false;
    float x = At(*smoke).x;
    for (int i = 0; i < 12; ++i) {
        eng.Frame(EXACT_FRAME);
        ExpectFreshStart(*smoke, 7);
        moved |= At(*smoke).x != x;
        x = At(*smoke).x;
    }
    EXPECT_TRUE(moved) << "a new random x at each start";
}

TEST_F(SmokeTest, ItsDelayRunsOnRealTime) {
    SmokeController* smoke = Smoke({0, -2});
    eng.Frame(EXACT_FRAME);
    Time::SetTimeScale(0);
    // That is 1.5 s of real time and no game time. The next frame then rises at once, by a single
    // frame's 0.2 units.
    eng.RunFrames(12, EXACT_FRAME);
    EXPECT_FLOAT_EQ(At(*smoke).y, -2) << "no game time, no rise";
    Time::SetTimeScale(1);
    eng.Frame(EXACT_FRAME);
    EXPECT_FLOAT_EQ(At(*smoke).y, -2 + 1.6f * EXACT_FRAME) << "but the delay is already over";
}

}  // namespace
}  // namespace cheesepot::obstacles_test
