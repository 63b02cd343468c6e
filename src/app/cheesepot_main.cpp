// The game: in a window, or headless with --headless (see engine/render/Window.h for the
// runner's options). --stage G opens global stage G directly.
#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/render/Window.h"
#include "services/SceneManagerWithParameters.h"
#include "scenes/Scenes.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace {
constexpr const char* USAGE =
    "usage: cheesepot [--headless] [--frames N] [--screenshot out.png] [--width W --height H] [--stage G]";

// The scene parameters that open global stage G.
std::shared_ptr<cheesepot::SceneParameters> StageParameters(int global) {
    auto level = cheesepot::LevelManager::LevelAndStageOfGlobalStage(global);
    return cheesepot::SceneManagerWithParameters::StageParameters(level.x, level.y, false);
}
}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    auto options = engine::ParseRunOptions(argc, argv);
    if (!options) {
        std::cerr << "cheesepot: " << options.ErrorText() << "\n" << USAGE << "\n";
        return 2;
    }
    int stage = 1;
    for (size_t i = 0; i < options->rest.size(); ++i) {
        const std::string& arg = options->rest[i];
        if (arg == "--stage" && i + 1 < options->rest.size()) {
            auto value = engine::ParseInt(options->rest[++i]);
            if (!value || *value < 1) {
                std::cerr << "cheesepot: bad stage \"" << options->rest[i] << "\"\n" << USAGE << "\n";
                return 2;
            }
            stage = *value;
        } else {
            std::cerr << "cheesepot: unknown argument " << arg << "\n" << USAGE << "\n";
            return 2;
        }
    }

    auto setup = [&](engine::Engine& engine) {
        if (options->headless) {
            engine::Audio::UseSilent();
        } else {
            engine::Audio::OpenDefault();
        }
        cheesepot::RegisterGameScenes(engine);
        cheesepot::SceneManagerWithParameters::Load(cheesepot::GAMEPLAY_SCENE, StageParameters(stage));
    };
    int code = options->headless ? engine::RunHeadless(*options, setup) : engine::RunWindow(*options, setup);
    engine::Audio::Close();
    return code;
}
