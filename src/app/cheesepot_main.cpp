// The game: in a window, or headless with --headless (see engine/render/Window.h for the
// The game: in a window, or headless with --headless (see engine/render/Window.h for the
// runner's options). It starts at the splash, which leads to the title; --stage G opens global
// stage G directly; --editor opens it (or an empty stage) in the stage editor, on the authoring
// copy of the level file or on --levels FILE. At the end of a run it prints one JSON line on
// stdout: the active scene, the frames run and the progress store's largest cleared stage and
// stars per global stage (stages with stars only), the global stage on play and the full-screen
// ads shown.
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/device/DesktopAdService.h"
#include "engine/device/DesktopAppServices.h"
#include "engine/device/DesktopShareSheet.h"
#include "engine/platform/Resources.h"
#include "engine/render/Window.h"
#include "services/SceneManagerWithParameters.h"
#include "scenes/Scenes.h"
#include "scenes/StageEditor.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace {
constexpr const char* USAGE =
    "usage: cheesepot [--headless] [--frames N] [--screenshot out.png] [--width W --height H] [--stage G]\n"
    "                 [--input SCRIPT] [--data DIR] [--stats] [--editor] [--levels FILE]\n"
    "  --editor        edits stage G (1 without --stage) of the authoring copy, assets/Levels/LevelsData.json;\n"
    "                  without --data its plays keep their progress in a private folder\n"
    "  --levels FILE   the level file to play, and to edit and save with --editor\n"
    "  --input SCRIPT  plays timed input on the fixed 1/60 s step, one event a line:\n"
    "                    T tap X Y | T swipe X1 Y1 X2 Y2 [DURATION] | T key NAME | T type TEXT | T shot FILE.png\n"
    "                    | T quit\n"
    "                  T: seconds since the start, never less than the line before; X, Y: pixels of the\n"
    "                  1080 x 1920 reference frame, origin top left; DURATION: seconds (0.15); NAME: Escape,\n"
    "                  Space, Return, Left, Right, Up, Down, Backspace or Tab; TEXT: UTF-8 typed text;\n"
    "                  # starts a comment. A bad line: exit 2.\n"
    "  --data DIR      the data folder (progress and settings) instead of CHEESEPOT_DATA_DIR or the default\n"
    "  --stats         prints at exit the frames, the mean fps and the p50/p99 of the work per frame\n"
    "  In the window: F11 or Alt+Enter full screen, F3 frame statistics.";

// The report of a run: {"scene":…,"frames":N,"largest_cleared_stage":N,"stars":{"G":S,…},
// "stage":G or null,"ads_shown":{"interstitial":N,"rewarded":N}}.
std::string RunReport(const engine::RunResult& run, const engine::DesktopAdService& ads) {
    using cheesepot::LevelManager;
    nlohmann::ordered_json stars = nlohmann::ordered_json::object();
    for (int level = 0; level < LevelManager::NumberOfLevels(); ++level)
        for (int stage = 1; stage <= LevelManager::GetNumOfStagesOfLevel(level); ++stage)
            if (int count = LevelManager::StarAchieved(stage, level); count > 0)
                stars[std::to_string(LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(level, stage))] = count;
    nlohmann::ordered_json report;
    report["scene"] = run.scene;
    report["frames"] = run.frames;
    report["largest_cleared_stage"] = LevelManager::GetLargestClearedStage();
    report["stars"] = std::move(stars);
    report["stage"] = nullptr;
    if (run.scene == cheesepot::GAMEPLAY_SCENE) {
        using Parameters = cheesepot::SceneManagerWithParameters;
        auto level = engine::ParseInt(Parameters::GetParam(std::string(cheesepot::Consts::KEY_SELECTED_LEVEL)));
        auto stage = engine::ParseInt(Parameters::GetParam(std::string(cheesepot::Consts::KEY_SELECTED_STAGE)));
        if (level && stage) report["stage"] = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(*level, *stage);
    }
    nlohmann::ordered_json shown = {{"interstitial", 0}, {"rewarded", 0}};
    for (const std::string& kind : ads.Shown()) shown[kind] = shown.value(kind, 0) + 1;
    report["ads_shown"] = std::move(shown);
    return report.dump();
}

