#pragma once
// The stage's opening. The stage starts hidden behind two screen covers; the stage title, the
// stage number and the intro text pop up one after the other, stay a moment and shrink away; a
// cut line slides in to the seam; then the covers and the line move off the screen and the
// controller hides its own scene object. It runs by itself from its set-up, one phase per state,
// stepped in its frame tick on game time: with the time scale at 0 it stands still. An object
// hidden before its set-up never plays.
//
// Layout the scene keeps: the cut line's anchor point lies on the seam, and it is no wider than the
// canvas (it waits one canvas width to the right); the upper cover leaves the screen by moving up
// its own height, the lower cover by moving down its own height.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Canvas;
class RectTransform;
class UIImage;
class UIText;
}  // namespace engine

namespace cheesepot {

struct OpenningAnimationControllerSettings {
    engine::Canvas* mainCanvas = nullptr;  // its width is where the cut line waits
    engine::UIImage* upperScreenCover = nullptr;
    engine::UIImage* underScreenCover = nullptr;
    engine::UIImage* cutLine = nullptr;
    engine::UIText* stageTitle = nullptr;
    engine::UIText* stageNumber = nullptr;
    engine::UIText* stageIntro = nullptr;
    float stageTitleScaleUpDuration = 0.2f;
    float stageNumberScaleUpDuration = 0.2f;
    float stageIntroScaleUpDuration = 0.2f;
    float delayToSeeInfoDuration = 1.5f;  // the texts stay at full size this long
    float introDismissDuration = 0.2f;
    float cutLineMoveInDuration = 0.2f;
    float uncoverScreenDuration = 0.3f;
};

class OpenningAnimationController
    : public engine::BehaviourOf<OpenningAnimationController, OpenningAnimationControllerSettings> {
public:
    enum class AnimationState : int32_t {
        PREPARING = -1,
        STAGE_TITLE_SCALE_UP = 0,
        STAGE_NUMBER_SCALE_UP = 1,
        STAGE_INTRO_SCALE_UP = 2,
        DELAY_TO_SEE_INTRO = 3,
        DISMISS_INTRO = 4,
        CUTLINE_MOVE_IN = 5,
        UNCOVER_SCREEN = 6,
        COMPLETE = 7,
    };

    using OnAnimationComplete = engine::Event<>::Fn;
    // Raised (when anyone listens) once, in the frame the opening becomes COMPLETE; shared by every
    // opening.
    static inline engine::Event<> AnimationCompleteDelegate;

    float speed = 0;  // step rate of the current phase, per second
    AnimationState phase = AnimationState::PREPARING;
    engine::Vec2 upperScreenCoverDestination{};
    engine::Vec2 underScreenCoverDestination{};
    engine::Vec2 cutlineMoveOutDestination{};

protected:
    void Start() override;
    void Update(float dt) override;

private:
    void BeginDelayToSeeIntro();
    void PrepareUncover();
    void Complete();

    engine::RectTransform* m_CutLineRect = nullptr;
    engine::RectTransform* m_StageTitleRect = nullptr;
    engine::RectTransform* m_StageNumberRect = nullptr;
    engine::RectTransform* m_StageIntroRect = nullptr;
    engine::RectTransform* m_UpperScreenCoverRect = nullptr;
    engine::RectTransform* m_UnderScreenCoverRect = nullptr;
};

}  // namespace cheesepot
