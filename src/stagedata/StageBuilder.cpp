// The stage builder half of LevelManager.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelFile.h"
#include "stagedata/LevelFileFields.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/StageCatalogues.h"

namespace cheesepot {
namespace {
using engine::Format;
using engine::Log;

// The number of the last placed copy.
long long placedSerial = 0;

// Copies a template at the root of the scene, named "<template name>(<n>)" so the text before
// the first "(" gives the template back. Scales get depth 0.
engine::GameObject* Place(const engine::GameObject& original, engine::Vec2 position, float eulerZ,
                          engine::Vec2 scale, const std::function<void(engine::GameObject&)>& configure = {}) {
    // The name, scale and configure step are applied inside the callback handed to Instantiate,
    // which is how a turning obstacle gets its direction and speed before its own set-up runs. The
    // null parent puts the copy at the root.
    auto& scene = engine::Engine::Current().ActiveScene();
    auto* copy = scene.Instantiate(original, engine::Vec3{position.x, position.y, 0}, eulerZ, nullptr,
                                   [&](engine::GameObject& object) {
                                       // The serial runs on across templates and stages, so names
                                       // stay distinct: a copy of "Pot" placed first is "Pot(1)",
                                       // and a belt placed next ends in "(2)".
                                       object.SetName(original.Name() + "(" + std::to_string(++placedSerial) + ")");
                                       object.transform().SetLocalScale({scale.x, scale.y, 0});
                                       if (configure) configure(object);
                                   });
    return copy;
}

// Keeps a stage record's placements within the bounds the physics and the frame time can take:
// each refusal is one error line naming the stage, the list entry and the field, or, when
// refusals are collected instead, one refusal for every object skipped.
class PlacementLimits {
public:
    // Use one object for one pass over one stage, because the count of placed objects carries over
    // from list to list. A given vector must outlive the object and takes the refusals instead of
    // the log.
    explicit PlacementLimits(int stage, std::vector<LevelManager::PlacementRefusal>* collected = nullptr)
        : m_stage(stage), m_collected(collected) {}

    // Checks the list bound, then the stage bound, then the fields, and stops at the first
    // refusal, so an object is refused for one reason only. True also counts the object as placed,
    // so ask once for each object.
    bool Allows(std::string_view list, size_t index, engine::Vec2 position, engine::Vec2 scale,
                float rotatingSpeed = 0) {
        const std::string entry = Format("Stage {0}: {1}[{2}]", m_stage, list, index);
        // The index is the place in the record's list, so entries refused earlier still use up the
        // list's bound. Only the entry exactly at the bound passes a text to log; the ones after
        // it pass an empty one and stay silent.
        if (index >= LevelManager::MAX_OBJECTS_PER_LIST)
            return Refuse(list, index, Format("a list holds at most {0} objects", LevelManager::MAX_OBJECTS_PER_LIST),
                          index == LevelManager::MAX_OBJECTS_PER_LIST ? entry + " and the rest of the list skipped" : "");
        // This total spans all lists. The flag keeps the log to one line for the whole stage, even
        // when several lists still have objects left.
        if (m_placed >= LevelManager::MAX_OBJECTS_PER_STAGE) {
            const bool first = !m_totalReported;
            m_totalReported = true;
            return Refuse(list, index, Format("a stage places at most {0} objects", LevelManager::MAX_OBJECTS_PER_STAGE),
                          first ? entry + " and every later object skipped" : "");
        }
        const struct {
            const char* field;
            float value, limit;
        } fields[] = {{"position.x", position.x, LevelManager::MAX_PLACEMENT_POSITION},
                      {"position.y", position.y, LevelManager::MAX_PLACEMENT_POSITION},
                      {"scale.x", scale.x, LevelManager::MAX_PLACEMENT_SCALE},
                      {"scale.y", scale.y, LevelManager::MAX_PLACEMENT_SCALE},
                      {"rotatingSpeed", rotatingSpeed, LevelManager::MAX_ROTATING_SPEED}};
        // The comparison is negated so that NaN is refused too: NaN <= limit is false, while a
        // plain "value > limit" test would let it through. A value exactly at the limit is
        // allowed.
        for (const auto& f : fields)
            if (!(std::fabs(f.value) <= f.limit))
                return Refuse(list, index, Format("{0} {1} is outside -{2} to {2}", f.field, f.value, f.limit),
                              entry + " skipped");
        // Counted only after every check, so a refused object takes nothing from the stage's
        // total.
        ++m_placed;
        return true;
    }

private:
    // Logs "<what>: <reason>" unless what is empty (a refusal already reported).
    bool Refuse(std::string_view list, size_t index, std::string reason, const std::string& what) {
        // While collecting, the log text is ignored, so objects that would be silent in the log
        // are still recorded one by one.
        if (m_collected)
            m_collected->push_back({list, index, std::move(reason)});
        else if (!what.empty())
            Log::Error(what + ": " + reason);
        // The result is the same on every path, so Allows can return the call directly.
        return false;
    }

