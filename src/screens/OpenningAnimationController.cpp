/*
 * Plays a fixed sequence: three texts grow one after another, hold, and shrink together; then a
 * cut line slides in and the two covers part. Start caches the rectangles, sets the starting
 * positions and begins the first phase. Update advances the current phase and, once its target is
 * reached, sets the next phase together with its speed. That one speed field serves both scaling
 * and moving, so each transition has to set it anew. The hold is ended by a delayed call instead
 * of by Update.
 */
#include "screens/OpenningAnimationController.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace cheesepot {
namespace {

using AnimationState = OpenningAnimationController::AnimationState;

constexpr engine::Vec3 FULL_SIZE{1, 1, 1};
constexpr engine::Vec3 NO_SIZE{0, 0, 0};

// Gives null, with a warning, for an unset element. The stepping helpers below take null as
// already arrived, so a missing element lets its phase pass instead of stalling the sequence.
engine::RectTransform* RectOf(const engine::UIGraphic* element, const char* name) {
    engine::RectTransform* rect = element ? element->GetRectTransform() : nullptr;
    if (!rect) engine::Log::Warning(engine::Format("OpenningAnimationController: {0} is not set", name));
    return rect;
}

// Per second, to cover distance in duration; a duration of 0 or less is over in one frame.
float SpeedOver(float distance, float duration) {
    // The largest finite float keeps speed * dt a number: with infinity, a tick of dt 0 would give
    // NaN.
    return duration > 0 ? distance / duration : std::numeric_limits<float>::max();
}

// Steps the element's scale toward target; true once it is there. An element not set is there.
bool ScaleToward(engine::RectTransform* element, engine::Vec3 target, float step) {
    if (!element) return true;
    engine::Transform& t = element->transform();
    t.SetLocalScale(engine::Vec3::MoveTowards(t.LocalScale(), target, step));
    return engine::ApproximatelyEqual(t.LocalScale(), target);
}

// Steps the element's anchored position toward target; true once it is there.
bool MoveToward(engine::RectTransform* element, engine::Vec2 target, float step) {
    if (!element) return true;
    element->SetAnchoredPosition(engine::Vec2::MoveTowards(element->AnchoredPosition(), target, step));
    return engine::ApproximatelyEqual(element->AnchoredPosition(), target);
}

}  // namespace

void OpenningAnimationController::Start() {
    m_CutLineRect = RectOf(cutLine, "cutLine");
    m_StageTitleRect = RectOf(stageTitle, "stageTitle");
    m_StageNumberRect = RectOf(stageNumber, "stageNumber");
    m_StageIntroRect = RectOf(stageIntro, "stageIntro");
    m_UpperScreenCoverRect = RectOf(upperScreenCover, "upperScreenCover");
    m_UnderScreenCoverRect = RectOf(underScreenCover, "underScreenCover");

    // The cut line waits one canvas width to the right and one own height up.
    float canvasWidth = 0;
    if (mainCanvas) {
        canvasWidth = mainCanvas->Rect().Width();
    } else {
        engine::Log::Warning("OpenningAnimationController: mainCanvas is not set");
    }
    if (m_CutLineRect) m_CutLineRect->SetAnchoredPosition({canvasWidth, m_CutLineRect->Height()});
    // Zero scale keeps each text out of sight until its own phase grows it.
    for (engine::RectTransform* text : {m_StageTitleRect, m_StageNumberRect, m_StageIntroRect})
        if (text) text->transform().SetLocalScale(NO_SIZE);

    phase = AnimationState::STAGE_TITLE_SCALE_UP;
    // The distance is the scale change from 0 to 1, so a duration of 0.5 gives a speed of 2 per
    // second.
    speed = SpeedOver(1, stageTitleScaleUpDuration);
}

