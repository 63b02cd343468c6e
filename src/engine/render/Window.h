#pragma once
// Running the game: in a window (SDL2) with the system clock, or headless with a virtual clock
// (frames drawn in memory, optionally saved as a screenshot).
//
//   RunGame(argc, argv, setup) understands
//     --headless            no window; frames of 1/60 s on a virtual clock
//     --frames N            stop after N frames (headless default 1; window default: until closed)
//     --screenshot FILE     write the last frame as PNG
//     --width W --height H  window size in points (default 540 × 960) or headless picture size
//   and returns the process exit code: 0, 1 when no window can be opened ("no display", one
//   line on stderr), 2 for bad arguments.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Result.h"

namespace engine {

class Engine;

struct RunOptions {
    bool headless = false;
    std::optional<int> frames;
    std::string screenshot;
    int width = 540;
    int height = 960;
    std::string title = App::Identity().name;
    // Arguments the runner does not know, in order (for the game's own use).
    std::vector<std::string> rest;
};

Result<RunOptions> ParseRunOptions(int argc, char** argv);

// Runs frames until the engine quits or the frame budget is spent; draws and presents each one.
int RunHeadless(const RunOptions& options, const std::function<void(Engine&)>& setup);
int RunWindow(const RunOptions& options, const std::function<void(Engine&)>& setup);
int RunGame(int argc, char** argv, const std::function<void(Engine&)>& setup);

}  // namespace engine
