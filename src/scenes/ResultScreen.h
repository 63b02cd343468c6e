#pragma once
// The result screen as the gameplay scene holds it: a canvas over the HUD with the backdrop, the
// video in the gap of the cut, the two screen covers (stage title and stars on the upper one, the
// buttons riding on the lower one), the cut line, the next-stage background, and the three
// behaviours that run it. Before the closing animation starts nothing of it is on the screen or
// takes a touch.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RawImage;
class Scene;
class UIImage;
class VideoPlayer;
struct VideoClip;
}  // namespace engine

namespace cheesepot {

class ClosingAnimationController;
class NextStageAnimationController;
class ResultUIManager;

struct ResultScreenNames {
    static constexpr const char* CANVAS = "ResultCanvas";
    static constexpr const char* MANAGER = "ResultUIManager";
    static constexpr int CANVAS_ORDER = 10;  // over the HUD
    // The result video clips (resources).
    static constexpr const char* VIDEO_POT = "Videos/result_pot";
    static constexpr const char* VIDEO_CHEESE = "Videos/result_cheese";
};

struct ResultScreen {
    ResultUIManager* manager = nullptr;
    ClosingAnimationController* closing = nullptr;
    NextStageAnimationController* nextStage = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* shareButton = nullptr;
    engine::Button* replayButton = nullptr;  // shown when the stage has a replay
    // Their actions belong to the stage controller and the HUD: bound by the scene.
    engine::Button* retryButton = nullptr;
    engine::Button* homeButton = nullptr;
};

// The clip of a result video resource.
std::shared_ptr<const engine::VideoClip> ResultVideoClip(const char* resourcePath);

// Builds the result screen and wires the next-stage and share buttons.
ResultScreen BuildResultScreen(engine::Scene& scene);

// Shows the video player's picture over the still below it: the still while the player has no
// picture, else the picture, cropped to fill the element without stretching.
struct VideoSurfaceSettings {
    engine::ComponentRef<engine::VideoPlayer> player;
    engine::ComponentRef<engine::RawImage> image;
    std::weak_ptr<engine::GameObject> still;
};
class VideoSurface : public engine::BehaviourOf<VideoSurface, VideoSurfaceSettings> {
public:
    void LateUpdate(float dt) override;
};

// What the closing animation's phases look like beyond the moves: the backdrop dims the stage
// while the covers close (once closed they hide it, so it is no longer drawn, though it still
// takes every touch), and a bright slash sweeps along the cut once they have met and fades as
// they part.
struct ResultScreenEffectsSettings {
    engine::ComponentRef<ClosingAnimationController> closing;
    engine::ComponentRef<engine::UIImage> backdrop;
    engine::ComponentRef<engine::UIImage> slash;
    float backdropAlpha = 0.45f;
    float sweepSeconds = 0.16f;
    float fadeSeconds = 0.2f;
};
class ResultScreenEffects : public engine::BehaviourOf<ResultScreenEffects, ResultScreenEffectsSettings> {
public:
    void LateUpdate(float dt) override;

private:
    int m_lastPhase = -2;
    float m_phaseTime = 0;
};

}  // namespace cheesepot
