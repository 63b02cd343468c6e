#pragma once
// The keys of the level file's records, spelled once for the reader and the writer.
#include <string_view>

namespace cheesepot::level_file {

// None and Unknown are the reader's own: no key read yet, and a key that no record knows.
enum class Field {
    None,
    Unknown,
    LevelNumber,
    ListCheeseSourceData,
    ListPotTargetData,
    ListObstacleData,
    ListIngredientData,
    ListHandTutorialData,
    ScoreString,
    BackgroundColor,
    OpenningText,
    TutorialText,
    Id,
    Position,
    Rotation,
    Scale,
    RotateDirection,
    RotatingSpeed,
    X,
    Y,
    Z,
    W,
};

// The key as the file spells it; empty for None and Unknown.
constexpr std::string_view FieldName(Field f) {
    switch (f) {
        case Field::LevelNumber: return "levelNumber";
        case Field::ListCheeseSourceData: return "listCheeseSourceData";
        case Field::ListPotTargetData: return "listPotTargetData";
        case Field::ListObstacleData: return "listObstacleData";
        case Field::ListIngredientData: return "listIngredientData";
        case Field::ListHandTutorialData: return "listHandTutorialData";
        case Field::ScoreString: return "scoreString";
        case Field::BackgroundColor: return "backgroundColor";
        case Field::OpenningText: return "openningText";
        case Field::TutorialText: return "tutorialText";
        case Field::Id: return "id";
        case Field::Position: return "position";
        case Field::Rotation: return "rotation";
        case Field::Scale: return "scale";
        case Field::RotateDirection: return "rotateDirection";
        case Field::RotatingSpeed: return "rotatingSpeed";
        case Field::X: return "x";
        case Field::Y: return "y";
        case Field::Z: return "z";
        case Field::W: return "w";
        case Field::None:
        case Field::Unknown: break;
    }
    return "";
}

}  // namespace cheesepot::level_file
