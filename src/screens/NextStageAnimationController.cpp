/*
 * Slides two covers away by handing the work to a MoveTo on each. EnableNextStageAnimation aims
 * and fires both moves; Update then polls them and raises the completion event once both are done.
 * If either cover is unset, the call only logs a warning and no event follows.
 */
#include "screens/NextStageAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "screens/MoveTo.h"

namespace cheesepot {
namespace {

// The cover's first move action, attached when it has none, aimed at destination.
MoveTo* AimCover(engine::RectTransform& cover, engine::Vec2 destination) {
    auto* move = cover.gameObject()->GetComponent<MoveTo>();
    if (!move) move = cover.gameObject()->AddComponent<MoveTo>();
    move->destination = {destination.x, destination.y, 0};
    move->duration = NextStageAnimationController::UNCOVER_DURATION;
    return move;
}

bool MoveDone(engine::RectTransform* cover) {
    // A missing cover or move counts as not done, which keeps the phase at UNCOVER_SCREEN.
    auto* move = cover ? cover->gameObject()->GetComponent<MoveTo>() : nullptr;
    return move && move->IsDone();
}

}  // namespace

void NextStageAnimationController::Start() {
    if (background) background->SetEnabled(false);
    // Start resets the phase, so EnableNextStageAnimation has to be called after it.
    phase = AnimationState::PREPARING;
}

void NextStageAnimationController::EnableNextStageAnimation() {
    if (!upperScreenCover || !underScreenCover) {
        engine::Log::Warning("NextStageAnimationController: both covers must be set");
        return;
    }
    // With pivot 0.5 and height 800, the upper cover goes to y 400 and the lower one to y -400.
    // The upper keeps its x, while the lower is sent to x 0.
    upperScreenCoverDestination = {upperScreenCover->AnchoredPosition().x,
                                   upperScreenCover->Pivot().y * upperScreenCover->Height()};
    MoveTo* upper = AimCover(*upperScreenCover, upperScreenCoverDestination);
    underScreenCoverDestination = {0, (underScreenCover->Pivot().y - 1) * underScreenCover->Height()};
    MoveTo* under = AimCover(*underScreenCover, underScreenCoverDestination);
    if (background) background->SetEnabled(true);
    phase = AnimationState::UNCOVER_SCREEN;
    for (MoveTo* move : {upper, under}) {
        move->m_State = FiniteTimeAction::State::ANIMATING;
        move->SetEnabled(true);
    }
}

void NextStageAnimationController::Update(float) {
    if (phase != AnimationState::UNCOVER_SCREEN) return;
    if (!MoveDone(upperScreenCover) || !MoveDone(underScreenCover)) return;
    // Changed before the event, so listeners see COMPLETE and the next tick cannot raise it again.
    phase = AnimationState::COMPLETE;
    if (AnimationCompleteDelegate.Count() > 0) AnimationCompleteDelegate.Raise();
}

}  // namespace cheesepot
