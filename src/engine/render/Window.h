#pragma once
// Running the game: in a window (SDL2) with the system clock, or headless with a virtual clock
// (frames drawn in memory, optionally saved as a screenshot).
//
//   AddRunOptions puts the runner's options on a program's command line; RunGame(argc, argv,
//   setup) reads them alone:
//     --headless            no window; frames of 1/60 s on a virtual clock
//     --frames N            stop after N frames (headless default 1; window default: until closed)
//     --screenshot FILE     write the last frame as PNG
//     --width W --height H  window size in points (default 540 × 960, or as the last window was
//                           left) or headless picture size
//     --stats               prints frame statistics at exit (frames, mean fps, p50/p99 of the
//                           work per frame) on stderr
//     --input FILE          plays a script of timed input (engine/input/InputScript.h)
//     --data DIR            the persistent data folder (instead of the DATA_DIR setting)
//   and returns the process exit code: 0, 1 when no window can be opened ("no display", one
//   line on stderr) or a picture cannot be written, 2 for bad arguments or a bad script (one
//   line naming the script's line, before anything runs), 3 when an `expect` of the script
//   is unmet (one line naming its line and what was found; the run ends there).
//
// Frames are of the fixed 1/60 s step on a virtual clock, headless and in the window (there
// paced to about 60 a second, times the engine's playback speed; a slow frame slows the game
// rather than skipping time), so a script or a recorded play gives the same frames in both. Its `expect` events are checked after the frame
// is drawn: "scene NAME" (the active scene) always, other kinds as the program adds them to
// RunOptions::expectations. Its `shot` events write the frame as PNG after it
// is drawn, `quit` makes that frame the last. Headless without --frames, a script run ends after
// the frame that plays its last event; --frames sets the length (quit may end it earlier). In
// the window the run goes on after the script, with the mouse and keys, until it is closed.
//
// The window opens where and as large as it was left last time (the settings store, "window"),
// full screen if it was; F3 shows the frame statistics live.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Result.h"
#include "engine/core/ScreenShape.h"
#include "engine/input/InputScript.h"

namespace engine {

class CommandLine;
class Engine;

struct RunOptions {
    bool headless = false;
    std::optional<int> frames;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool sized = false;  // --width or --height was given
    // The shape the window's picture keeps (letterboxed in a window of any other shape).
    int shapeWidth = static_cast<int>(REFERENCE_WIDTH), shapeHeight = static_cast<int>(REFERENCE_HEIGHT);
    bool stats = false;
    std::string title = App::Identity().name;
    std::string icon;        // picture file of the window's icon (none: the system's)
    std::string input;       // script file
    std::string dataFolder;  // persistent data folder
    // The program's own kinds of script expectations, besides "scene".
    std::vector<ScriptExpectation> expectations;
};

void AddRunOptions(CommandLine& commandLine, RunOptions& options);

// What a run did, for the program's own report at exit.
struct RunResult {
    int code = 0;       // the process exit code
    bool ran = false;   // the engine ran (false when the run could not start)
    long long frames = 0;
    std::string scene;  // the active scene at the end
};

// Runs frames until the engine quits or the frame budget is spent; draws and presents each one.
RunResult RunHeadless(const RunOptions& options, const std::function<void(Engine&)>& setup);
RunResult RunWindow(const RunOptions& options, const std::function<void(Engine&)>& setup);
int RunGame(int argc, char** argv, const std::function<void(Engine&)>& setup);

}  // namespace engine