// The scene parameters that open global stage G.
std::shared_ptr<cheesepot::SceneParameters> StageParameters(int global) {
    auto level = cheesepot::LevelManager::LevelAndStageOfGlobalStage(global);
    return cheesepot::SceneManagerWithParameters::StageParameters(level.x, level.y, false);
}
}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::Consts::DeclareStoreTypes();
    auto options = engine::ParseRunOptions(argc, argv);
    if (!options) {
        std::cerr << "cheesepot: " << options.ErrorText() << "\n" << USAGE << "\n";
        return 2;
    }
    int stage = 0;  // 0: the splash (the editor: stage 1)
    bool editor = false;
    std::filesystem::path levels;
    for (size_t i = 0; i < options->rest.size(); ++i) {
        const std::string& arg = options->rest[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE << "\n";
            return 0;
        }
        if (arg == "--stage" && i + 1 < options->rest.size()) {
            auto value = engine::ParseInt(options->rest[++i]);
            if (!value || *value < 1) {
                std::cerr << "cheesepot: bad stage \"" << options->rest[i] << "\"\n" << USAGE << "\n";
                return 2;
            }
            stage = *value;
        } else if (arg == "--editor") {
            editor = true;
        } else if (arg == "--levels" && i + 1 < options->rest.size()) {
            levels = options->rest[++i];
        } else {
            std::cerr << "cheesepot: unknown argument " << arg << "\n" << USAGE << "\n";
            return 2;
        }
    }

    // A level file to play must exist; the editor may start a new one.
    if (!levels.empty()) {
        const bool exists = std::filesystem::is_regular_file(levels);
        if (!exists && !editor) {
            std::cerr << "cheesepot: no level file \"" << levels.string() << "\"\n" << USAGE << "\n";
            return 2;
        }
        cheesepot::LevelManager::SetJsonPath(levels);
        if (exists) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, levels);
    }
    if (stage > 0 && !editor && !cheesepot::LevelManager::StageExists(stage)) {
        std::cerr << "cheesepot: no stage " << stage << " in the level file\n" << USAGE << "\n";
        return 2;
    }

    // The editor's plays never touch the player's progress: without --data they keep theirs in a
    // private folder, removed at the end.
    engine::RunOptions runOptions = *options;
    std::string scratch;
    if (editor && runOptions.dataFolder.empty()) {
        scratch = (std::filesystem::temp_directory_path() / "cheesepot-editor-XXXXXX").string();
        if (!mkdtemp(scratch.data())) {
            std::cerr << "cheesepot: cannot make a data folder in " << std::filesystem::temp_directory_path() << "\n";
            return 2;
        }
        runOptions.dataFolder = scratch;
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
    // The app-services SDK's stand-in answers its dependency check the same way.
    engine::DesktopAppServicesSettings servicesSettings;
    servicesSettings.timing = options->headless ? engine::AppServicesTiming::Frames : engine::AppServicesTiming::WorkerThread;
    engine::DesktopAppServices appServices(engine::DesktopAppServices::WithEnvironment(servicesSettings));
    engine::AppServices::Install(&appServices);

    auto setup = [&](engine::Engine& engine) {
        if (options->headless) {
            engine::Audio::UseSilent();
        } else {
            engine::Audio::OpenDefault();
        }
        cheesepot::RegisterGameScenes(engine);
        if (editor) {
            cheesepot::StageEditorSession::Open(stage > 0 ? stage : 1);
            cheesepot::SceneManagerWithParameters::Load(cheesepot::STAGE_EDITOR_SCENE);
            return;
        }
        if (stage > 0) {
            cheesepot::SceneManagerWithParameters::Load(cheesepot::GAMEPLAY_SCENE, StageParameters(stage));
        } else {
            engine.LoadScene(cheesepot::SPLASH_SCENE);
        }
    };
    engine::RunResult run =
        runOptions.headless ? engine::RunHeadless(runOptions, setup) : engine::RunWindow(runOptions, setup);
    engine::Audio::Close();
    engine::AppServices::Install(nullptr);
    if (run.ran) std::cout << RunReport(run, ads) << std::endl;
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return run.code;
}
