#pragma once
// Runs the engine's game loop with a command line given as strings.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace test_support {

inline int RunArgs(std::vector<std::string> args, const std::function<void(engine::Engine&)>& setup) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return engine::RunGame(static_cast<int>(argv.size()), argv.data(), setup);
}

}  // namespace test_support
