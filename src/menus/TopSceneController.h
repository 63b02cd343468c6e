#pragma once
// The title screen's start: the start button is a sliceable object, and a swipe through its
// outline cuts it. The cut hides the real pieces and shows a ready-made upper half that rises
// RISE_HEIGHT world units in the time of the title interface's first clip while that interface
// animates away and the title video starts. Once the half has arrived, the video panel slides
// down by its own height and the hot pot follows it; when the panel has arrived, the gameplay
// scene opens at the stage after the largest cleared one.
//
// At set-up it also starts the app-services dependency check (a failure is only logged), prepares
// the video (three frames in, not playing), starts the title music and the boiling pot, and sets
// the time scale back to 1.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class VideoPlayer;
struct SliceRecord;
}  // namespace engine

namespace cheesepot {

class TopSceneUIManager;

struct TopSceneControllerSettings {
    std::weak_ptr<engine::GameObject> btnStart;  // carries the sliceable component
    std::weak_ptr<engine::GameObject> smoke;
    std::weak_ptr<engine::GameObject> hotpot;
    std::weak_ptr<engine::GameObject> topUIsContainer;  // its animator is enabled by the cut
    std::weak_ptr<engine::GameObject> moveLeftUIs;      // its animator is enabled by the cut
    std::weak_ptr<engine::GameObject> hand;
    std::weak_ptr<engine::GameObject> topHalfStartButton;  // inactive until the cut
    std::weak_ptr<engine::GameObject> videoDisplayer;      // a RawImage, disabled until the cut
    engine::ComponentRef<engine::VideoPlayer> videoPlayer;
};

class TopSceneController : public engine::BehaviourOf<TopSceneController, TopSceneControllerSettings> {
public:
    static constexpr float RISE_HEIGHT = 12;
    static constexpr float SLIDE_DOWN_DURATION = 1;
    static constexpr int PREVIEW_FRAMES = 3;
    static constexpr const char* START_LOG = "Slice to start stage: ";

    // World units per second of the rising half; 0 until the cut.
    float movingUpSpeed = 0;
    engine::Vec3 aboveCutHalfStartButtonDest{};
    bool movingDownAnimationStarted = false;

    // Opens the gameplay scene at the stage after the largest cleared one (once per visit).
    void StartTheGame();
    void EnableSmokes();
    void DisableSmokes();

    // The stage the cut starts: x = level index, y = stage number.
    static engine::Vec2 StageToStart();

    bool WasCut() const { return m_cut; }
    bool GameStarted() const { return m_gameStarted; }

    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;

private:
    bool OnStartButtonSliceBegan(engine::SliceRecord& record);
    void OnStartButtonSliced(engine::SliceRecord& record);
    void ShowVideoPreview();
    void StartSlideDown(engine::GameObject& display);

    engine::ComponentRef<TopSceneUIManager> m_TopSceneUIManager;
    bool m_cut = false;
    bool m_gameStarted = false;
};

}  // namespace cheesepot
