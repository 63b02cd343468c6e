#pragma once
// One stage of the level file and the placement records it holds. Defaults are those a reader
// gives a missing key. An absent text (std::nullopt) differs from an empty one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Translation.h"

namespace cheesepot {

enum class RotateDirection { Right = 0, Left = 1 };

struct CheeseSourceData {
    std::optional<std::string> id;
    engine::Vec2 position{0, 0};
    engine::Vec2 scale{1, 1};
    bool operator==(const CheeseSourceData&) const = default;
};

struct PotTargetData {
    std::optional<std::string> id;
    engine::Vec2 position{0, 0};
    engine::Vec2 scale{1, 1};
    bool operator==(const PotTargetData&) const = default;
};

struct IngredientData {
    std::optional<std::string> id;
    engine::Vec2 position{0, 0};
    engine::Quat rotation{0, 0, 0, 0};
    engine::Vec2 scale{1, 1};
    bool operator==(const IngredientData&) const = default;
};

// Also the record of a hand tutorial (whose id is unused).
struct ObstacleData {
    std::optional<std::string> id;
    engine::Vec2 position{0, 0};
    engine::Quat rotation{0, 0, 0, 0};
    engine::Vec2 scale{0, 0};
    RotateDirection rotateDirection = RotateDirection::Right;
    float rotatingSpeed = 0;
    bool operator==(const ObstacleData&) const = default;
};

struct LevelData {
    static constexpr std::string_view DEFAULT_BACKGROUND_COLOR = "40A4EE";
    static constexpr std::string_view DEFAULT_OPENNING_TEXT = engine::TextId("身につけたカロリーは\n裏切らない");

    int levelNumber = 0;  // the global stage index, from 1
    std::vector<CheeseSourceData> listCheeseSourceData;
    std::vector<PotTargetData> listPotTargetData;
    std::vector<ObstacleData> listObstacleData;
    std::vector<IngredientData> listIngredientData;
    std::vector<ObstacleData> listHandTutorialData;
    std::optional<std::string> scoreString;
    std::string backgroundColor{DEFAULT_BACKGROUND_COLOR};
    std::string openningText{DEFAULT_OPENNING_TEXT};
    std::optional<std::string> tutorialText;
    bool operator==(const LevelData&) const = default;
};

}  // namespace cheesepot
