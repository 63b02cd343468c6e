#pragma once
// A key pressed for one frame and released on the next, as a player taps it.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace test_support {

inline void PressKey(engine::Engine& engine, engine::Key key, float frame) {
    engine::Input::InjectKeyDown(key);
    engine.Frame(frame);
    engine::Input::InjectKeyUp(key);
    engine.Frame(frame);
}

}  // namespace test_support
