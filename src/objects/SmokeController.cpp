/*
 * Lets a sprite rise and fade, then puts it back at its starting height for another rise. Start
 * fixes the heights and the fading speed, Update moves and fades, and LateUpdate begins again on
 * arrival.
 */
#include "objects/SmokeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/ViewPoint.h"

namespace cheesepot {

void SmokeController::Start() {
    m_Sprite.Set(gameObject()->GetComponent<engine::SpriteRenderer>());
    mTimeHelper.Restart();
    originalPosition = transform().Position();
    yDestination = ViewPoint(0, 1.1f).y;
    fadeOutSpeed = FULL_ALPHA / Duration();
    StartAgain();
    mainCamera.Set(engine::Camera::Main());
}

void SmokeController::StartAgain() {
    const float x = engine::Random::Range(MIN_X, MAX_X);
    transform().SetPosition({x, originalPosition.y, originalPosition.z});
    transform().SetLocalEulerZ(engine::Random::Range(-MAX_TILT, MAX_TILT));
    if (auto* sprite = m_Sprite.Get()) sprite->color = {FULL_ALPHA, FULL_ALPHA, FULL_ALPHA, FULL_ALPHA};
    // A climb from -5 to 6 in 4 seconds gives 2.75 units per second. Fading uses the same
    // duration, so both end together.
    movingSpeed = (yDestination - transform().Position().y) / Duration();
}

void SmokeController::Update(float dt) {
    // The timer is restarted only in Start, so the delay holds back the first rise and not the
    // later ones.
    if (mTimeHelper.ElapsedMilliseconds() <= delayStart * 1000.0) return;
    const engine::Vec3 at = transform().Position();
    transform().SetPosition(engine::Vec3::MoveTowards(at, {at.x, yDestination, at.z}, movingSpeed * dt));
    if (auto* sprite = m_Sprite.Get()) sprite->color.a -= fadeOutSpeed * dt;
}

void SmokeController::LateUpdate(float) {
    if (transform().Position().y >= yDestination) StartAgain();
}

}  // namespace cheesepot
