#pragma once
// Plays one stage headless on the virtual clock with scripted swipes: the tool behind
// cheesepot-sim, the stage replay tests and the benchmarks.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "stagedata/LevelData.h"
#include "stagedata/StageSolutions.h"

namespace cheesepot {

// The objects of a stage record a play tells apart: its cheese blocks, pots, obstacles and
// ingredients in the record's order, each labelled by its id and its number among the record's
// objects of that id ("Conveyor 2").
enum class StageObjectList { Cheese, Pot, Obstacle, Ingredient };
struct StageObject {
    std::string label;
    std::string id;
    StageObjectList list = StageObjectList::Obstacle;
    size_t index = 0;  // in its list
    engine::Vec2 position, scale{1, 1};
};
std::vector<StageObject> StageObjects(const LevelData& stage);
// "listObstacleData[2]" and the like.
std::string StageObjectEntry(const StageObject& object);

struct StageRunOptions {
    int globalStage = 1;
    std::optional<std::filesystem::path> levelsFile;  // instead of the game's level file
    std::vector<ScriptedSwipe> swipes;
    double seconds = 60;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> screenshot;
    float frameSeconds = 1.0f / 60.0f;
    // A run ends after this many frames even if the game clock has not reached `seconds` (a
    // clock that stands still); 0: four times the frames the seconds take, and 600 more.
    long long maxFrames = 0;
    bool draw = false;  // drawing is only needed for a screenshot
    // The cleared-stage screenshot for the stage selection, in the data folder (runs whose
    // folder is thrown away skip drawing and writing it).
    bool clearedScreenshot = true;
    // Played as a first-time player: the opening panel and the stage's tutorial popup show, the
    // popup is closed TUTORIAL_READ_SECONDS after it shows, and swipe times count from when
    // neither covers the screen any more. Otherwise the stage is played as after a retry, with neither.
    bool firstTime = false;
    // Stops just before the first swipe, with the layout as it lies then.
    bool stopAtFirstSwipe = false;
    // The stage's thumbnail (the capture camera, 230 x 130) as it lies after the first frame.
    std::optional<std::filesystem::path> thumbnail;
};

struct StageRunResult {
    int stage = 0;
    std::string result = "PLAYING";  // "CLEARED", "OVERED" or "PLAYING"
    int score = 0;
    int stars = 0;
    int slices = 0;
    double simSeconds = 0;
    long long frames = 0;
    double wallMs = 0;
    std::string hash;
    // Game times the first and the last swipe were made (a first-time player's wait included).
    std::optional<double> firstSwipeSeconds, lastSwipeSeconds;
    // Positions of the stage objects (cheese blocks, pots, obstacles, ingredients) just before the
    // first swipe, or at the end without one.
    struct Placed {
        std::string name;  // up to the instance number
        engine::Vec2 position;
    };
    std::vector<Placed> layout;
    // What each object of StageObjects did: a mask of Act bits (objects/StageActivity.h) per
    // object, in that order.
    std::vector<StageObject> objects;
    std::vector<unsigned> acts;
    std::string ToJson() const;
};

// How long a first-time player reads the tutorial popup before closing it.
inline constexpr double TUTORIAL_READ_SECONDS = 1.0;

StageRunResult RunStage(const StageRunOptions& options);

}  // namespace cheesepot