    int m_stage;
    std::vector<LevelManager::PlacementRefusal>* m_collected;
    size_t m_placed = 0;
    bool m_totalReported = false;
};

// Runs place on every placement of the stage that the limits allow, in the order of the build:
// cheese sources, pots, hand tutorials, obstacles, ingredients. A list without its template (or
// catalogue) is left out, and its objects do not count against the stage's bound.
struct StagePlacers {
    std::function<void(const CheeseSourceData&)> cheese;
    std::function<void(const PotTargetData&)> pot;
    std::function<void(const ObstacleData&)> hand;
    std::function<void(const ObstacleData&)> obstacle;
    std::function<void(const IngredientData&)> ingredient;
};

void PlaceWithinLimits(const LevelData& stage, PlacementLimits& limits, const StagePlacers& placers) {
    auto each = [&](const auto& list, level_file::Field field, const auto& place) {
        if (!place) return;
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& item = list[i];
            float speed = 0;
            // Found at compile time, so lists without the field are checked with speed 0. Hand
            // tutorials are ObstacleData as well, so their speed must be in range although
            // LoadObject places them without using it.
            if constexpr (requires { item.rotatingSpeed; }) speed = item.rotatingSpeed;
            if (limits.Allows(level_file::FieldName(field), i, item.position, item.scale, speed)) place(item);
        }
    };
    // The order decides what is lost when the stage's total is reached: ingredients go first and
    // cheese sources last. The build and PlacementRefusals share this function, so both refuse in
    // the same order.
    each(stage.listCheeseSourceData, level_file::Field::ListCheeseSourceData, placers.cheese);
    each(stage.listPotTargetData, level_file::Field::ListPotTargetData, placers.pot);
    each(stage.listHandTutorialData, level_file::Field::ListHandTutorialData, placers.hand);
    each(stage.listObstacleData, level_file::Field::ListObstacleData, placers.obstacle);
    each(stage.listIngredientData, level_file::Field::ListIngredientData, placers.ingredient);
}
}  // namespace

engine::GameObject* FindTemplateByName(const std::vector<Template>& catalogue, std::string_view id) {
    // Ids and names match whatever white space surrounds them, so " belt " finds "belt"; case
    // still counts. Empty catalogue slots are passed over. The pointer returned is owned by the
    // catalogue.
    std::string_view wanted = engine::Trim(id);
    for (auto& candidate : catalogue)
        if (candidate && engine::Trim(candidate->Name()) == wanted) return candidate.get();
    return nullptr;
}

void LevelManager::ResetForTests() {
    SetJsonPath({});
    // Copies are numbered from 1 again, so the names do not depend on which tests ran before.
    placedSerial = 0;
    ForgetLookupWarnings();
}