void OpenningAnimationController::Update(float dt) {
    // Taken before the switch, so a speed set at a transition first counts in the next tick.
    const float step = speed * dt;
    switch (phase) {
        case AnimationState::STAGE_TITLE_SCALE_UP:
            if (ScaleToward(m_StageTitleRect, FULL_SIZE, step)) {
                speed = SpeedOver(1, stageNumberScaleUpDuration);
                phase = AnimationState::STAGE_NUMBER_SCALE_UP;
            }
            break;
        case AnimationState::STAGE_NUMBER_SCALE_UP:
            if (ScaleToward(m_StageNumberRect, FULL_SIZE, step)) {
                speed = SpeedOver(1, stageIntroScaleUpDuration);
                phase = AnimationState::STAGE_INTRO_SCALE_UP;
            }
            break;
        case AnimationState::STAGE_INTRO_SCALE_UP:
            if (ScaleToward(m_StageIntroRect, FULL_SIZE, step)) BeginDelayToSeeIntro();
            break;
        case AnimationState::DISMISS_INTRO: {
            // All three shrink in every frame.
            const bool title = ScaleToward(m_StageTitleRect, NO_SIZE, step);
            // Each result is stored first because joining the calls with && would stop at the
            // first unfinished text and leave the ones after it unshrunk in that frame.
            const bool number = ScaleToward(m_StageNumberRect, NO_SIZE, step);
            const bool intro = ScaleToward(m_StageIntroRect, NO_SIZE, step);
            if (title && number && intro) {
                phase = AnimationState::CUTLINE_MOVE_IN;
                // The line is headed for (0, 0), so the length of its present position is the
                // distance left. From (300, 400) that is 500, and a duration of 0.5 gives a speed
                // of 1000.
                const float distance = m_CutLineRect ? m_CutLineRect->AnchoredPosition().Length() : 0;
                speed = SpeedOver(distance, cutLineMoveInDuration);
            }
            break;
        }
        case AnimationState::CUTLINE_MOVE_IN:
            if (MoveToward(m_CutLineRect, {0, 0}, step)) {
                // Has to run at this transition: it sets the destinations and the speed that
                // UNCOVER_SCREEN uses, and it reads the x of each cover before the covers start to
                // move.
                PrepareUncover();
                phase = AnimationState::UNCOVER_SCREEN;
            }
            break;
        case AnimationState::UNCOVER_SCREEN: {
            // The upper cover decides the end; the others stop wherever they are then.
            const bool uncovered = MoveToward(m_UpperScreenCoverRect, upperScreenCoverDestination, step);
            MoveToward(m_UnderScreenCoverRect, underScreenCoverDestination, step);
            MoveToward(m_CutLineRect, cutlineMoveOutDestination, step);
            if (uncovered) Complete();
            break;
        }
        // DELAY_TO_SEE_INTRO and COMPLETE land here, so ticks change nothing during the hold or
        // after the end.
        default:
            break;
    }
}

// Update has no case for this phase, so only the delayed call below leads out of it.
void OpenningAnimationController::BeginDelayToSeeIntro() {
    speed = 0;
    phase = AnimationState::DELAY_TO_SEE_INTRO;
    Invoke(
        [this] {
            // Phase and speed change together, as at the transitions in Update; the speed of 0
            // from the hold would otherwise keep the texts from shrinking.
            phase = AnimationState::DISMISS_INTRO;
            speed = SpeedOver(1, introDismissDuration);
        },
        delayToSeeInfoDuration);
}

void OpenningAnimationController::PrepareUncover() {
    const float upperHeight = m_UpperScreenCoverRect ? m_UpperScreenCoverRect->Height() : 0;
    const float underHeight = m_UnderScreenCoverRect ? m_UnderScreenCoverRect->Height() : 0;
    // Each cover keeps its x and is sent to a y of its own height, up for the upper one and down
    // for the lower. Heights of 960 give y 960 and -960; an unset cover counts as height 0.
    upperScreenCoverDestination = {m_UpperScreenCoverRect ? m_UpperScreenCoverRect->AnchoredPosition().x : 0,
                                   upperHeight};
    underScreenCoverDestination = {m_UnderScreenCoverRect ? m_UnderScreenCoverRect->AnchoredPosition().x : 0,
                                   -underHeight};
    // The cut line heads for the same point as the upper cover.
    cutlineMoveOutDestination = upperScreenCoverDestination;
    // The taller cover sets the speed shared by all three moves: heights 800 and 960 over 0.5
    // seconds give 1920 per second. The 0.0f keeps the distance from going negative.
    const float distance = std::max({0.0f, upperHeight, underHeight});
    engine::Log::Info(engine::Format("Uncover screen distance: {0}", distance));
    speed = SpeedOver(distance, uncoverScreenDuration);
}

// The phase is set first, so listeners read COMPLETE, and the object is deactivated last, so they
// run while it has not yet been switched off by this method.
void OpenningAnimationController::Complete() {
    phase = AnimationState::COMPLETE;
    if (AnimationCompleteDelegate.Count() > 0) AnimationCompleteDelegate.Raise();
    gameObject()->SetActive(false);
}

}  // namespace cheesepot
