#pragma once
// What the stage builder copies from: the catalogues of obstacle and ingredient templates, and
// the stage controller that holds the three single templates and both catalogues.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "stagedata/LevelData.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace cheesepot {

using Template = std::shared_ptr<engine::GameObject>;

// The first template whose name equals id, both trimmed of white space at the ends.
engine::GameObject* FindTemplateByName(const std::vector<Template>& catalogue, std::string_view id);

struct ObstacleManagerSettings {
    std::vector<Template> obstacles;
};
class ObstacleManager : public engine::BehaviourOf<ObstacleManager, ObstacleManagerSettings> {};

struct IngredientManagerSettings {
    std::vector<Template> ingredients;
};
class IngredientManager : public engine::BehaviourOf<IngredientManager, IngredientManagerSettings> {};

// Implemented by the stage controller: the builder finds it in the scene and takes these.
class StageTemplateSource {
public:
    virtual ~StageTemplateSource() = default;
    virtual engine::GameObject* CheeseSourceTemplate() const = 0;
    virtual engine::GameObject* PotTargetTemplate() const = 0;
    virtual engine::GameObject* HandTutorialTemplate() const = 0;
    virtual ObstacleManager* Obstacles() const = 0;
    virtual IngredientManager* Ingredients() const = 0;
};

// Implemented by obstacles that turn (conveyor belts): the builder hands them the record's
// direction and speed before their own set-up runs.
class RotatingObstacle {
public:
    virtual ~RotatingObstacle() = default;
    virtual void SetRotation(RotateDirection direction, float speed) = 0;
    virtual RotateDirection RotationDirection() const = 0;
    virtual float RotationSpeed() const = 0;
};

// Implemented by the gameplay HUD: the colour of its stage background image, none when it has no
// such image. The authoring capture writes it as the record's colour.
class StageBackdrop {
public:
    virtual ~StageBackdrop() = default;
    virtual std::optional<engine::Color> BackgroundImageColor() const = 0;
};

// Markers of the pieces a stage cannot be saved without: a cheese block and a pot.
class StageCheeseBlock {
public:
    virtual ~StageCheeseBlock() = default;
};
class StagePotTarget {
public:
    virtual ~StagePotTarget() = default;
};

}  // namespace cheesepot
