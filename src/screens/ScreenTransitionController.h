#pragma once
// Slides one screen out and another in, sideways, within one scene. Going forward the screen on
// display leaves to the right while the other comes in from the left; going back reverses it.
// Each screen has a UI container and, optionally, an objects container in the world. While a
// transition runs, a panel made from the blocking panel template on the top-most canvas takes
// every touch; it exists from the first tick of a transition to the first tick after it ends.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace cheesepot {

struct ScreenTransitionControllerSettings {
    // Its rectangle's width is the screen width W in canvas units.
    engine::Canvas* mainCanvas = nullptr;
    // Parent of the blocking panel.
    engine::Canvas* topMostCanvas = nullptr;
    // The screen on display at the start (required) and its world objects (optional).
    engine::RectTransform* inScreenUiContainer = nullptr;
    engine::GameObject* inScreenObjectsContainer = nullptr;
    // The screen that is off at the start (required) and its world objects (optional).
    engine::RectTransform* outScreenUiContainer = nullptr;
    engine::GameObject* outScreenObjectsContainer = nullptr;
    // A full-screen panel that catches touches.
    std::shared_ptr<engine::GameObject> blockingPanelTemplate;
    float screenTransitionDuration = 1;  // seconds of game time
};

class ScreenTransitionController
    : public engine::BehaviourOf<ScreenTransitionController, ScreenTransitionControllerSettings> {
public:
    // Both do nothing while a transition runs.
    void MakingEnterScreenTransition();
    void MakingGoBackScreenTransition();
    // Puts both screens where an enter transition ends, at once (nothing while one runs).
    void ShowEnteredAtOnce();

    // Whether a screen's UI container is the one on display: active and at rest in the middle.
    static bool IsOnDisplay(const engine::RectTransform* screen);

    float uiMovingSpeed = 1;        // canvas units per second
    float gameObjsMovingSpeed = 1;  // world units per second
    float inScreenUiXDestination = 0;
    float inScreenObjsXDestination = 0;
    float outScrenUiXDestination = 0;
    float outScreenObjsXDestination = 0;
    bool performingScreenTransition = false;
    engine::GameObject* preventInteractionPanel = nullptr;

protected:
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    float ScreenWidth() const;
    // Half the height of the main camera's view in world units.
    static float OrthographicSize();
    void BeginTransition();
    void DestroyPanel();
};

}  // namespace cheesepot
