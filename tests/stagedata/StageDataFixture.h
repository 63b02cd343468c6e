#pragma once
// Each test gets its own scratch folder holding the asset folder, the persistent data folder and
// the settings store; the log stays quiet.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "support/Scratch.h"

namespace cheesepot::test {

class StageDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetPath(m_scratch / "assets");
        engine::Paths::SetPersistentDataPath(m_scratch / "data");
        engine::Settings::UseFile(m_scratch / "data" / "settings.json");
        engine::Log::SetEcho(false);
    }

    void WriteLevelResource(std::string_view text) { m_scratch.Write("assets/Levels/LevelsData.json", text); }
    void WriteLevelCopy(std::string_view text) { m_scratch.Write("data/levels.json", text); }

    engine::test::ScratchFolder m_scratch;
};

// A record that carries only its stage index.
inline std::string MinimalEntry(int levelNumber) { return "{\"levelNumber\":" + std::to_string(levelNumber) + "}"; }

// Minimal entries 1 to count joined like the authoring tools join them.
inline std::string MinimalFile(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += ";\n";
        text += MinimalEntry(i);
    }
    return text;
}

}  // namespace cheesepot::test
