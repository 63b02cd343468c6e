/*
 * Runs the closing cut as a state machine whose phase decides what is awaited next. Start lays
 * everything out off screen, and BeginAnimation then fires the cover moves; it has to come after
 * Start, which would otherwise put the covers back and reset the phase. Update polls the moves and
 * the button sequence for their end, while the pause between closing and parting is a delayed
 * call. Stars fill in a coroutine of their own, which completion does not wait for.
 */
#include "screens/ClosingAnimationController.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VideoPlayer.h"
#include "screens/MoveTo.h"
#include "screens/SequenceActions.h"
#include "services/SoundManager.h"

namespace cheesepot {
namespace {

using AnimationState = ClosingAnimationController::AnimationState;

// A missing part is logged and its step skipped, so an incomplete scene still shows what it can.
void Missing(const char* name) {
    engine::Log::Warning(engine::Format("ClosingAnimationController: {0} is not set", name));
}

engine::RectTransform* RectOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

// Looks at the first MoveTo on the cover, the one MoveCover reuses. A null cover or one without a
// move counts as not done.
bool MoveDone(engine::RectTransform* cover) {
    auto* move = cover ? cover->gameObject()->GetComponent<MoveTo>() : nullptr;
    return move && move->IsDone();
}

// Aims the cover's first move action at destination (attaching one when it has none) and fires it.
void MoveCover(engine::RectTransform* cover, engine::Vec2 destination, float duration, bool attachNew) {
    if (!cover) return;
    MoveTo* move = attachNew ? nullptr : cover->gameObject()->GetComponent<MoveTo>();
    // The duration is set only on a new action; a reused one keeps the duration it already has.
    if (!move) {
        move = cover->gameObject()->AddComponent<MoveTo>();
        move->duration = duration;
    }
    move->destination = {destination.x, destination.y, 0};
    // Update polls the same action again after a reuse, so firing has to clear its finished state,
    // or the parting would be skipped.
    move->FireAction();
}

}  // namespace

// With pivot.y 1 the cover's lower edge stops 0.7 of its height below its anchor line. That is the
// same 0.7 used for the lower cover, so the two must be changed together.
engine::Vec2 ClosingAnimationController::UpperCoverClosedPosition(float upperX, float upperHeight) {
    return {upperX, 0.3f * upperHeight};
}

// The slope term raises the lower cover by the height the slanted cut gains across its width, and
// the overlap hides the seam. With parent and upper cover 1000 high and a cut 400 wide: 1000 - 700
// + 107.2 + 17 = 424.2.
engine::Vec2 ClosingAnimationController::UnderCoverClosedPosition(float underX, float parentHeight, float upperHeight,
                                                                  float cutLineWidth) {
    return {underX, parentHeight - 0.7f * upperHeight + cutLineWidth * CUT_SLOPE + COVER_OVERLAP};
}

void ClosingAnimationController::Start() {
    if (background) {
        background->gameObject()->SetActive(false);
    } else {
        Missing("background");
    }
    // Both covers wait just off the screen, the buttons just beside it.
    if (upperScreenCover) {
        // Pivot times height puts the lower edge on the anchor line whatever the pivot is: at
        // pivot 0.5 and height 1000, y is 500.
        upperScreenCover->SetAnchoredPosition(
            {upperScreenCover->AnchoredPosition().x, upperScreenCover->Pivot().y * upperScreenCover->Height()});
    } else {
        Missing("upperScreenCover");
    }
    if (underScreenCover) {
        // The mirror case, with the upper edge on the anchor line: pivot 0 gives minus the full
        // height, pivot 1 gives 0.
        underScreenCover->SetAnchoredPosition({0, (underScreenCover->Pivot().y - 1) * underScreenCover->Height()});
    } else {
        Missing("underScreenCover");
    }
    if (auto* buttons = RectOf(buttonsContainer)) {
        // Puts the left edge on the anchor line: pivot 0.5 and width 600 give 300. At 0 or less
        // there would be no slide in from the right, hence the warning.
        const float preparedX = buttons->Pivot().x * buttons->Width();
        if (preparedX <= 0)
            engine::Log::Warning("ClosingAnimationController: the buttons container has no width right of its pivot");
        buttons->SetAnchoredPosition({preparedX, buttons->AnchoredPosition().y});
    } else {
        Missing("buttonsContainer");
    }
    if (videoHolder) videoHolder->SetActive(false);
    phase = AnimationState::PREPARING;
}

void ClosingAnimationController::BeginAnimation() {
    // These four are used without further checks when the covers part, so nothing starts unless
    // all are set. The phase then stays as it was.
    if (!parent || !upperScreenCover || !underScreenCover || !cutLine) {
        engine::Log::Warning("ClosingAnimationController: the covers, the cut line and the parent must be set");
        return;
    }
    if (background) background->gameObject()->SetActive(true);
    const float upperHeight = upperScreenCover->Height();
    upperScreenCoverDestination = UpperCoverClosedPosition(upperScreenCover->AnchoredPosition().x, upperHeight);
    // Read from the current layout, so the covers must have their final sizes by now.
    underScreenCoverDestination = UnderCoverClosedPosition(underScreenCover->AnchoredPosition().x, parent->Height(),
                                                           upperHeight, cutLine->Width());
    phase = AnimationState::COVER_SCREEN;
    MoveCover(upperScreenCover, upperScreenCoverDestination, coverScreenDuration, true);
    MoveCover(underScreenCover, underScreenCoverDestination, coverScreenDuration, true);
}

void ClosingAnimationController::Update(float) {
    switch (phase) {
        case AnimationState::COVER_SCREEN:
            if (MoveDone(upperScreenCover) && MoveDone(underScreenCover)) EnterDelayToSee();
            break;
        case AnimationState::REVEAL_IMAGE:
            if (MoveDone(upperScreenCover) && MoveDone(underScreenCover)) EnterStarFill();
            break;
        case AnimationState::STAR_FILL: {
            auto* sequence = buttonsContainer ? buttonsContainer->GetComponent<SequenceActions>() : nullptr;
            if (sequence && sequence->IsDone()) Complete();
            break;
        }
        // The other phases have nothing to poll: they wait for BeginAnimation or the delayed call,
        // or are finished.
        default:
            break;
    }
}

void ClosingAnimationController::EnterDelayToSee() {
    // Changed before the wait so that Update stops polling; otherwise it would schedule another
    // reveal every frame.
    phase = AnimationState::DELAY_TO_SEE;
    Invoke([this] { EnterRevealImage(); }, delayToSeeContent);
}

void ClosingAnimationController::EnterRevealImage() {
    // Each cover moves by half the cut's height, so the gap widens by the whole of it: a cut 200
    // high moves them 100 up and 100 down.
    const float hc = 0.5f * cutLine->Height();
    const engine::Vec2 upper = upperScreenCover->AnchoredPosition();
    const engine::Vec2 under = underScreenCover->AnchoredPosition();
    upperScreenCoverDestination = {upper.x, upper.y + hc};
    underScreenCoverDestination = {under.x, under.y - hc};
    // The closing moves are aimed again: they keep the rate they closed with.
    phase = AnimationState::REVEAL_IMAGE;
    MoveCover(upperScreenCover, upperScreenCoverDestination, coverScreenDuration, false);
    MoveCover(underScreenCover, underScreenCoverDestination, coverScreenDuration, false);
    if (videoHolder) {
        // The holder goes straight to the height where the lower cover will stop and is uncovered
        // as the covers part.
        videoHolder->SetActive(true);
        if (auto* holder = RectOf(videoHolder))
            holder->SetAnchoredPosition({holder->AnchoredPosition().x, underScreenCoverDestination.y});
    } else {
        Missing("videoHolder");
    }
    if (videoPlayer) {
        videoPlayer->Play();
    } else {
        Missing("videoPlayer");
    }
}

void ClosingAnimationController::EnterStarFill() {
    if (auto* buttons = RectOf(buttonsContainer)) {
        // Both moves keep this height, so the buttons travel only sideways: past the resting place
        // to -80, then back to 0.
        const float y = buttons->AnchoredPosition().y;
        auto* overshoot = buttonsContainer->AddComponent<MoveTo>();
        overshoot->destination = {BUTTONS_OVERSHOOT_X, y, 0};
        overshoot->duration = BUTTONS_IN_DURATION;
        auto* settle = buttonsContainer->AddComponent<MoveTo>();
        settle->destination = {0, y, 0};
        settle->duration = BUTTONS_BACK_DURATION;
        auto* sequence = buttonsContainer->AddComponent<SequenceActions>();
        // The order matters: overshoot first, then settle. Update watches the sequence, not a
        // single move, since the container now carries two.
        sequence->actions = {overshoot, settle};
        phase = AnimationState::STAR_FILL;
        sequence->FireAction();
    } else {
        // Without buttons there is nothing to wait for.
        Missing("buttonsContainer");
        phase = AnimationState::STAR_FILL;
    }
    StartCoroutine(FillStars());
    // Without a container there is no sequence for Update to poll, so completion happens at once,
    // while the stars go on filling.
    if (!buttonsContainer) Complete();
}

void ClosingAnimationController::Complete() {
    // Set before listeners are called, so they see the finished phase and Update does not complete
    // a second time.
    phase = AnimationState::COMPLETE;
    if (auto* sound = SoundManager::Instance) sound->PlaySound(sound->resultSceneBackground, true, true, 1.0f);
    if (AnimationCompleteDelegate.Count() > 0) AnimationCompleteDelegate.Raise();
}

engine::Routine ClosingAnimationController::FillStars() {
    // Counts from 1 to match the child names. With 0 stars the loop does nothing.
    for (int i = 1; i <= starsAchieved; ++i) {
        const std::string path = engine::Format("Star_{0}/Filled", i);
        engine::Transform* filled = starsContainer ? starsContainer->transform().Find(path) : nullptr;
        engine::ComponentRef<engine::Animator> animator(filled ? filled->gameObject().GetComponent<engine::Animator>()
                                                               : nullptr);
        if (!animator) engine::Log::Warning(engine::Format("ClosingAnimationController: no animator at {0}", path));
        // The wait comes before the fill, so three stars fill at about 0.4, 0.8 and 1.2 s. The
        // button moves are set to 0.7 s together, so later stars can fill after completion.
        co_await engine::WaitForSeconds(STAR_FILL_INTERVAL);
        // Checked again because the star may have gone during the wait. A star without an animator
        // still takes its turn and plays its sound.
        if (auto* fill = animator.Get()) fill->SetEnabled(true);
        if (auto* sound = SoundManager::Instance) sound->PlaySound(sound->starAchieved, false, true, 1.0f);
    }
}

}  // namespace cheesepot