// A dry run of the build: the placers do nothing, but all five are set, so every list is checked
// and counted. A real build without one of the templates leaves that list out of the total and may
// therefore accept more of the later lists.
std::vector<LevelManager::PlacementRefusal> LevelManager::PlacementRefusals(const LevelData& stage) {
    std::vector<PlacementRefusal> refusals;
    PlacementLimits limits(stage.levelNumber, &refusals);
    PlaceWithinLimits(stage, limits, {[](auto&) {}, [](auto&) {}, [](auto&) {}, [](auto&) {}, [](auto&) {}});
    return refusals;
}

void LevelManager::Awake() {
    // A failure is logged by the copy itself; lookups then read the level file.
    (void)WritePersistentLevelCopy();
}

void LevelManager::LoadStage(int levelNumber, int stageNumber) {
    LoadStage(ConvertLevelAndStageIndexToGlobalStageIndex(levelNumber, stageNumber));
}

void LevelManager::LoadStage(int globalStageNumber) {
    // The old pieces go before anything is read, so a load that fails below leaves the scene
    // without a stage rather than with the previous one.
    ClearScene();
    auto text = LevelTextOf(globalStageNumber);
    if (!text) {
        engine::Log::Error("The stage cannot be built: " + text.ErrorText());
        return;
    }
    // The entries are string views, so the text is held in this function until LoadObject has
    // finished with them.
    auto entries = LevelFile::SplitEntries(*text);
    auto* source = engine::Engine::Current().FindObjectOfType<StageTemplateSource>();
    if (!source) {
        engine::Log::Error("The stage cannot be built: the scene has no stage controller with templates");
        return;
    }
    LoadObject(globalStageNumber, entries, source->CheeseSourceTemplate(), source->PotTargetTemplate(),
               source->HandTutorialTemplate(), source->Obstacles(), source->Ingredients());
    // A player's stage opened from a shared file has no picture of its layout yet: it is taken
    // as the stage first lies.
    std::error_code ec;
    // A picture already there is kept, so one written by the editor is not replaced on loading.
    // The error code overload does not throw; if the check itself fails it gives false, and the
    // picture is attempted.
    if (PlayerStages::IsPlayerStage(globalStageNumber) && captureCamera &&
        !std::filesystem::exists(PlayerStages::ThumbnailPath(globalStageNumber), ec))
        StartCoroutine([](LevelManager* self, int stage) -> engine::Routine {
            // The stage and the manager come in as parameters because a coroutine keeps its own
            // copies of those, while captures would be gone with the temporary lambda. The wait
            // lets the newly placed pieces reach the frame before it is captured.
            co_await engine::WaitForEndOfFrame();
            // A failure costs only a warning; as long as no picture file exists, the next load
            // tries again.
            if (auto written = self->WriteThumbnail(PlayerStages::ThumbnailPath(stage), PlayerStages::THUMBNAIL_WIDTH,
                                                    PlayerStages::THUMBNAIL_HEIGHT);
                !written)
                Log::Warning(Format("No picture of the player's stage {0}: {1}", stage, written.ErrorText()));
        }(this, globalStageNumber));
}

void LevelManager::ClearScene() {
    auto& engine = engine::Engine::Current();
    // Pieces are found by tag and not by their numbered names, so tagged objects that did not come
    // from Place are removed as well.
    for (std::string_view tag : {Consts::OBSTACLE_TAG, Consts::CHEESE_CONTAINER_TAG, Consts::POT_TAG,
                                 Consts::INGREDIENT_TAG, Consts::HAND_TUTORIAL_TAG})
        for (auto* object : engine.FindGameObjectsWithTag(tag)) engine.DestroyImmediate(*object);
    // Unlike the tags above, a single hint object is looked up, and having none is fine.
    if (auto* hint = engine.FindWithTag(Consts::HINT_TAG)) engine.DestroyImmediate(*hint);
}

