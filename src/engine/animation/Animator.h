#pragma once
// A small animator: clips of timed property changes (keyframes of position, anchored position,
// scale, rotation, colour or active flag on the object or a child by path), played by name or
// by a named trigger. When enabled it plays its default clip (the first one unless named) from
// the start. Colours go to the UI graphic or the sprite renderer of the target. Time is game time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, AnchoredPosition, LocalScale, EulerZ, Color, Active };

struct AnimationKey {
    float time = 0;
    float x = 0, y = 0, z = 0, w = 0;  // a colour is (r, g, b, a); an active flag is x > 0.5
};

struct AnimationTrack {
    std::string path;  // "" for the animator's own object, else a child path ("a/b")
    AnimatedProperty property = AnimatedProperty::LocalScale;
    std::vector<AnimationKey> keys;  // by time
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorSettings {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    // Trigger name -> clip name.
    std::map<std::string, std::string> triggers;
    std::string defaultClip;  // empty: the first clip
    bool playOnEnable = true;
    float speed = 1;
};

class Animator : public BehaviourOf<Animator, AnimatorSettings> {
public:
    // Raised with the clip's name when a clip that does not loop reaches its end.
    Event<const std::string&> onClipFinished;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Plays a clip by name from the start; false when there is none.
    bool Play(const std::string& clipName);
    void Stop() { m_current.reset(); }

    bool IsPlaying() const { return m_current != nullptr && !m_finished; }
    const AnimationClip* CurrentClip() const { return m_current.get(); }
    float CurrentTime() const { return m_time; }
    // The length of the first clip (0 without clips).
    float FirstClipLength() const;
    // How many times a trigger was set (kept for those who watch the animator).
    int TriggerCount(const std::string& name) const;

    void Update(float dt) override;
    // Applies the current clip at its current time.
    void Sample();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<const AnimationClip> Find(const std::string& name) const;
    std::shared_ptr<const AnimationClip> m_current;
    float m_time = 0;
    bool m_finished = false;
    std::map<std::string, int> m_triggerCounts;
};

}  // namespace engine
