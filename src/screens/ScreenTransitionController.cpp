/*
 * Slides between two screens, each made of a UI container and a container of scene objects, by
 * moving them sideways. Entering sends the "in" screen from the centre to the right while the
 * "out" screen comes in from the left; going back reverses this. Either call sets destinations and
 * speeds, then BeginTransition raises performingScreenTransition and starts a timer. Update moves
 * the containers and keeps a blocking panel up while the flag is set, and removes the panel on the
 * first frame after the timer clears it.
 */
#include "screens/ScreenTransitionController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace cheesepot {
namespace {

// Elapsed time ends a transition, not the arrival of the containers, so the speeds have to be
// worked out from the same duration.
engine::Routine EndTimer(ScreenTransitionController* self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    self->performingScreenTransition = false;
}

void StepUi(engine::RectTransform* container, float destinationX, float maxDelta) {
    if (!container) return;
    const engine::Vec2 at = container->AnchoredPosition();
    // The target takes the container's own y, so only x changes.
    container->SetAnchoredPosition(engine::Vec2::MoveTowards(at, {destinationX, at.y}, maxDelta));
}

void StepObjects(engine::GameObject* container, float destinationX, float maxDelta) {
    if (!container) return;
    const engine::Vec3 at = container->transform().Position();
    container->transform().SetPosition(engine::Vec3::MoveTowards(at, {destinationX, at.y, at.z}, maxDelta));
}

}  // namespace

// A screen at rest on display has x near 0, while one that has been slid away is about a canvas
// width off. The tolerance absorbs small leftovers: x = 0.3 counts as on display, 0.5 does not.
bool ScreenTransitionController::IsOnDisplay(const engine::RectTransform* screen) {
    constexpr float AT_REST = 0.5f;  // canvas units
    return screen && screen->gameObject()->ActiveInHierarchy() && std::fabs(screen->AnchoredPosition().x) < AT_REST;
}

float ScreenTransitionController::ScreenWidth() const {
    if (!mainCanvas) return 0;
    // A root canvas is fitted first, so that the width read next belongs to the current screen
    // size.
    if (mainCanvas->IsRoot()) mainCanvas->FitToScreen();
    return mainCanvas->Rect().SizeDelta().x;
}

float ScreenTransitionController::OrthographicSize() {
    const engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->orthographicSize : 0;
}

void ScreenTransitionController::Start() {
    if (!inScreenUiContainer || !outScreenUiContainer)
        engine::Log::Warning("ScreenTransitionController: both UI containers must be set");
    // Parks the "out" screen one canvas width to the left, where the enter transition expects it;
    // y and z are kept.
    if (outScreenUiContainer)
        outScreenUiContainer->SetAnchoredPosition({-ScreenWidth(), outScreenUiContainer->AnchoredPosition().y});
    if (outScreenObjectsContainer) {
        const engine::Vec3 at = outScreenObjectsContainer->transform().Position();
        outScreenObjectsContainer->transform().SetPosition({-OrthographicSize(), at.y, at.z});
    }
    preventInteractionPanel = nullptr;
}

void ScreenTransitionController::MakingEnterScreenTransition() {
    // A call during a running transition is dropped, not queued.
    if (performingScreenTransition) return;
    const float w = ScreenWidth();
    inScreenUiXDestination = w;
    // Both UI containers share this speed. With a width of 1080, a start at 0 and 0.5 seconds it
    // is 2160 units per second, which also brings the other container from -1080 to 0 in time. The
    // duration is a divisor and must be above 0.
    if (inScreenUiContainer)
        uiMovingSpeed = std::fabs(w - inScreenUiContainer->AnchoredPosition().x) / screenTransitionDuration;
    if (inScreenObjectsContainer) {
        const float a = OrthographicSize();
        inScreenObjsXDestination = 2 * a;
        // The speed is set by the longer way of the "in" objects. With an orthographic size of 5
        // and 0.5 seconds it is 20: they go from 0 to 10 in the full time, while the "out" objects
        // cover -5 to 0 in half of it.
        gameObjsMovingSpeed =
            std::fabs(2 * a - inScreenObjectsContainer->transform().Position().x) / screenTransitionDuration;
    }
    outScrenUiXDestination = 0;
    outScreenObjsXDestination = 0;
    BeginTransition();
}

