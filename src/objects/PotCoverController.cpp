/*
 * Runs the lid's cycle as a small state machine. Update counts time in the resting states and
 * moves the lid or the hand while MOVING; LateUpdate then checks whether the target is reached and
 * starts the next leg. The Prepare methods set a leg's target, speed and movingState, and
 * ChangeState ends the journey. During a journey nextState holds the resting state it leads to,
 * which tells opening from closing.
 */
#include "objects/PotCoverController.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/animation/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "objects/ViewPoint.h"

namespace cheesepot {

namespace {
void SetPosition(engine::GameObject& object, engine::Vec3 position) { object.transform().SetPosition(position); }
engine::Vec3 PositionOf(const engine::GameObject& object) { return object.transform().Position(); }
}  // namespace

// An object handed over directly wins over the path. The path is searched from this object's
// transform, and an empty or unknown one gives null.
engine::GameObject* PotCoverController::Resolve(engine::GameObject* given, const std::string& path) const {
    if (given) return given;
    if (path.empty()) return nullptr;
    engine::Transform* found = transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

// The weak handle yields null once the hand is freed or destroyed, which the raw handSprite
// pointer cannot show. Use the result at once, as it does not keep the object alive.
engine::GameObject* PotCoverController::Hand() const {
    auto hand = m_Hand.lock();
    return hand && !hand->IsDestroyed() ? hand.get() : nullptr;
}

engine::GameObject* PotCoverController::Lid() const {
    auto lid = m_Lid.lock();
    return lid && !lid->IsDestroyed() ? lid.get() : nullptr;
}

float PotCoverController::ViewX(float u) { return ViewPoint(u, 0).x; }

// Covering 3 units in 0.5 seconds gives 6 units per second. A duration of zero or less gives
// infinite speed, or 0 when there is no distance to cover.
float PotCoverController::SpeedFor(engine::Vec3 from, engine::Vec3 to, float duration) {
    const float distance = (to - from).Length();
    if (duration <= 0) return distance > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return distance / duration;
}

float PotCoverController::StepLength(float dt) const {
    const float step = speed * dt;
    return std::isnan(step) ? 0.0f : step;  // an instant move while time stands still
}

void PotCoverController::Start() {
    handSprite = Resolve(handSprite, handSpritePath);
    potCoverSprite = Resolve(potCoverSprite, potCoverSpritePath);
    if (!handSprite) engine::Log::Error("Hand sprite must be set");
    if (!potCoverSprite) engine::Log::Error("Pot cover sprite must be set");

    curState = PotState::COVERING;
    movingState = MovingState::IDLE;
    // Taken once at set-up, so each return aims at the same spot and the rise of one lift is not
    // added to the next.
    potOriginalPosition = transform().Position();
    m_Ready = handSprite && potCoverSprite;
    if (!m_Ready) return;

    m_Hand = handSprite->Handle();
    m_Lid = potCoverSprite->Handle();
    const engine::Vec3 hand = PositionOf(*handSprite);
    handOriginalPosition = {ViewX(HAND_REST_VIEW_X), hand.y, hand.z};
    SetPosition(*handSprite, handOriginalPosition);
    potCoverAnimator.Set(potCoverSprite->GetComponent<engine::Animator>());
    handSprite->SetActive(true);
}

void PotCoverController::Update(float dt) {
    // The cycle waits while the stage is held, so the player meets the lid where a retry shows it.
    if (!m_Ready || engine::PhysicsWorld::StandsStill(*this)) return;
    switch (curState) {
        case PotState::MOVING:
            if (movingState == MovingState::MOVING_POT) {
                // Moving this transform carries its children along, so a hand found by path below
                // it travels with the lid.
                transform().SetPosition(engine::Vec3::MoveTowards(transform().Position(), endPotPosition, StepLength(dt)));
            } else if (movingState == MovingState::MOVING_HAND) {
                if (auto* hand = Hand())
                    SetPosition(*hand, engine::Vec3::MoveTowards(PositionOf(*hand), endHandPosition, StepLength(dt)));
            }
            return;
        case PotState::COVERING:
            // Tested before dt is added: from 0, with coverTime 2 and steps of 0.5, the fifth
            // update makes the switch. The dt added after the switch does not shorten the next
            // rest, since ChangeState zeroes the counter.
            if (timeCounter >= coverTime) {
                engine::Log::Info("Switch from COVERING to NOT_COVER state");
                curState = PotState::MOVING;
                nextState = PotState::NOT_COVER;
                PrepareHandToHoldLid();
            }
            timeCounter += dt;
            return;
        case PotState::NOT_COVER:
            if (timeCounter >= notCoverTime) {
                engine::Log::Info("Switch from NOT_COVER to COVER state");
                curState = PotState::MOVING;
                nextState = PotState::COVERING;
                PreparePutLidBack();
            }
            timeCounter += dt;
            return;
    }
}

void PotCoverController::LateUpdate(float) {
    if (!m_Ready || curState != PotState::MOVING) return;
    if (movingState == MovingState::MOVING_HAND) {
        auto* hand = Hand();
        if (!hand || !engine::ApproximatelyEqual(PositionOf(*hand), endHandPosition)) return;
        // Opening moves the hand first and then the lid, closing the other way round. The hand's
        // arrival therefore ends a closing journey but only begins the lid's leg of an opening
        // one.
        if (nextState == PotState::NOT_COVER) {
            PrepareLiftLidAway();
        } else {
            ChangeState();
        }
    } else if (movingState == MovingState::MOVING_POT) {
        if (!engine::ApproximatelyEqual(transform().Position(), endPotPosition)) return;
        if (nextState == PotState::NOT_COVER) {
            ChangeState();
        } else {
            PrepareHandLetGo();
        }
    }
}

void PotCoverController::PrepareHandToHoldLid() {
    auto* hand = Hand();
    auto* lid = Lid();
    // With the hand or the lid gone, movingState stays IDLE while curState is already MOVING, so
    // the cycle halts with the lid on its pot.
    if (!hand || !lid) return;
    const engine::Vec3 from = PositionOf(*hand);
    const engine::Vec3 lidAt = PositionOf(*lid);
    movingState = MovingState::MOVING_HAND;
    endHandPosition = {lidAt.x, lidAt.y, from.z};
    speed = SpeedFor(from, endHandPosition, handMovingDuration);
}

void PotCoverController::PrepareLiftLidAway() {
    const engine::Vec3 from = transform().Position();
    movingState = MovingState::MOVING_POT;
    endPotPosition = {ViewX(LID_AWAY_VIEW_X), from.y + LID_AWAY_RISE, from.z};
    speed = SpeedFor(from, endPotPosition, potMovingDuration);
    if (auto* a = potCoverAnimator.Get()) a->SetEnabled(false);
}

void PotCoverController::PreparePutLidBack() {
    const engine::Vec3 from = transform().Position();
    movingState = MovingState::MOVING_POT;
    endPotPosition = potOriginalPosition;
    speed = SpeedFor(from, endPotPosition, potMovingDuration);
    if (auto* a = potCoverAnimator.Get()) a->SetEnabled(true);
}

void PotCoverController::PrepareHandLetGo() {
    auto* hand = Hand();
    if (!hand) return;
    movingState = MovingState::MOVING_HAND;
    endHandPosition = handOriginalPosition;
    speed = SpeedFor(PositionOf(*hand), endHandPosition, handMovingDuration);
}

void PotCoverController::ChangeState() {
    timeCounter = 0;
    movingState = MovingState::IDLE;
    // nextState must be read before it is overwritten. MOVING is only a filler there until Update
    // picks the next resting state.
    curState = nextState;
    nextState = PotState::MOVING;
}

}  // namespace cheesepot
