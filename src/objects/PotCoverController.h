#pragma once
// A pot cover: a lid that sits on its pot for coverTime, is fetched by a hand and carried off to
// the right of the view and one unit up, stays away for notCoverTime, and is carried back, over
// and over:
//   COVERING -> hand to lid -> lid away -> NOT_COVER -> lid back -> hand back -> COVERING
// Time is counted only in the two resting states.
//
// The lid is the behaviour's own object. Its picture and the hand are objects of the same
// template, named by their paths below the lid's object ("a/b"), so every copy of the template
// finds its own; a scene may also hand the objects over directly before set-up.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class Animator;
}

namespace cheesepot {

enum class PotState { COVERING = 0, NOT_COVER = 1, MOVING = 2 };
enum class MovingState { IDLE = 0, MOVING_HAND = 1, MOVING_POT = 2 };

struct PotCoverControllerSettings {
    float coverTime = 2;
    float notCoverTime = 2;
    float handMovingDuration = 0.5f;
    float potMovingDuration = 1;
    std::string potCoverSpritePath;  // the lid's picture, with its own animator
    std::string handSpritePath;      // the hand that carries the lid
};

class PotCoverController : public engine::BehaviourOf<PotCoverController, PotCoverControllerSettings> {
public:
    // View fractions of the hand's resting place and of the lid's place while away.
    static constexpr float HAND_REST_VIEW_X = 1.1f;
    static constexpr float LID_AWAY_VIEW_X = 1.2f;
    static constexpr float LID_AWAY_RISE = 1.0f;

    // Resolved from the paths at set-up when not handed over.
    engine::GameObject* potCoverSprite = nullptr;
    engine::GameObject* handSprite = nullptr;

    engine::Vec3 potOriginalPosition;
    engine::Vec3 handOriginalPosition;
    float timeCounter = 0;
    PotState curState = PotState::COVERING;
    PotState nextState = PotState::COVERING;
    MovingState movingState = MovingState::IDLE;
    float speed = 0;
    engine::Vec3 endPotPosition;
    engine::Vec3 endHandPosition;
    engine::ComponentRef<engine::Animator> potCoverAnimator;

    // Whether set-up found everything the cycle needs; without it the cover stays put.
    bool IsReady() const { return m_Ready; }

protected:
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    engine::GameObject* Resolve(engine::GameObject* given, const std::string& path) const;
    engine::GameObject* Hand() const;
    engine::GameObject* Lid() const;
    static float ViewX(float u);
    static float SpeedFor(engine::Vec3 from, engine::Vec3 to, float duration);
    float StepLength(float dt) const;

    void PrepareHandToHoldLid();
    void PrepareLiftLidAway();
    void PreparePutLidBack();
    void PrepareHandLetGo();
    void ChangeState();

    bool m_Ready = false;
    std::weak_ptr<engine::GameObject> m_Hand;
    std::weak_ptr<engine::GameObject> m_Lid;
};

}  // namespace cheesepot
