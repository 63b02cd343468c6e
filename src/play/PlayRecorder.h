#pragma once
// Records the player's play of a stage, frame by frame from the stage's first frame: every cut
// the swipe controller makes, the time scale each frame ran with (pauses, the tutorial's wait)
// and whether a finger was down (which holds off the idle countdown). A clear keeps it as the
// stage's last replay (StageReplay, in the data folder).
//
// With the scene parameter Consts::KEY_PLAY_MODE = "replay" it plays the stage's last replay
// instead: the player's own input is ignored, the recorded cuts are made on their frames (right
// after the swipe controller's own turn, where a player's cut is made), the recorded time scales
// and finger state are applied, so the stage runs through the same frames to the same result.
// The random stream starts from the same seed in both.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Event.h"
#include "stagedata/StageReplay.h"

namespace engine {
class SwipeController;
}

namespace cheesepot {

class GamePlayUIManager;

struct PlayRecorderSettings {};

class PlayRecorder : public engine::BehaviourOf<PlayRecorder, PlayRecorderSettings> {
public:
    engine::ComponentRef<engine::SwipeController> swipe;
    engine::ComponentRef<GamePlayUIManager> hud;

    // The seed of the random stream of a stage's plays.
    static uint64_t StageSeed(int globalStage) { return 1000003ull * static_cast<uint64_t>(globalStage) + 17; }

    bool Replaying() const { return m_replaying; }
    // The play so far (or the replay being played).
    const StageReplay& Play() const { return m_play; }
    long long StageFrame() const;
    // While replaying: whether the recorded play had a finger down on this frame.
    bool RecordedTouch() const { return m_touch; }

    // The stage reached its result: a replay compares it with the recorded one (a log line), a
    // clear of the player's own play is kept as the stage's last replay.
    void Finish(const std::string& result, int score, int stars, const std::string& hash);
    // What a replay reached (result, score, stars, frame, hash), once it has.
    const std::optional<StageReplay>& Replayed() const { return m_replayed; }

protected:
    void Start() override;
    void Update(float dt) override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    StageReplay m_play;
    std::optional<StageReplay> m_replayed;
    bool m_replaying = false;
    bool m_finished = false;
    bool m_touch = false;
    long long m_startFrame = 0;
    size_t m_nextSwipe = 0, m_nextScale = 0, m_nextTouch = 0;
    std::optional<engine::ListenerId> m_swiped;
};

}  // namespace cheesepot