void ScreenTransitionController::MakingGoBackScreenTransition() {
    if (performingScreenTransition) return;
    const float w = ScreenWidth();
    inScreenUiXDestination = 0;
    if (inScreenObjectsContainer) {
        inScreenObjsXDestination = 0;
        gameObjsMovingSpeed = std::fabs(inScreenObjectsContainer->transform().Position().x) / screenTransitionDuration;
    }
    outScrenUiXDestination = -w;
    if (outScreenUiContainer)
        uiMovingSpeed = std::fabs(-w - outScreenUiContainer->AnchoredPosition().x) / screenTransitionDuration;
    // Relative to where the objects stand now, unlike the fixed destinations of the enter
    // transition: from 0 with an orthographic size of 5 they go to -5.
    if (outScreenObjectsContainer)
        outScreenObjsXDestination = outScreenObjectsContainer->transform().Position().x - OrthographicSize();
    BeginTransition();
}

// Puts the containers where MakingEnterScreenTransition would bring them, without timer or panel,
// so that going back works from here as well. It does nothing during a transition, when Update
// would move them on.
void ScreenTransitionController::ShowEnteredAtOnce() {
    if (performingScreenTransition) return;
    const float w = ScreenWidth();
    if (inScreenUiContainer) inScreenUiContainer->SetAnchoredPosition({w, inScreenUiContainer->AnchoredPosition().y});
    if (outScreenUiContainer) outScreenUiContainer->SetAnchoredPosition({0, outScreenUiContainer->AnchoredPosition().y});
    if (inScreenObjectsContainer) {
        const engine::Vec3 at = inScreenObjectsContainer->transform().Position();
        inScreenObjectsContainer->transform().SetPosition({2 * OrthographicSize(), at.y, at.z});
    }
    if (outScreenObjectsContainer) {
        const engine::Vec3 at = outScreenObjectsContainer->transform().Position();
        outScreenObjectsContainer->transform().SetPosition({0, at.y, at.z});
    }
}

void ScreenTransitionController::BeginTransition() {
    performingScreenTransition = true;
    StartCoroutine(EndTimer(this, screenTransitionDuration));
}

void ScreenTransitionController::Update(float dt) {
    if (!performingScreenTransition) {
        DestroyPanel();
        return;
    }
    StepUi(inScreenUiContainer, inScreenUiXDestination, uiMovingSpeed * dt);
    StepUi(outScreenUiContainer, outScrenUiXDestination, uiMovingSpeed * dt);
    StepObjects(inScreenObjectsContainer, inScreenObjsXDestination, gameObjsMovingSpeed * dt);
    StepObjects(outScreenObjectsContainer, outScreenObjsXDestination, gameObjsMovingSpeed * dt);
    // The null test keeps this to one panel per transition. It is placed under topMostCanvas.
    if (!preventInteractionPanel && blockingPanelTemplate && topMostCanvas && gameObject()->scene())
        preventInteractionPanel =
            gameObject()->scene()->Instantiate(*blockingPanelTemplate, &topMostCanvas->transform());
}

void ScreenTransitionController::DestroyPanel() {
    if (!preventInteractionPanel) return;
    // A panel already on its way out is not destroyed a second time; only the pointer is cleared.
    if (!preventInteractionPanel->IsBeingDestroyed()) engine::Engine::Current().Destroy(*preventInteractionPanel);
    preventInteractionPanel = nullptr;
}

// Only forgets the panel, which belongs to the hierarchy of topMostCanvas and not to this object.
void ScreenTransitionController::OnDestroy() { preventInteractionPanel = nullptr; }

}  // namespace cheesepot
