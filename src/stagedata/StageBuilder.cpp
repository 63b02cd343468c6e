// The stage builder half of LevelManager.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelManager.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {
namespace {
// Copies a template at the root of the scene, named "<template name>(<n>)" so the text before
// the first "(" gives the template back. Scales get depth 0.
engine::GameObject* Place(const engine::GameObject& original, engine::Vec2 position, float eulerZ,
                          engine::Vec2 scale, const std::function<void(engine::GameObject&)>& configure = {}) {
    static long long serial = 0;
    auto& scene = engine::Engine::Current().ActiveScene();
    auto* copy = scene.Instantiate(original, engine::Vec3{position.x, position.y, 0}, eulerZ, nullptr,
                                   [&](engine::GameObject& object) {
                                       object.SetName(original.Name() + "(" + std::to_string(++serial) + ")");
                                       object.transform().SetLocalScale({scale.x, scale.y, 0});
                                       if (configure) configure(object);
                                   });
    return copy;
}
}  // namespace

engine::GameObject* FindTemplateByName(const std::vector<Template>& catalogue, std::string_view id) {
    std::string_view wanted = engine::Trim(id);
    for (auto& candidate : catalogue)
        if (candidate && engine::Trim(candidate->Name()) == wanted) return candidate.get();
    return nullptr;
}

void LevelManager::Awake() {
    if (auto written = WritePersistentLevelCopy(); !written)
        engine::Log::Error("The persistent level copy was not written: " + written.ErrorText());
}

void LevelManager::LoadStage(int levelNumber, int stageNumber) {
    LoadStage(ConvertLevelAndStageIndexToGlobalStageIndex(levelNumber, stageNumber));
}

void LevelManager::LoadStage(int globalStageNumber) {
    ClearScene();
    auto text = LevelTextForLookups();
    if (!text) {
        engine::Log::Error("The stage cannot be built: " + text.ErrorText());
        return;
    }
    auto entries = LevelFile::SplitEntries(*text);
    auto* source = engine::Engine::Current().FindObjectOfType<StageTemplateSource>();
    if (!source) {
        engine::Log::Error("The stage cannot be built: the scene has no stage controller with templates");
        return;
    }
    LoadObject(globalStageNumber, entries, source->CheeseSourceTemplate(), source->PotTargetTemplate(),
               source->HandTutorialTemplate(), source->Obstacles(), source->Ingredients());
}

void LevelManager::ClearScene() {
    auto& engine = engine::Engine::Current();
    for (std::string_view tag : {Consts::OBSTACLE_TAG, Consts::CHEESE_CONTAINER_TAG, Consts::POT_TAG,
                                 Consts::INGREDIENT_TAG, Consts::HAND_TUTORIAL_TAG})
        for (auto* object : engine.FindGameObjectsWithTag(tag)) engine.DestroyImmediate(*object);
    if (auto* hint = engine.FindWithTag(Consts::HINT_TAG)) engine.DestroyImmediate(*hint);
}

void LevelManager::LoadObject(int globalStageNumber, const std::vector<std::string_view>& data,
                              engine::GameObject* cheeseTemplate, engine::GameObject* potTemplate,
                              engine::GameObject* handTutorialTemplate, ObstacleManager* obstacleManager,
                              IngredientManager* ingredientManager) {
    std::optional<LevelData> found;
    for (size_t i = 0; i < data.size() && !found; ++i) {
        auto record = LevelFile::ParseEntry(data[i]);
        if (!record) {
            engine::Log::Error("Level file entry " + std::to_string(i + 1) + " skipped: " + record.ErrorText());
            continue;
        }
        if (record->levelNumber == globalStageNumber) found = std::move(record).Value();
    }
    if (!found) {
        engine::Log::Error("No stage record carries the global index " + std::to_string(globalStageNumber) +
                           "; nothing is built");
        return;
    }
    const LevelData& stage = *found;
    engine::Settings::SetString(Consts::KEY_GAMEPLAY_BG_COLOR, "#" + stage.backgroundColor);

    if (cheeseTemplate)
        for (auto& cheese : stage.listCheeseSourceData) Place(*cheeseTemplate, cheese.position, 0, cheese.scale);
    if (potTemplate)
        for (auto& pot : stage.listPotTargetData) Place(*potTemplate, pot.position, 0, pot.scale);
    if (handTutorialTemplate)
        for (auto& hand : stage.listHandTutorialData)
            Place(*handTutorialTemplate, hand.position, hand.rotation.ZDegrees(), hand.scale);

    if (obstacleManager) {
        for (auto& obstacle : stage.listObstacleData) {
            auto* original = FindTemplateByName(obstacleManager->obstacles, obstacle.id.value_or(""));
            if (!original) continue;
            engine::Log::Info("Generate obstacle: " + obstacle.id.value_or(""));
            Place(*original, obstacle.position, obstacle.rotation.ZDegrees(), obstacle.scale,
                  [&](engine::GameObject& copy) {
                      if (auto* rotating = copy.GetComponent<RotatingObstacle>())
                          rotating->SetRotation(obstacle.rotateDirection, obstacle.rotatingSpeed);
                  });
        }
    }
    if (ingredientManager) {
        for (auto& ingredient : stage.listIngredientData) {
            auto* original = FindTemplateByName(ingredientManager->ingredients, ingredient.id.value_or(""));
            if (!original) continue;
            Place(*original, ingredient.position, ingredient.rotation.ZDegrees(), ingredient.scale);
        }
    }

    engine::Settings::SetInt(Consts::KEY_EDITOR_SELECTED_STAGE, globalStageNumber);
    engine::Settings::SetString(Consts::KEY_EDITOR_SELECTED_STAGE_SCORE_STRING, stage.scoreString.value_or(""));
    engine::Settings::SetString(Consts::KEY_EDITOR_SELECTED_STAGE_OPENNING_TEXT, stage.openningText);
    engine::Settings::SetString(Consts::KEY_EDITOR_SELECTED_STAGE_TUTORIAL_TEXT, stage.tutorialText.value_or(""));
}

}  // namespace cheesepot
