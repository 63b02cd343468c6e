#pragma once
// Scene loads that hand string parameters to the next scene. The parameters live as long as
// the process; loading a scene neither reads nor clears them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace cheesepot {

using SceneParameters = std::map<std::string, std::string>;

// The game's scenes.
inline constexpr const char* SPLASH_SCENE = "SplashScene";
inline constexpr const char* TOP_SCENE = "TopScene";
inline constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";
inline constexpr const char* STAGE_EDITOR_SCENE = "StageEditorScene";

class SceneManagerWithParameters {
public:
    SceneManagerWithParameters() = delete;

    static std::string GetActiveSceneName();

    static void Load(const std::string& sceneName);
    static void Load(const std::string& sceneName, engine::LoadSceneMode mode);
    static void Load(const std::string& sceneName, const std::string& paramKey, const std::string& paramValue);
    static void Load(const std::string& sceneName, const std::string& paramKey, const std::string& paramValue,
                     engine::LoadSceneMode mode);
    // The parameters become exactly this set; every earlier key is gone.
    static void Load(const std::string& sceneName, std::shared_ptr<SceneParameters> parameters,
                     engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    static std::shared_ptr<engine::AsyncLoad> LoadSceneAsync(const std::string& sceneName, const std::string& paramKey,
                                                             const std::string& paramValue);

    // The parameters that open stage (level index, stage number) of the gameplay scene.
    // A play mode (Consts::KEY_PLAY_MODE) other than the empty one is passed on with them.
    static std::shared_ptr<SceneParameters> StageParameters(int level, int stage, bool retry,
                                                            std::string_view playMode = {});
    static void LoadStage(int level, int stage, bool retry, std::string_view playMode = {});

    // None before anything set them.
    static std::shared_ptr<SceneParameters> GetSceneParameters();
    // The empty string when there are no parameters or no such key.
    static std::string GetParam(const std::string& paramKey);
    static void SetParam(const std::string& paramKey, const std::string& paramValue);

    // Whole numbers as scene-parameter text: 3 and 3.0f both give "3".
    static std::string IntegerText(double wholeNumber);

    // For tests: back to "no parameters".
    static void ResetForTests();

private:
    static std::shared_ptr<SceneParameters>& Parameters();
};

}  // namespace cheesepot
