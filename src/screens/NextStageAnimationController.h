#pragma once
// Uncovers the screen before the next stage is loaded: the result screen's two covers slide back
// off the screen over the background, and the animation reports COMPLETE through its static
// event. The covers' first move actions are reused (attached when missing), so a cover that
// closed before leaves at the rate it closed with.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class UIImage;
}  // namespace engine

namespace cheesepot {

struct NextStageAnimationControllerSettings {
    engine::UIImage* background = nullptr;  // drawn only while uncovering
    engine::RectTransform* upperScreenCover = nullptr;
    engine::RectTransform* underScreenCover = nullptr;
};

class NextStageAnimationController
    : public engine::BehaviourOf<NextStageAnimationController, NextStageAnimationControllerSettings> {
public:
    enum class AnimationState : int32_t { PREPARING = -1, UNCOVER_SCREEN = 0, COMPLETE = 7 };

    using OnAnimationComplete = engine::Event<>::Fn;
    // Raised (when anyone listens) in the frame both covers are off the screen.
    static inline engine::Event<> AnimationCompleteDelegate;

    // Nominal time of a newly attached move.
    static constexpr float UNCOVER_DURATION = 0.5f;

    AnimationState phase = AnimationState::PREPARING;
    engine::Vec2 upperScreenCoverDestination{};
    engine::Vec2 underScreenCoverDestination{};

    void EnableNextStageAnimation();

protected:
    void Start() override;
    void Update(float dt) override;
};

}  // namespace cheesepot
