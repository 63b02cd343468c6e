/*
 * Hands string parameters to the next scene through one process-wide shared map. The loading calls
 * that take parameters store them before asking the engine for the scene, so they are already in
 * place when it starts. Calls with a single key add to the map, while the one taking a whole set
 * replaces it.
 */
#include "services/SceneManagerWithParameters.h"

#include <cmath>

#include "stagedata/Consts.h"

namespace cheesepot {

// Returns the pointer itself by reference, so Load can swap the whole map and ResetForTests can
// drop it. As a function-local static it is made on first use.
std::shared_ptr<SceneParameters>& SceneManagerWithParameters::Parameters() {
    static std::shared_ptr<SceneParameters> parameters;
    return parameters;
}

std::string SceneManagerWithParameters::GetActiveSceneName() { return engine::Engine::Current().ActiveScene().Name(); }

void SceneManagerWithParameters::Load(const std::string& sceneName) { Load(sceneName, engine::LoadSceneMode::Single); }

void SceneManagerWithParameters::Load(const std::string& sceneName, engine::LoadSceneMode mode) {
    engine::Engine::Current().LoadScene(sceneName, mode);
}

void SceneManagerWithParameters::Load(const std::string& sceneName, const std::string& paramKey,
                                      const std::string& paramValue) {
    Load(sceneName, paramKey, paramValue, engine::LoadSceneMode::Single);
}

void SceneManagerWithParameters::Load(const std::string& sceneName, const std::string& paramKey,
                                      const std::string& paramValue, engine::LoadSceneMode mode) {
    // Merges into the current map: a level left by an earlier LoadStage can still be read after
    // this call.
    SetParam(paramKey, paramValue);
    Load(sceneName, mode);
}

void SceneManagerWithParameters::Load(const std::string& sceneName, std::shared_ptr<SceneParameters> parameters,
                                      engine::LoadSceneMode mode) {
    // A null pointer is accepted and means "no parameters" again, after which GetParam gives the
    // empty string.
    Parameters() = std::move(parameters);
    Load(sceneName, mode);
}

std::shared_ptr<engine::AsyncLoad> SceneManagerWithParameters::LoadSceneAsync(const std::string& sceneName,
                                                                              const std::string& paramKey,
                                                                              const std::string& paramValue) {
    SetParam(paramKey, paramValue);
    return engine::Engine::Current().LoadSceneAsync(sceneName);
}

// For level 2, stage 5 and a retry the map holds "2", "5" and "1". Without a play mode its key is
// left out, which GetParam reports as the empty string.
std::shared_ptr<SceneParameters> SceneManagerWithParameters::StageParameters(int level, int stage, bool retry,
                                                                             std::string_view playMode) {
    auto parameters = std::make_shared<SceneParameters>(SceneParameters{
        {std::string(Consts::KEY_SELECTED_LEVEL), std::to_string(level)},
        {std::string(Consts::KEY_SELECTED_STAGE), std::to_string(stage)},
        {std::string(Consts::KEY_USER_DID_RETRY), retry ? "1" : "0"},
    });
    if (!playMode.empty()) (*parameters)[std::string(Consts::KEY_PLAY_MODE)] = std::string(playMode);
    return parameters;
}

void SceneManagerWithParameters::LoadStage(int level, int stage, bool retry, std::string_view playMode) {
    Load(GAMEPLAY_SCENE, StageParameters(level, stage, retry, playMode));
}

std::shared_ptr<SceneParameters> SceneManagerWithParameters::GetSceneParameters() { return Parameters(); }

std::string SceneManagerWithParameters::GetParam(const std::string& paramKey) {
    auto& parameters = Parameters();
    if (!parameters) return "";
    auto it = parameters->find(paramKey);
    return it == parameters->end() ? "" : it->second;
}

void SceneManagerWithParameters::SetParam(const std::string& paramKey, const std::string& paramValue) {
    auto& parameters = Parameters();
    if (!parameters) parameters = std::make_shared<SceneParameters>();
    // emplace leaves an existing key untouched, so without the erase the old value would survive.
    parameters->erase(paramKey);
    parameters->emplace(paramKey, paramValue);
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives "3" and -2.5 gives "-3".
std::string SceneManagerWithParameters::IntegerText(double wholeNumber) {
    return std::to_string(static_cast<long long>(std::llround(wholeNumber)));
}

void SceneManagerWithParameters::ResetForTests() { Parameters().reset(); }

}  // namespace cheesepot
