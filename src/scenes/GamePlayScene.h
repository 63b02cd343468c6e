#pragma once
// The gameplay scene: camera with the liquid effect, swipe controller, sound manager, HUD, the
// level manager, both catalogues, the stage controller with its templates and the hold that keeps
// the stage still until a first-time player can act. The stage itself is built by the stage
// controller's set-up from the scene parameters.

namespace engine {
class Camera;
class GameObject;
class PhysicsWorld;
class Scene;
}

namespace cheesepot {

struct GamePlaySceneNames {
    static constexpr const char* MAIN_CAMERA = "Main Camera";
    static constexpr const char* SWIPE = "SwipeController";
    static constexpr const char* MELT_PREVIEW = "MeltPreview";
    static constexpr const char* LEVEL_MANAGER = "LevelManager";
    static constexpr const char* OBSTACLE_MANAGER = "ObstacleManager";
    static constexpr const char* INGREDIENT_MANAGER = "IngredientManager";
    static constexpr const char* GAME_MANAGER = "GameManager";
    static constexpr const char* STAGE_START_HOLD = "StageStartHold";
    static constexpr const char* CAPTURE_CAMERA = "Capture Camera";
};

class GameManager;
class GamePlayUIManager;
class LevelManager;
class StageStartHold;

// What the scene builder made that other scenes built on it (the stage editor) reach for.
struct GamePlaySceneParts {
    engine::Camera* camera = nullptr;
    engine::Camera* captureCamera = nullptr;
    GameManager* game = nullptr;
    LevelManager* levelManager = nullptr;
    GamePlayUIManager* hud = nullptr;
    StageStartHold* startHold = nullptr;
    engine::GameObject* hudCanvas = nullptr;
};

// Drops and cheese pass through each other (the liquid pours out of the cut); every other pair of
// the scene's layers collides.
void SetUpGamePlayLayers(engine::PhysicsWorld& world);

void BuildGamePlayScene(engine::Scene& scene);
GamePlaySceneParts BuildGamePlayParts(engine::Scene& scene);

}  // namespace cheesepot
