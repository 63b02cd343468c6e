#pragma once
// The gameplay HUD as the gameplay scene holds it: the canvas with the stage texts, the score
// board, the countdown, the opening panel, the tutorial, pause, skip, game-over and review popups,
// the home, pause and help buttons, and the HUD behaviour wired to all of it. The buttons whose
// actions belong to the stage controller are handed back for the scene to bind.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class Scene;
class UIImage;
}  // namespace engine

namespace cheesepot {

class GamePlayUIManager;
class OpenningAnimationController;
class ScoreBoardController;

struct GamePlayHudNames {
    static constexpr const char* CANVAS = "GamePlayCanvas";
    static constexpr const char* HUD = "GamePlayUIManager";
    static constexpr const char* MILESTONES = "Milestones";
    // Markers beyond a stage's milestones stay at the end of the bar, under the last one.
    static constexpr int MILESTONE_MARKERS = 5;
};

struct GamePlayHud {
    GamePlayUIManager* manager = nullptr;
    ScoreBoardController* scoreBoard = nullptr;
    engine::Canvas* canvas = nullptr;
    OpenningAnimationController* opening = nullptr;  // on the opening panel
    // Pause popup.
    engine::Button* pauseButton = nullptr;
    engine::Button* resumeButton = nullptr;
    engine::Button* pauseRetryButton = nullptr;
    engine::Button* pauseHomeButton = nullptr;
    // Game-over popup.
    engine::Button* gameOverRetryButton = nullptr;
    engine::Button* gameOverSkipButton = nullptr;
    engine::Button* gameOverHomeButton = nullptr;
    // The hint (a bulb) in the pause and the game-over popup; bound by the scene.
    engine::Button* pauseHintButton = nullptr;
    engine::Button* gameOverHintButton = nullptr;
    // Rewarded-skip popup.
    engine::Button* watchAdButton = nullptr;
    engine::Button* closeRewardedButton = nullptr;
    engine::Button* homeButton = nullptr;
    // The how-to-play popup (opened by the help button) and the stage's tutorial popup, each
    // closed by its OK button.
    engine::Button* helpButton = nullptr;
    engine::Button* tutorialOkButton = nullptr;
    engine::Button* stageTutorialOkButton = nullptr;
};

// Builds the HUD into the scene and wires every button that only the HUD serves (home, help,
// dismissals, the review prompt, showing the skip popup). The opening panel is drawn over the rest
// and plays from its set-up. camera turns world points into screen
// points for the score pop-ups.
GamePlayHud BuildGamePlayHud(engine::Scene& scene, engine::Camera* camera);

// Shows the HUD's background colour as the camera's background: the HUD sets the colour on its
// image, and the stage is drawn over it.
struct BackgroundColorSyncSettings {
    engine::ComponentRef<engine::UIImage> source;
    engine::ComponentRef<engine::Camera> target;
};
class BackgroundColorSync : public engine::BehaviourOf<BackgroundColorSync, BackgroundColorSyncSettings> {
public:
    void LateUpdate(float dt) override;
};

}  // namespace cheesepot
