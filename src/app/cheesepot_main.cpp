// The game: in a window, or headless with --headless (see engine/render/Window.h for the
// runner's options). It starts at the splash, which leads to the title; --stage G opens global
// stage G directly; --editor opens it (or an empty stage) in the stage editor, on the authoring
// copy of the level file or on --levels FILE. At the end of a run it prints one JSON line on
// stdout: the active scene, the frames run and the progress store's largest cleared stage and
// stars per global stage (stages with stars only), the global stage on play and the full-screen
// ads shown.
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ParSearchRunner.h"
#include "app/SolverWorkers.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Cores.h"
#include "engine/core/Engine.h"
#include "engine/core/Text.h"
#include "engine/device/DesktopAdService.h"
#include "engine/device/DesktopAppServices.h"
#include "engine/device/DesktopShareSheet.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Translation.h"
#include "engine/render/Window.h"
#include "engine/platform/Translation.h"
#include "services/GameLanguage.h"
#include "services/SceneManagerWithParameters.h"
#include "scenes/Scenes.h"
#include "scenes/StageEditor.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageReplay.h"

namespace {
// The par search plays on at most this many workers.
constexpr int PAR_SEARCH_MAX_THREADS = 3;
constexpr const char* FOOTER =
    "--input SCRIPT plays timed input, one event a line:\n"
    "  T tap X Y | T swipe X1 Y1 X2 Y2 [DURATION [HOLD]] | T key [Ctrl+]NAME | T type TEXT | T shot FILE.png\n"
    "  | T quit | T expect scene NAME | T expect stage G | T expect stars G N | T expect cleared N\n"
    "T: seconds since the start, never less than the line before; X, Y: pixels of the 1080 x 1920 reference\n"
    "frame, origin top left; DURATION: seconds (0.15); HOLD: seconds at the end before the release (0);\n"
    "a stage's replay (replay_stage_G.txt in the data folder) is such a script: given without --stage, it\n"
    "opens its stage and plays the recorded play again;\n"
    "NAME: Escape, Space, Return, Left, Right, Up, Down, Backspace, Tab, Delete, Ctrl, Shift, C, R, S, V, Y or Z;\n"
    "TEXT: UTF-8 typed text; # starts a comment. A bad line: exit 2; an unmet expect: exit 3, naming its line and what was found.\n"
    "In the window: F11 or Alt+Enter full screen, F3 frame statistics.\n"
    "Exit codes: 0, 1 when no window opens, a picture cannot be written or the assets are missing, 2 for bad\n"
    "arguments, 3 for an unmet expect of the script.";

// The global stage played in the scene, if it is the gameplay scene.
std::optional<int> StageOnPlay(const std::string& scene) {
    if (scene != cheesepot::GAMEPLAY_SCENE) return std::nullopt;
    using Parameters = cheesepot::SceneManagerWithParameters;
    auto level = engine::ParseInt(Parameters::GetParam(std::string(cheesepot::Consts::KEY_SELECTED_LEVEL)));
    auto stage = engine::ParseInt(Parameters::GetParam(std::string(cheesepot::Consts::KEY_SELECTED_STAGE)));
    if (!level || !stage) return std::nullopt;
    return cheesepot::LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(*level, *stage);
}

// What a script may expect besides the scene: "stage G" (the global stage on play), "stars G N"
// (stored for global stage G) and "cleared N" (the largest cleared stage).
std::vector<engine::ScriptExpectation> GameExpectations() {
    using cheesepot::LevelManager;
    auto mismatch = [](int found, const std::string& expected) -> std::optional<std::string> {
        if (std::to_string(found) == expected) return std::nullopt;
        return std::to_string(found);
    };
    return {
        {"stage", "T expect stage G", 1, true,
         [](const std::vector<std::string>& f) -> std::optional<std::string> {
             const std::string scene = engine::Engine::Current().ActiveScene().Name();
             auto stage = StageOnPlay(scene);
             if (!stage) return scene + ", no stage on play";
             if (std::to_string(*stage) == f[0]) return std::nullopt;
             return "stage " + std::to_string(*stage);
         }},
        {"stars", "T expect stars G N", 2, true,
         [mismatch](const std::vector<std::string>& f) -> std::optional<std::string> {
             const int global = *engine::ParseInt(f[0]);
             if (auto why = LevelManager::WhyNoStage(global)) return *why;
             auto place = LevelManager::LevelAndStageOfGlobalStage(global);
             auto found = mismatch(LevelManager::StarAchieved(place.y, place.x), f[1]);
             return found ? std::optional<std::string>(*found + " stars") : std::nullopt;
         }},
        {"cleared", "T expect cleared N", 1, true,
         [mismatch](const std::vector<std::string>& f) -> std::optional<std::string> {
             auto found = mismatch(LevelManager::GetLargestClearedStage(), f[0]);
             return found ? std::optional<std::string>("cleared " + *found) : std::nullopt;
         }},
    };
}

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
    if (auto stage = StageOnPlay(run.scene)) report["stage"] = *stage;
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
    // The editor's par search plays its candidates on this program started again.
    if (auto worker = cheesepot::ServeIfSolverWorker(argc, argv)) return *worker;
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    cheesepot::Consts::DeclareStoreTypes();
    engine::RunOptions options;
    int stage = 0;  // 0: the splash (the editor: stage 1)
    bool editor = false;
    std::string levels;
    engine::CommandLine commandLine("cheesepot", "ミルネラ鍋: cut the cheese so that it carries every ingredient into the pot.",
                                    CHEESEPOT_VERSION);
    engine::AddRunOptions(commandLine, options);
    commandLine.AddInt("--stage", stage, 1, INT_MAX, "opens global stage G (with --editor: edits it)")->type_name("G");
    commandLine.AddFlag("--editor", editor,
                        "edits stage G (1 without --stage) of the level file's authoring copy; plays in a private data "
                        "folder without --data");
    commandLine.AddText("--levels", levels, "the level file to play, and to edit and save with --editor", true)
        ->type_name("FILE");
    std::string lang;
    CLI::Option* langOption = commandLine.AddText("--lang", lang, "the texts' language for this run: ja or en (default: the one chosen on the "
                                        "title, else the system's)")
        ->type_name("ja|en");
    commandLine.App().footer(FOOTER);
    if (auto stop = commandLine.Parse(argc, argv)) return *stop;
    std::optional<engine::Language> language;
    if (langOption->count() > 0) {
        language = engine::Translation::Parse(lang);
        if (!language)
            return commandLine.Fail("unknown language \"" + lang + "\" for --lang (accepted: " +
                                    engine::Translation::ACCEPTED_CODES + ")");
    }
    // Nothing runs without the pictures, sounds and stages.
    if (auto assets = engine::Paths::CheckAssetFolder(); !assets) {
        std::cerr << "cheesepot: " << assets.ErrorText() << "\n";
        return 1;
    }
    // One core is left to the game, which stays responsive while the editor searches.
    cheesepot::ParSearchSettings parSettings;
    parSettings.threads = std::clamp(engine::UsableCores() - 1, 1, PAR_SEARCH_MAX_THREADS);
    cheesepot::ParSearchRunner parSearch(parSettings);
    cheesepot::ParSearch::Install(&parSearch);
    struct Uninstall {
        ~Uninstall() { cheesepot::ParSearch::Install(nullptr); }
    } uninstall;
    options.title = cheesepot::Consts::TITLE;
    options.icon = (engine::Paths::AssetPath() / cheesepot::Consts::ICON_FILE).string();

