#pragma once
// Scripts of timed input that drive a run frame by frame: one event a line,
//
//   T tap X Y                        press, release on the next frame
//   T swipe X1 Y1 X2 Y2 [DURATION [HOLD]]
//                                    press at (X1, Y1), move along the line every frame for
//                                    DURATION seconds (default 0.15), stay at (X2, Y2) for HOLD
//                                    seconds (default 0), release there
//   T key NAME                       key down, key up on the next frame
//   T key Ctrl+NAME                  the same with Ctrl (or Shift) held
//   T type TEXT                      TEXT typed (UTF-8; the fields after "type" joined by one space)
//   T shot FILE.png                  a picture of that frame
//   T quit                           that frame is the last
//   T expect KIND [FIELD...]         after that frame is drawn, the run checks what it holds
//                                    (the kinds are the program's; see ScriptExpectation)
//
// T is in seconds since the start (decimal, never less than the line before); coordinates are
// pixels of the 1080 × 1920 reference frame, origin top left. "#" starts a comment; blank lines
// are allowed. Key names are those of engine::Key (also SDL's names): Escape, Space, Return,
// Left, Right, Up, Down, Backspace, Tab, Delete, Ctrl, Shift and the letters C, R, S, V, Y, Z,
// in any case.
//
// Frame timing: frame n (from 0) of a run of fixed step dt reaches the time (n + 1) · dt, and an
// event lands on the first frame whose time reaches its T (events of one frame in file order).
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/ScreenShape.h"
#include "engine/input/Input.h"

namespace engine {

enum class ScriptAction { Tap, Swipe, Key, Type, Shot, Quit, Expect };

struct ScriptEvent {
    double time = 0;
    ScriptAction action = ScriptAction::Tap;
    Vec2 from, to;         // reference pixels; a tap has both at its point
    double duration = 0;   // of a swipe
    double hold = 0;       // of a swipe, at its end before the release
    Key key = Key::Count;  // of a key
    Key with = Key::Count;  // the modifier held with it, if any
    std::string file;      // of a shot
    std::string text;      // typed
    std::vector<std::string> expected;  // of an expectation: its kind, then its fields
    int line = 0;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in time order
};

inline constexpr double DEFAULT_SWIPE_DURATION = 0.15;
// Times and durations stay within a day of game time: a run of the fixed step ends.
inline constexpr double MAX_SCRIPT_SECONDS = 86400;

// Errors read "<sourceName>:<line>: <what>"; the first bad line fails the whole script.
Result<InputScript> ParseInputScript(std::string_view text, std::string_view sourceName);

// A kind of expectation a program checks ("T expect KIND FIELD..."): `check` gets the fields
// after the kind and answers nothing when the run holds them, else what it found instead.
struct ScriptExpectation {
    std::string kind;
    std::string form;           // for errors, e.g. "T expect stars G N"
    size_t fields = 1;          // after the kind
    bool wholeNumbers = false;  // every field is a whole number
    std::function<std::optional<std::string>(const std::vector<std::string>& fields)> check;
};

// Whether every expectation of the script is of a known kind with fields of its form; errors
// read as those of ParseInputScript.
Status CheckExpectations(const InputScript& script, const std::vector<ScriptExpectation>& kinds,
                         std::string_view sourceName);

// The first unmet expectation among `events` (those a frame reached): "<source>:<line>: expected
// <kind> <fields>, found <what>", or nothing when all hold.
std::optional<std::string> UnmetExpectation(const std::vector<ScriptEvent>& events,
                                            const std::vector<ScriptExpectation>& kinds, std::string_view sourceName);

// The key of a name (any case), or none.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// The reference frame of scripts: the canvas's reference resolution and match, scaled by the
// canvas's factor and centred on the screen as the canvas is (at the 9:16 shape it covers the
// screen exactly).
struct ReferenceFrame {
    Vec2 resolution = REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 0;
};

// The canvas's scale factor for a screen: width and height ratios blended logarithmically by
// the match value (0: width, 1: height).
float ReferenceScale(const ReferenceFrame& frame, float screenWidth, float screenHeight);
// A reference point (origin top left, y down) in screen pixels (origin lower left, y up).
Vec2 ReferenceToScreen(Vec2 reference, int screenWidth, int screenHeight, const ReferenceFrame& frame = {});

// Plays a script into engine::Input. Script touches take finger ids from 1 up (the lowest one
// free), leaving 0 to the mouse.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script, ReferenceFrame frame = {});

    // What the runner does after the frame is drawn.
    struct FrameActions {
        std::vector<std::string> shots;
        std::vector<ScriptEvent> expectations;  // checked after the frame is drawn
        bool quit = false;
    };
    // Feeds Input for the frame about to run, which reaches `time` (seconds since the start), on
    // a screen of the given size in pixels. Call once per frame, times increasing.
    FrameActions BeforeFrame(double time, int screenWidth, int screenHeight);
    // Every event played: touches released, keys up (or quit reached).
    bool Finished() const;

private:
    struct ActiveTouch {
        int finger = 0;
        Vec2 from, to;
        double start = 0, duration = 0, hold = 0;
    };

    // The lowest finger id no touch of the script holds.
    int TakeFinger();

    InputScript m_script;
    ReferenceFrame m_frame;
    size_t m_next = 0;
    std::vector<ActiveTouch> m_touches;
    std::set<int> m_freeFingers;  // released ids below m_nextFinger
    int m_nextFinger = 1;
    std::vector<Key> m_keysDown;
    bool m_quit = false;
};

}  // namespace engine
