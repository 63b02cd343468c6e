#pragma once
// The hint's ghost: a semi-transparent hand that draws each swipe of a recorded solution over the
// stage at its time, leaving a trail, so that the player can make the same cuts. It only draws:
// the cuts are the player's. Times count from Play() (the moment the player can act); each swipe
// is drawn over drawSeconds ending on its time, then the hand fades until the next one.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRef.h"
#include "engine/core/Math.h"
#include "stagedata/StageSolutions.h"

namespace engine {
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace cheesepot {

struct HintGhostSettings {
    float drawSeconds = 0.6f;   // the hand's way along a swipe
    float leadSeconds = 0.5f;   // it shows at the swipe's start this long before it moves
    float fadeSeconds = 0.4f;
    float alpha = 0.6f;
};

class HintGhost : public engine::BehaviourOf<HintGhost, HintGhostSettings> {
public:
    // The hand (its fingertip at the object's position) and the trail it leaves, both children.
    engine::GameObject* hand = nullptr;
    std::vector<engine::SpriteRenderer*> handShapes;
    engine::TrailRenderer* trail = nullptr;

    void Play(std::vector<ScriptedSwipe> swipes);
    bool Playing() const { return m_playing; }
    // Where the fingertip is t seconds after Play, and whether it shows (alpha above 0).
    struct Pose {
        engine::Vec2 at;
        float alpha = 0;
        bool drawing = false;
    };
    Pose PoseAt(double t) const;

protected:
    void Update(float dt) override;

private:
    std::vector<ScriptedSwipe> m_swipes;
    bool m_playing = false;
    double m_time = 0;
};

}  // namespace cheesepot
