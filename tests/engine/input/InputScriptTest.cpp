/*
 * Takes timed input scripts from text to the touches, keys and typed text they produce.
 * ParseInputScript turns the text into events or into an error that names the source and line,
 * CheckExpectations and UnmetExpectation then test the `expect` events against a table of kinds,
 * and InputScriptPlayer plays the events frame by frame. The player's BeforeFrame feeds the global
 * Input, so it has to run before Input::BeginFrame, which makes the new state readable, and
 * Input::EndFrame closes the frame. Since that state outlives a test, the fixture resets it on
 * both sides.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

TEST(InputScriptTest, ParsesEveryEventAndSkipsCommentsAndBlankLines) {
    auto script = ParseInputScript(
        "# a whole-line comment\n"
        "\n"
        "0 tap 540 960\n"
        "  0.5\tswipe 10 20 30 40   # trailing comment\n"
        "0.5 swipe 1 2 3 4 0.4\r\n"
        "1.25 key escape\n"
        "2 shot out/frame.PNG\n"
        "2 quit\n",
        "s.txt");
    ASSERT_TRUE(script.Ok()) << script.ErrorText();
    const auto& e = script->events;
    // An assertion, not an expectation, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].action, ScriptAction::Tap);
    EXPECT_EQ(e[0].from, (Vec2{540, 960}));
    EXPECT_EQ(e[0].line, 3);
    EXPECT_EQ(e[1].action, ScriptAction::Swipe);
    EXPECT_EQ(e[1].to, (Vec2{30, 40}));
    EXPECT_DOUBLE_EQ(e[1].duration, DEFAULT_SWIPE_DURATION);
    // This line ends in \r\n, so the exact 0.4 also shows that the carriage return does not stick
    // to the last field.
    EXPECT_DOUBLE_EQ(e[2].duration, 0.4);
    EXPECT_EQ(e[3].key, Key::Escape);
    EXPECT_DOUBLE_EQ(e[3].time, 1.25);
    // The name keeps its capitals, while the check for the .png ending ignores case.
    EXPECT_EQ(e[4].file, "out/frame.PNG");
    EXPECT_EQ(e[5].action, ScriptAction::Quit);
    EXPECT_EQ(e[5].line, 8);
}

TEST(InputScriptTest, ABadLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 tap 1 2\n\n1 jump", "s.txt:3: unknown event \"jump\" (tap, swipe, key, type, shot, quit or expect)"},
        {"0 key Foo", "s.txt:1: unknown key \"Foo\""},
        {"0 key Alt+Z", "s.txt:1: unknown modifier \"Alt\" (Ctrl or Shift)"},
        {"0 key Ctrl+Q", "s.txt:1: unknown key \"Q\""},
        {"# c\n0 tap 1", "s.txt:2: missing field: T tap X Y"},
        {"0 tap 1 2 3", "s.txt:1: too many fields: T tap X Y"},
        {"0 tap 1 y", "s.txt:1: bad number \"y\""},
        {"0 swipe 1 2 3 4 -1", "s.txt:1: negative duration \"-1\""},
        {"0 swipe 1 2 3", "s.txt:1: missing field: T swipe X1 Y1 X2 Y2 [DURATION [HOLD]]"},
        {"0 swipe 1 2 3 4 0.1 -2", "s.txt:1: negative hold \"-2\""},
        {"0 swipe 1 2 3 4 0.1 0 1", "s.txt:1: too many fields: T swipe X1 Y1 X2 Y2 [DURATION [HOLD]]"},
        {"x tap 1 2", "s.txt:1: bad time \"x\" (seconds since the start)"},
        {"-1 quit", "s.txt:1: bad time \"-1\" (seconds since the start)"},
        {"nan quit", "s.txt:1: bad time \"nan\" (seconds since the start)"},
        {"2 quit\n1.5 quit", "s.txt:2: time 1.5 is before the previous event's 2"},
        {"1", "s.txt:1: missing event after the time"},
        {"0 shot frame.bmp", "s.txt:1: a shot is a .png file, not \"frame.bmp\""},
        {"0 shot .png", "s.txt:1: a shot is a .png file, not \".png\""},
        {"0 shot .PNG", "s.txt:1: a shot is a .png file, not \".PNG\""},
        {"1e300 quit", "s.txt:1: time \"1e300\" is beyond a day of game time (86400 s)"},
        {"0 tap 1 2\n86400.5 quit", "s.txt:2: time \"86400.5\" is beyond a day of game time (86400 s)"},
        {"0 swipe 1 2 3 4 1e300", "s.txt:1: duration \"1e300\" is longer than a day of game time (86400 s)"},
        {"0 swipe 1 2 3 4 0.1 86401", "s.txt:1: hold \"86401\" is longer than a day of game time (86400 s)"},
        {"0 quit now", "s.txt:1: too many fields: T quit"},
        {"0 expect", "s.txt:1: missing field: T expect KIND [FIELD...]"},
    };
    for (const Case& c : cases) {
        auto script = ParseInputScript(c.text, "s.txt");
        // A row that parses ends the whole test here, as it has no error text to compare.
        ASSERT_FALSE(script.Ok()) << c.text;
        EXPECT_EQ(script.ErrorText(), c.error);
    }
}

// "scene NAME" and "stars G N" against a run that holds the scene "Title" and 3 stars on stage 2.
std::vector<ScriptExpectation> Kinds() {
    // Builds a check that joins the fields with spaces and compares them with what the run holds.
    // Fields {"2", "1"} against "2 3" give "2 1", which differs, so the check returns "2 3" and
    // that becomes the "found" part of the message; nullopt means the expectation is met. The
    // inner lambda copies `held` because it is called after the outer one has returned.
    auto answer = [](std::string held) {
        return [held](const std::vector<std::string>& f) -> std::optional<std::string> {
            std::string fields;
            for (const std::string& x : f) fields += (fields.empty() ? "" : " ") + x;
            return fields == held ? std::nullopt : std::optional<std::string>(held);
        };
    };
    // The number is how many fields the kind takes, and the flag asks for whole numbers: "stars 2"
    // is one field short, and "stars 2 three" fails on its second field, while a scene name may be
    // any word.
    return {{"scene", "T expect scene NAME", 1, false, answer("Title")},
            {"stars", "T expect stars G N", 2, true, answer("2 3")}};
}

TEST(InputScriptTest, ExpectationsAreCheckedForTheirFormAndThenAgainstTheRun) {
    struct Case {
        const char* text;
        const char* formError;  // "" when the form is right
        const char* unmet;      // "" when the run holds it
    } cases[] = {
        {"1 expect scene Title", "", ""},
        {"1 expect stars 2 3", "", ""},
        {"0 tap 1 2\n1 expect scene Game", "", "s.txt:2: expected scene Game, found Title"},
        {"1 expect stars 2 1", "", "s.txt:1: expected stars 2 1, found 2 3"},
        {"1 expect weather sunny", "s.txt:1: unknown expectation \"weather\" (scene, stars)", ""},
        {"1 expect stars 2", "s.txt:1: missing field: T expect stars G N", ""},
        {"1 expect scene A B", "s.txt:1: too many fields: T expect scene NAME", ""},
        {"1 expect stars 2 three", "s.txt:1: bad whole number \"three\": T expect stars G N", ""},
    };
    for (const Case& c : cases) {
        auto script = ParseInputScript(c.text, "s.txt");
        // Rows with a wrong form parse as well: the parser does not know the kinds, so an unknown
        // kind or a wrong field count comes to light only in CheckExpectations.
        ASSERT_TRUE(script.Ok()) << script.ErrorText();
        auto form = CheckExpectations(*script, Kinds(), "s.txt");
        EXPECT_EQ(form.Ok() ? "" : form.ErrorText(), c.formError) << c.text;
        // Only a script whose form is right is held against the run; the other rows have been
        // fully checked by now.
        if (!form) continue;
        auto unmet = UnmetExpectation(script->events, Kinds(), "s.txt");
        // No unmet expectation becomes "", the value a row uses for a run that holds everything.
        EXPECT_EQ(unmet.value_or(""), c.unmet) << c.text;
    }
}

class InputScriptPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Runs frame n (time (n + 1) / 60) on a 1080 × 1920 screen and reads the touches it shows.
    std::vector<Touch> Frame(InputScriptPlayer& player, int n, InputScriptPlayer::FrameActions* actions = nullptr,
                             int width = 1080, int height = 1920) {
        // The player must inject before BeginFrame, or its events would show one frame late. Frame
        // 2 passes the time 3/60 = 0.05.
        auto done = player.BeforeFrame((n + 1) / 60.0, width, height);
        if (actions) *actions = done;
        Input::BeginFrame();
        // `auto` makes a copy here, so the touches returned are those seen inside the frame,
        // whatever EndFrame does to the shared state.
        auto touches = Input::Touches();
        Input::EndFrame();
        return touches;
    }

    static InputScriptPlayer Player(const char* text) {
        auto script = ParseInputScript(text, "s.txt");
        // ASSERT_TRUE would not compile in a function that returns a value, so a bad script is
        // reported here and an empty one is played in its place.
        EXPECT_TRUE(script.Ok()) << script.ErrorText();
        return InputScriptPlayer(script.Ok() ? script.Value() : InputScript{});
    }
};

TEST_F(InputScriptPlayerTest, EventsLandOnTheFrameWhoseTimeReachesThem) {
    // 0.05 is reached by frame 2 (time 3/60), 0.8 by frame 47 (time 48/60, the rounding tolerated).
    auto player = Player(
        "0.05 tap 540 960\n0.8 shot a.png\n0.8 expect scene Title\n0.8 key Space\n0.8 quit\n0.8 shot late.png\n");
    // Frame overwrites this on each call that gets its address, so it holds the actions of one
    // frame and not a running total.
    InputScriptPlayer::FrameActions actions;
    EXPECT_TRUE(Frame(player, 1).empty());
    auto touches = Frame(player, 2);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].fingerId, 1) << "finger 0 stays the mouse's";
    EXPECT_EQ(Frame(player, 3).at(0).phase, TouchPhase::Ended) << "a tap lets go one frame later";
    EXPECT_TRUE(Frame(player, 4).empty());
    // Frames 5 to 45 are left out, as the player goes by the time it is given. Frame 46 is at
    // 47/60, about 0.783, still short of 0.8.
    Frame(player, 46, &actions);
    EXPECT_TRUE(actions.shots.empty());
    EXPECT_TRUE(actions.expectations.empty());
    EXPECT_FALSE(player.Finished());
    Frame(player, 47, &actions);
    // Frame has already called EndFrame, yet the key still reads as just pressed: that state lasts
    // until the next BeginFrame.
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_EQ(actions.shots, (std::vector<std::string>{"a.png"})) << "events after quit are not played";
    ASSERT_EQ(actions.expectations.size(), 1u);
    EXPECT_EQ(actions.expectations[0].expected, (std::vector<std::string>{"scene", "Title"}));
    EXPECT_TRUE(actions.quit);
    // Quit finishes the script even though late.png is still behind it in the list.
    EXPECT_TRUE(player.Finished());
}

TEST_F(InputScriptPlayerTest, ASwipeMovesAlongItsLineEveryFrameAndLetsGoAtTheEnd) {
    // From frame 0 (time 1/60) for 0.05 s: moves at 2/60 and 3/60, lets go at 4/60 >= 0.01 + 0.05.
    auto player = Player("0.01 swipe 0 960 1080 960 0.05\n0.01 tap 540 0\n");
    auto began = Frame(player, 0);
    ASSERT_EQ(began.size(), 2u);
    // The press is at the start of the line although 1/60 is already past 0.01. No way is skipped
    // on screen, as the next frame catches up.
    EXPECT_EQ(began[0].position, (Vec2{0, 960}));
    EXPECT_EQ(began[1].fingerId, 2) << "a touch while another is held takes the next finger";
    // Script y runs down from the top and screen y runs up from the bottom, so y = 0 becomes 1920.
    // The swipe's 960 is half the height and stays the same.
    EXPECT_EQ(began[1].position, (Vec2{540, 1920}));
    for (int n : {1, 2}) {
        auto moved = Frame(player, n);
        // Not a fixed count: on frame 1 the tap's release is in the list too. The swipe comes
        // first in both frames.
        ASSERT_FALSE(moved.empty());
        EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
        // Progress counts from the scripted time 0.01 and not from the frame of the press: frame 1
        // gives 1080 * (2/60 - 0.01) / 0.05 = 504 and frame 2 gives 864.
        EXPECT_NEAR(moved[0].position.x, 1080 * ((n + 1) / 60.0 - 0.01) / 0.05, 1e-2) << n;
        EXPECT_FLOAT_EQ(moved[0].position.y, 960);
    }
    auto ended = Frame(player, 3);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    // The last move was at 864, so the release itself has to carry the touch to the exact end of
    // the line.
    EXPECT_EQ(ended[0].position, (Vec2{1080, 960}));
    EXPECT_EQ(ended[0].startPosition, (Vec2{0, 960}));
    EXPECT_TRUE(player.Finished());
}

TEST_F(InputScriptPlayerTest, ASwipeWithAHoldStaysAtItsEndBeforeLettingGo) {
    // Pressed at 1/60, two thirds along at 2/60, at the end from 3/60 through 5/60; lets go at 6/60.
    auto player = Player("0 swipe 0 960 1080 960 0.05 0.05\n");
    Frame(player, 0);
    // At 2/60 of a second the swipe has used two thirds of its 0.05 s: 1080 * 2/3 = 720.
    EXPECT_NEAR(Frame(player, 1).at(0).position.x, 720, 1e-2);
    for (int n : {2, 3, 4}) {
        auto held = Frame(player, n);
        ASSERT_EQ(held.size(), 1u) << n;
        // The finger rests from the second of these frames on, yet its phase stays Moved and does
        // not become Stationary.
        EXPECT_EQ(held[0].phase, TouchPhase::Moved) << n;
        EXPECT_EQ(held[0].position, (Vec2{1080, 960})) << n;
    }
    auto ended = Frame(player, 5);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(player.Finished());
}

// Taps at one time each take the lowest finger free; released fingers are taken again, lowest first.
TEST_F(InputScriptPlayerTest, SimultaneousTouchesTakeTheLowestFreeFingers) {
    // The swipe lasts until 0.1 so that finger 3 is still taken when the second group of taps
    // arrives at 0.05, leaving a gap that group has to step over.
    auto player = Player("0 tap 1 1\n0 tap 2 2\n0 swipe 3 3 4 4 0.1\n0 tap 5 5\n0.05 tap 6 6\n0.05 tap 7 7\n0.05 tap 8 8\n");
    std::vector<int> fingers;
    for (const Touch& t : Frame(player, 0)) fingers.push_back(t.fingerId);
    EXPECT_EQ(fingers, (std::vector<int>{1, 2, 3, 4}));
    Frame(player, 1);  // the taps let go; the swipe holds finger 3
    fingers.clear();
    for (const Touch& t : Frame(player, 2))  // time 0.05
        if (t.phase == TouchPhase::Began) fingers.push_back(t.fingerId);
    EXPECT_EQ(fingers, (std::vector<int>{1, 2, 4}));
}

TEST_F(InputScriptPlayerTest, ReferencePixelsScaleToTheScreenAsTheCanvasDoes) {
    // Reference pixels are those of a 1080 x 1920 frame with y down. At 540 x 960 the scale is
    // 0.5, so (270, 480) lands at x = 135 and y = 960 - 240 = 720. At 1080 x 1080 the frame is 840
    // taller than the screen and sticks out 420 at each end, so reference y 860 is 440 below the
    // top, which is 640 from the bottom.
    struct Case {
        int width, height;
        Vec2 reference, screen;
    } cases[] = {
        {540, 960, {0, 0}, {0, 960}},            // top left
        {540, 960, {1080, 1920}, {540, 0}},      // bottom right
        {540, 960, {270, 480}, {135, 720}},
        {1080, 1920, {270, 480}, {270, 1440}},
        // Wider than 9:16: the width fits (scale 1) and the frame is centred.
        {1080, 1080, {540, 960}, {540, 540}},
        {1080, 1080, {0, 860}, {0, 640}},
    };
    for (const Case& c : cases) {
        // Each row plays one frame only, so its tap is never let go; without the reset it would
        // still be held in the next row.
        Input::Reset();
        InputScript script;
        // Built without the parser, so this leans on the defaults of ScriptEvent: they must
        // describe a tap that is due by frame 0.
        ScriptEvent tap;
        tap.from = tap.to = c.reference;
        script.events.push_back(tap);
        InputScriptPlayer player(script);
        auto touches = Frame(player, 0, nullptr, c.width, c.height);
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_NEAR(touches[0].position.x, c.screen.x, 1e-3) << c.width << "x" << c.height;
        EXPECT_NEAR(touches[0].position.y, c.screen.y, 1e-3) << c.width << "x" << c.height;
    }
}

}  // namespace

namespace {
TEST_F(InputScriptPlayerTest, TypedTextShowsForOneFrameAndBackspaceIsAKey) {
    auto player = Player("0 type チーズ を 切る\n0 key backspace\n");
    // The player and Input are driven by hand here, so that the text can be read between
    // BeginFrame and EndFrame.
    player.BeforeFrame(1 / 60.0, 1080, 1920);
    Input::BeginFrame();
    EXPECT_EQ(Input::InputString(), "チーズ を 切る") << "the fields after \"type\", joined by one space";
    // Backspace arrives as a key press and adds nothing to the typed string, even in the same
    // frame.
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    Input::EndFrame();
    player.BeforeFrame(2 / 60.0, 1080, 1920);
    Input::BeginFrame();
    EXPECT_EQ(Input::InputString(), "");
    Input::EndFrame();
    // Without any text after it, "type" is an error and not an empty input.
    EXPECT_FALSE(ParseInputScript("0 type\n", "s.txt").Ok());
}
}  // namespace

namespace {
TEST_F(InputScriptPlayerTest, AKeyWithCtrlHeldPressesBothInOneFrameAndLetsGoOfBoth) {
    auto player = Player("0 key ctrl+z\n");
    player.BeforeFrame(1 / 60.0, 1080, 1920);
    Input::BeginFrame();
    // The modifier and the key are both down in the very first frame, so code that asks for the
    // chord sees it at once.
    EXPECT_TRUE(Input::GetKey(Key::Control));
    EXPECT_TRUE(Input::GetKeyDown(Key::Z));
    Input::EndFrame();
    // Nothing in the script releases the keys; the player does it by itself on the next frame.
    player.BeforeFrame(2 / 60.0, 1080, 1920);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Control));
    EXPECT_FALSE(Input::GetKey(Key::Z));
    Input::EndFrame();
}
}  // namespace