    // A level file to play must exist; the editor may start a new one.
    if (!levels.empty()) {
        const bool exists = std::filesystem::is_regular_file(levels);
        if (!exists && !editor) return commandLine.Fail("no level file \"" + levels + "\"");
        cheesepot::LevelManager::SetJsonPath(levels);
        if (exists) engine::Resources::Override(cheesepot::LevelManager::LevelResourcePath, levels);
    }
    // A replay file as the script opens its stage and plays the replay.
    std::optional<cheesepot::StageReplay> replay;
    if (!editor && stage == 0 && !options.input.empty()) {
        if (!options.dataFolder.empty()) engine::Paths::SetPersistentDataPath(options.dataFolder);
        auto text = engine::ReadTextFile(options.input);
        if (text && text->starts_with("# cheesepot replay")) {
            auto given = cheesepot::LoadStageReplayFile(options.input);
            if (!given) return commandLine.Fail(given.ErrorText());
            replay = std::move(*given);
            stage = replay->stage;
        }
    }
    if (!editor) {
        // The player's own stages are in the data folder.
        if (!options.dataFolder.empty()) engine::Paths::SetPersistentDataPath(options.dataFolder);
        auto why = stage > 0 ? cheesepot::LevelManager::WhyNoStage(stage) : cheesepot::LevelManager::WhyNoLevelFile();
        if (why) return commandLine.Fail(*why);
    }

    // The editor's plays never touch the player's progress: without --data they keep theirs in a
    // private folder, removed at the end.
    engine::RunOptions runOptions = options;
    runOptions.expectations = GameExpectations();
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
    adSettings.timing = options.headless ? engine::AdLoadTiming::Frames : engine::AdLoadTiming::WorkerThread;
    adSettings.houseAd = {cheesepot::Consts::TITLE, engine::TextId("とろ〜りチーズで具材を鍋へ！"), engine::TextId("あそぶ")};
    engine::DesktopAdService ads(engine::DesktopAdService::WithEnvironment(adSettings));
    engine::DesktopShareSheet shareSheet;
    engine::AdService::Install(&ads);
    engine::ShareSheet::Install(&shareSheet);
    // The app-services SDK's stand-in answers its dependency check the same way.
    engine::DesktopAppServicesSettings servicesSettings;
    servicesSettings.timing = options.headless ? engine::AppServicesTiming::Frames : engine::AppServicesTiming::WorkerThread;
    engine::DesktopAppServices appServices(engine::DesktopAppServices::WithEnvironment(servicesSettings));
    engine::AppServices::Install(&appServices);

    auto setup = [&](engine::Engine& engine) {
        if (options.headless) {
            engine::Audio::UseSilent();
        } else {
            engine::Audio::OpenDefault();
        }
        cheesepot::GameLanguage::Start(language);
        cheesepot::RegisterGameScenes(engine);
        if (editor) {
            cheesepot::StageEditorSession::Open(stage > 0 ? stage : 1);
            cheesepot::SceneManagerWithParameters::Load(cheesepot::STAGE_EDITOR_SCENE);
            return;
        }
        if (replay) {
            auto level = cheesepot::LevelManager::LevelAndStageOfGlobalStage(stage);
            auto parameters = cheesepot::SceneManagerWithParameters::StageParameters(
                level.x, level.y, replay->retry, cheesepot::Consts::PLAY_MODE_REPLAY);
            (*parameters)[std::string(cheesepot::Consts::KEY_REPLAY_FILE)] =
                std::filesystem::absolute(options.input).string();
            cheesepot::SceneManagerWithParameters::Load(cheesepot::GAMEPLAY_SCENE, parameters);
        } else if (stage > 0) {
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
