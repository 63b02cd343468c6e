// Scripted-input parser: any text parses or fails with an error naming its line; a script that
// parses plays to its end without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = engine::ParseInputScript(text, "fuzz");
    if (!script) {
        FUZZ_CHECK(script.ErrorText().rfind("fuzz:", 0) == 0);
        return 0;
    }
    for (size_t i = 1; i < script->events.size(); ++i)
        FUZZ_CHECK(script->events[i - 1].time <= script->events[i].time);
    engine::InputScriptPlayer player(*script);
    // A bounded number of frames: scripts may reach far into the future.
    for (int frame = 1; frame <= 200 && !player.Finished(); ++frame) player.BeforeFrame(frame * 0.05, 270, 480);
    return 0;
}
