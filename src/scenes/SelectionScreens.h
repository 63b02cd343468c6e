#pragma once
// The level and stage selection screens as the title scene holds them, side by side with the
// title screen on one canvas, and the screen transitions between them:
//   title  --levels button-->  level selection  --unlocked level-->  stage selection
// with each screen's back button sliding the one before it back in. While a transition runs a
// clear panel on a top-most canvas takes every touch.
namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace cheesepot {

class LevelSelectionUIManager;
class PlayerStageMenu;
class ScreenTransitionController;
class StageSelectionUIManager;

struct SelectionScreenNames {
    static constexpr const char* LEVEL_SCREEN = "LevelSelectionScreen";
    static constexpr const char* STAGE_SCREEN = "StageSelectionScreen";
    static constexpr const char* LOCKED_LEVEL_POPUP = "LockedLevelPopup";
    static constexpr const char* LOCKED_STAGE_POPUP = "LockedStagePopup";
    static constexpr const char* SCROLL_VIEW = "StageScrollView";
    static constexpr const char* LEVEL_SCROLL_VIEW = "LevelScrollView";
    // The player's own stages: the level screen's button that opens the editor on a new stage,
    // the buttons under their list, its text while it is empty, and the popups of one stage and
    // of a shared file.
    static constexpr const char* CREATE_STAGE_BUTTON = "BtnCreateStage";
    static constexpr const char* PLAYER_STAGES_BAR = "PlayerStagesBar";
    static constexpr const char* NO_PLAYER_STAGES = "NoPlayerStages";
    static constexpr const char* PLAYER_STAGE_POPUP = "PlayerStagePopup";
    static constexpr const char* IMPORT_POPUP = "ImportPopup";
    static constexpr const char* TRANSITION_CANVAS = "TransitionCanvas";
    static constexpr int TRANSITION_CANVAS_ORDER = 100;  // over every other canvas
    // "Level1" … "Level5" under the level grid, then "Level6" for the player's own stages.
    static constexpr const char* LEVEL_BUTTON_PREFIX = "Level";
};

struct SelectionScreens {
    engine::RectTransform* levelScreen = nullptr;  // the level selection's UI container
    engine::RectTransform* stageScreen = nullptr;  // the stage selection's UI container
    LevelSelectionUIManager* levelSelection = nullptr;
    StageSelectionUIManager* stageSelection = nullptr;
    ScreenTransitionController* toStageScreen = nullptr;  // level selection <-> stage selection
    ScreenTransitionController* toLevelScreen = nullptr;  // title <-> level selection (with a title)
    engine::Button* levelBackButton = nullptr;
    engine::Button* stageBackButton = nullptr;
    engine::Button* lockedLevelCloseButton = nullptr;  // of the screens' locked popups
    engine::Button* lockedStageCloseButton = nullptr;
    engine::Canvas* transitionCanvas = nullptr;
    engine::Button* createStageButton = nullptr;
    PlayerStageMenu* playerStageMenu = nullptr;
};

// Builds both screens as children of canvasRoot (a screen-space canvas object) and wires them.
// With titleScreen (the title's UI container on the same canvas, and titleObjects its world
// objects), the level selection starts off the screen, levelsButton (when given) slides it in
// over the title, and its back button slides the title back. Without one the level selection is
// on display from the start. On each selection screen the back key closes its locked popup when it is open, else presses
// its back button.
SelectionScreens BuildSelectionScreens(engine::Scene& scene, engine::Transform* canvasRoot,
                                       engine::RectTransform* titleScreen = nullptr,
                                       engine::Button* levelsButton = nullptr,
                                       engine::GameObject* titleObjects = nullptr);

}  // namespace cheesepot
