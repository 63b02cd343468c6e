/*
 * Checks how Input turns raw injected events into per-frame answers for the back key, key chords
 * and touches. Injected events wait until the fixture's Frame runs the engine, whose input system
 * takes them in; the queries afterwards describe that frame until the next one. Each test
 * therefore injects, runs a frame and then asks, and the order of the injections matters.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
// An engine whose scene starts each frame's input, as cameras and canvases do.
class InputTest : public ::testing::Test {
protected:
    // Asking the scene for the system is enough to make it part of every engine frame. m_engine is
    // already built here, as members come before the constructor's body.
    InputTest() { m_engine.ActiveScene().System<InputSystem>(); }
    void Frame() { m_engine.Frame(1.0f / 60.0f); }
    Engine m_engine;
};

// The desktop counts as a platform with a back key: Escape.
TEST_F(InputTest, EscapeIsTheBackKey) {
    EXPECT_TRUE(Input::PlatformHasBackKey());
    Input::InjectKeyDown(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    Frame();
    // Escape was not released, so this tells going down from being held.
    EXPECT_FALSE(Input::GetBackKeyDown()) << "only in the frame it went down";
    Input::InjectKeyDown(Key::Space);
    Frame();
    EXPECT_FALSE(Input::GetBackKeyDown());
}

// A chord counts by what was held when its key went down, also when it all came and went in one
// frame (a quick Ctrl+Z); a modifier pressed after the key does not make a chord.
TEST_F(InputTest, AChordIsTheKeysHeldWhenItsKeyWentDown) {
    struct Case {
        std::vector<std::pair<Key, bool>> events;  // key, down
        bool chord;
    } cases[] = {
        {{{Key::Control, true}, {Key::Z, true}, {Key::Z, false}, {Key::Control, false}}, true},
        {{{Key::Control, true}, {Key::Z, true}}, true},
        {{{Key::Z, true}, {Key::Control, true}}, false},
        {{{Key::Control, true}, {Key::Control, false}, {Key::Z, true}}, false},
        {{{Key::Z, true}}, false},
    };
    for (const Case& c : cases) {
        // All events of a row go in before one Frame. The first row presses and releases both keys
        // within it, and Z must still count as gone down.
        for (auto [key, down] : c.events) down ? Input::InjectKeyDown(key) : Input::InjectKeyUp(key);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(Key::Z));
        EXPECT_EQ(Input::GetKeyDown(Key::Z, Key::Control), c.chord) << c.events.size();
        EXPECT_FALSE(Input::GetKeyDown(Key::Z, Key::Shift));
        // Clears whatever the row left held, so that the next row starts with both keys up.
        Input::InjectKeyUp(Key::Z);
        Input::InjectKeyUp(Key::Control);
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(Key::Z, Key::Control)) << "only in the frame it went down";
    }
}

TEST_F(InputTest, TheBackKeyGoesToItsTopHolderAlone) {
    // Only the addresses matter: they tell the holders apart, and the values are never read.
    int below = 0, above = 0;
    auto press = [&] {
        Input::InjectKeyDown(Key::Escape);
        Frame();
        // Taken in by the next Frame, just before the next Escape goes down, so each press counts
        // as a new one.
        Input::InjectKeyUp(Key::Escape);
    };
    Input::HoldBackKey(&below);
    Input::HoldBackKey(&above);
    press();
    EXPECT_FALSE(Input::GetBackKeyDown()) << "the game under the holders";
    EXPECT_FALSE(Input::GetBackKeyDown(&below));
    EXPECT_TRUE(Input::GetBackKeyDown(&above));
    Input::ReleaseBackKey(&above);
    EXPECT_FALSE(Input::GetBackKeyDown(&below)) << "what the top holder took stays taken for the frame";
    press();
    EXPECT_TRUE(Input::GetBackKeyDown(&below));
    // Released after the frame gave it the key, so the game must wait for the next press, just as
    // `below` had to.
    Input::ReleaseBackKey(&below);
    EXPECT_FALSE(Input::GetBackKeyDown());
    press();
    EXPECT_TRUE(Input::GetBackKeyDown()) << "no holders: everyone";
}

TEST_F(InputTest, TouchesChangePhaseOncePerFrame) {
    Input::InjectTap({10, 20});
    Input::InjectKeyDown(Key::Escape);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // One InjectTap covers two frames: the release waits, so a press can be seen before it ends.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::InjectTouchBegan(1, {5, 5});
    Input::InjectTouchMoved(1, {8, 9});
    Input::InjectTouchMoved(1, {9, 12});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1) << "the ended touch is gone";
    // The two moves arrived in the same frame as the press but are held back, so Began is not
    // lost.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, (Vec2{9, 12}));
    // Measured from the press at (5, 5) over both moves: 9 - 5 = 4 and 12 - 5 = 7.
    EXPECT_EQ(t.deltaPosition, (Vec2{4, 7})) << "moves in one frame add up";
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
