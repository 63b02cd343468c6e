// The game: in a window, or headless with --headless (see engine/render/Window.h for the
// runner's options). --stage G opens global stage G directly.
#include <iostream>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/device/DesktopAdService.h"
#include "engine/device/DesktopShareSheet.h"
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
    auto level = cheesepot::LevelManager::ConvertGlobalStageToStageOfLevelIndex(global);
    if (level.y == 0 && global > 0) level = {level.x - 1, cheesepot::LevelManager::GetNumOfStagesOfLevel(level.x - 1)};
    return std::make_shared<cheesepot::SceneParameters>(cheesepot::SceneParameters{
        {std::string(cheesepot::Consts::KEY_SELECTED_LEVEL), std::to_string(level.x)},
        {std::string(cheesepot::Consts::KEY_SELECTED_STAGE), std::to_string(level.y)},
        {std::string(cheesepot::Consts::KEY_USER_DID_RETRY), "0"},
    });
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

    // The phone's ad service and share sheet, as desktop stand-ins. Headless, ad loads finish
    // after a number of frames, so a run stays frame-exact; in the window, after a real delay.
    engine::DesktopAdSettings adSettings;
    adSettings.timing = options->headless ? engine::AdLoadTiming::Frames : engine::AdLoadTiming::WorkerThread;
    adSettings.houseAd = {"ミルネラ鍋", "とろ〜りチーズで具材を鍋へ！", "あそぶ"};
    engine::DesktopAdService ads(engine::DesktopAdService::WithEnvironment(adSettings));
    engine::DesktopShareSheet shareSheet;
    engine::AdService::Install(&ads);
    engine::ShareSheet::Install(&shareSheet);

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