void LevelManager::LoadObject(int globalStageNumber, const std::vector<std::string_view>& data,
                              engine::GameObject* cheeseTemplate, engine::GameObject* potTemplate,
                              engine::GameObject* handTutorialTemplate, ObstacleManager* obstacleManager,
                              IngredientManager* ingredientManager) {
    std::optional<LevelData> found;
    // The search ends at the first record with the number, so a later duplicate is ignored and
    // damaged entries after the match are not reported. Entries are reported counting from 1:
    // index 0 is "entry 1".
    for (size_t i = 0; i < data.size() && !found; ++i) {
        auto record = LevelFile::ParseEntry(data[i]);
        if (!record) {
            engine::Log::Error("Level file entry " + std::to_string(i + 1) + " skipped: " + record.ErrorText());
            continue;
        }
        if (record->levelNumber == globalStageNumber) found = std::move(record).Value();
    }
    // Returns before any key is written, so the settings still describe the stage loaded before.
    if (!found) {
        engine::Log::Error("No stage record carries the global index " + std::to_string(globalStageNumber) +
                           "; nothing is built");
        return;
    }
    const LevelData& stage = *found;
    const engine::Settings::Batch batch;  // the stage's keys written together, once
    // The record holds the colour without the sign: "FFCC00" is stored as "#FFCC00".
    engine::Settings::SetString(Consts::KEY_GAMEPLAY_BG_COLOR, "#" + stage.backgroundColor);

    PlacementLimits limits(globalStageNumber);
    // A placer left unset makes its list be skipped. The lambdas capture local variables by
    // reference, so they must not be kept beyond this call.
    StagePlacers placers;
    if (cheeseTemplate)
        placers.cheese = [&](const CheeseSourceData& cheese) { Place(*cheeseTemplate, cheese.position, 0, cheese.scale); };
    if (potTemplate) placers.pot = [&](const PotTargetData& pot) { Place(*potTemplate, pot.position, 0, pot.scale); };
    if (handTutorialTemplate)
        placers.hand = [&](const ObstacleData& hand) {
            Place(*handTutorialTemplate, hand.position, hand.rotation.ZDegrees(), hand.scale);
        };
    if (obstacleManager)
        placers.obstacle = [&](const ObstacleData& obstacle) {
            // A missing id is looked up as empty text. An id without a template places nothing,
            // yet the object was already counted by the limits, which run before the placer.
            auto* original = FindTemplateByName(obstacleManager->obstacles, obstacle.id.value_or(""));
            if (!original) return;
            engine::Log::Info("Generate obstacle: " + obstacle.id.value_or(""));
            Place(*original, obstacle.position, obstacle.rotation.ZDegrees(), obstacle.scale,
                  [&](engine::GameObject& copy) {
                      // Obstacles that do not turn have no such component, and their direction and
                      // speed are left unused.
                      if (auto* rotating = copy.GetComponent<RotatingObstacle>())
                          rotating->SetRotation(obstacle.rotateDirection, obstacle.rotatingSpeed);
                  });
        };
    if (ingredientManager)
        placers.ingredient = [&](const IngredientData& ingredient) {
            auto* original = FindTemplateByName(ingredientManager->ingredients, ingredient.id.value_or(""));
            if (original) Place(*original, ingredient.position, ingredient.rotation.ZDegrees(), ingredient.scale);
        };
    PlaceWithinLimits(stage, limits, placers);

    // Absent optional texts are written as empty ones, so no text of the previous stage stays
    // behind in the settings.
    engine::Settings::SetInt(Consts::KEY_EDITOR_SELECTED_STAGE, globalStageNumber);
    engine::Settings::SetString(Consts::KEY_EDITOR_SELECTED_STAGE_SCORE_STRING, stage.scoreString.value_or(""));
    engine::Settings::SetString(Consts::KEY_EDITOR_SELECTED_STAGE_OPENNING_TEXT, stage.openningText);
    engine::Settings::SetString(Consts::KEY_EDITOR_SELECTED_STAGE_TUTORIAL_TEXT, stage.tutorialText.value_or(""));
}

}  // namespace cheesepot
