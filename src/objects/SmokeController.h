#pragma once
// A smoke sprite that rises, tilted at random, from its start height to just above the top of
// the view (y of the view point (0, 1.1)) in `duration` seconds, then starts again at a new
// random x and tilt. It waits delayStart real seconds after its set-up before it first rises.
//
// The sprite's colour is set to (255, 255, 255, 255) on the 0-to-1 scale at every start and its
// alpha falls by 255 / duration per second, so the smoke stays fully opaque until the last
// 1/255 of its rise, which ends beyond the top of the view.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"
#include "objects/Stopwatch.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace cheesepot {

struct SmokeControllerSettings {
    float duration = 5;    // seconds to rise from the start height to yDestination
    float delayStart = 1;  // real seconds after set-up before the smoke starts to rise
};

class SmokeController : public engine::BehaviourOf<SmokeController, SmokeControllerSettings> {
public:
    // World x of a start, both ends included.
    static constexpr float MIN_X = -1.83f;
    static constexpr float MAX_X = 2.84f;
    // Tilt of a start about z, degrees, both ends included.
    static constexpr float MAX_TILT = 30;
    static constexpr float FULL_ALPHA = 255;
    // A duration at or below 0 is read as this, so speeds stay finite.
    static constexpr float MIN_DURATION = 0.001f;

    // Back to the start height at a new random x and tilt, fully opaque.
    void StartAgain();

    float YDestination() const { return yDestination; }
    float MovingSpeed() const { return movingSpeed; }
    float FadeOutSpeed() const { return fadeOutSpeed; }
    engine::Vec3 OriginalPosition() const { return originalPosition; }
    engine::Camera* MainCamera() const { return mainCamera.Get(); }

protected:
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    float Duration() const { return duration > 0 ? duration : MIN_DURATION; }

    engine::ComponentRef<engine::Camera> mainCamera;
    engine::ComponentRef<engine::SpriteRenderer> m_Sprite;
    float yDestination = 0;
    float movingSpeed = 0;
    float fadeOutSpeed = 0;
    engine::Vec3 originalPosition;
    Stopwatch mTimeHelper;
};

}  // namespace cheesepot
