#pragma once
// The cut that closes the gameplay scene over a cleared stage: the two screen covers slide
// together (COVER_SCREEN), wait (DELAY_TO_SEE), part by half the cut line's height to show the
// video in the gap (REVEAL_IMAGE), then the buttons slide in from the side while the earned stars
// fill one by one (STAR_FILL), and the animation is COMPLETE once the buttons have settled. The
// covers are moved by MoveTo actions attached to them; later animations (the uncover) reuse them.
//
// Layout rules the scene keeps: the upper cover's lower edge and the lower cover's upper edge sit
// on their anchor lines when prepared (off the screen); the buttons container is prepared with its
// left edge on its anchor line and must have pivot.x × width > 0; starsContainer holds "Star_1"
// … "Star_3", each with a child "Filled" whose animator is disabled until its star fills.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class UIImage;
class VideoPlayer;
}  // namespace engine

namespace cheesepot {

struct ClosingAnimationControllerSettings {
    engine::RectTransform* parent = nullptr;  // the area covered: width Wp, height Hp
    engine::UIImage* background = nullptr;    // backdrop shown while the result is on screen
    engine::RectTransform* upperScreenCover = nullptr;
    engine::RectTransform* underScreenCover = nullptr;
    engine::RectTransform* cutLine = nullptr;  // the slanted cut: width Wc, height Hc
    engine::GameObject* starsContainer = nullptr;
    engine::GameObject* buttonsContainer = nullptr;  // a UI element
    engine::GameObject* videoHolder = nullptr;       // a UI element
    engine::VideoPlayer* videoPlayer = nullptr;
    float coverScreenDuration = 0.7f;
    float delayToSeeContent = 0.5f;
    int starsAchieved = 3;
};

class ClosingAnimationController
    : public engine::BehaviourOf<ClosingAnimationController, ClosingAnimationControllerSettings> {
public:
    enum class AnimationState : int32_t {
        PREPARING = -1,
        COVER_SCREEN = 0,
        DELAY_TO_SEE = 1,
        REVEAL_IMAGE = 2,
        STAR_FILL = 3,
        COMPLETE = 7,
    };

    using OnAnimationComplete = engine::Event<>::Fn;
    // Raised (when anyone listens) in the frame the animation becomes COMPLETE; shared by every
    // closing animation.
    static inline engine::Event<> AnimationCompleteDelegate;

    // tan 15°: the slope of the cut.
    static constexpr float CUT_SLOPE = 0.2679492f;
    // How far the closed covers overlap along the cut, canvas units.
    static constexpr float COVER_OVERLAP = 17;
    static constexpr float BUTTONS_OVERSHOOT_X = -80;
    static constexpr float BUTTONS_IN_DURATION = 0.4f;
    static constexpr float BUTTONS_BACK_DURATION = 0.3f;
    static constexpr float STAR_FILL_INTERVAL = 0.4f;

    AnimationState phase = AnimationState::PREPARING;
    engine::Vec2 upperScreenCoverDestination{};
    engine::Vec2 underScreenCoverDestination{};

    // Starts the closing: COVER_SCREEN.
    void BeginAnimation();

    // Where the closed covers stop (anchored positions), from the layout.
    static engine::Vec2 UpperCoverClosedPosition(float upperX, float upperHeight);
    static engine::Vec2 UnderCoverClosedPosition(float underX, float parentHeight, float upperHeight,
                                                 float cutLineWidth);

protected:
    void Start() override;
    void Update(float dt) override;

private:
    void EnterDelayToSee();
    void EnterRevealImage();
    void EnterStarFill();
    void Complete();
    engine::Routine FillStars();
};

}  // namespace cheesepot
