/*
 * Plays keyframed clips by moving a clock and writing the values for that moment to the target
 * objects. Play selects a clip, resets the clock and applies the first pose at once; Update then
 * advances the clock and calls Sample, which evaluates each track and hands the value to a
 * transform, a colour or anchor target, or the active flag. Triggers and OnEnable both lead to
 * Play. The current clip, its time and the finished flag are the shared state, and a finished clip
 * stays current but is no longer advanced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/animation/AnimationTargets.h"

namespace engine {
namespace {
// Expects keys sorted by time and holds the end values outside their range. For keys x = 0 at time
// 1 and x = 10 at time 3, t = 1.5 gives f = 0.25 and x = 2.5.
AnimationKey Evaluate(const std::vector<AnimationKey>& keys, float t, bool step) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The two checks above leave t strictly between the first and last key, so both `it` and `it -
    // 1` point at real keys.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    // An active flag must not be blended, or it would flip at the 0.5 threshold halfway between
    // keys instead of at the key itself.
    if (step) return a;
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1;
    return {t, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
}
}  // namespace

std::shared_ptr<const AnimationClip> Animator::Find(const std::string& name) const {
    for (auto& c : clips)
        if (c && c->name == name) return c;
    return nullptr;
}

float Animator::FirstClipLength() const { return clips.empty() || !clips.front() ? 0 : clips.front()->length; }

void Animator::OnEnable() {
    if (!playOnEnable) return;
    if (!defaultClip.empty()) Play(defaultClip);
    else if (!clips.empty() && clips.front()) Play(clips.front()->name);
}

bool Animator::Play(const std::string& clipName) {
    // An unknown name returns before anything changes, so the clip already playing goes on.
    auto clip = Find(clipName);
    if (!clip) return false;
    m_current = clip;
    m_time = 0;
    m_finished = false;
    Sample();
    return true;
}

void Animator::SetTrigger(const std::string& name) {
    // Counted even when the animator is inactive or no clip belongs to the trigger.
    ++m_triggerCounts[name];
    if (!IsActiveAndEnabled()) return;
    auto it = triggers.find(name);
    if (it != triggers.end()) Play(it->second);
}

void Animator::ResetTrigger(const std::string& name) { m_triggerCounts.erase(name); }

int Animator::TriggerCount(const std::string& name) const {
    auto it = m_triggerCounts.find(name);
    return it == m_triggerCounts.end() ? 0 : it->second;
}

void Animator::Update(float dt) {
    if (!m_current || m_finished) return;
    m_time += dt * speed;
    float length = std::max(m_current->length, 0.0f);
    if (m_time >= length) {
        // Wrapping keeps the overshoot: at length 1, a time of 2.3 becomes 0.3. The length test
        // prevents an endless loop on an empty clip.
        if (m_current->loop && length > 0) {
            while (m_time >= length) m_time -= length;
        } else {
            m_time = length;
            Sample();
            // Set before the event is raised, so a handler that calls Play is not overwritten by
            // this flag.
            m_finished = true;
            onClipFinished.Raise(m_current->name);
            return;
        }
    }
    Sample();
}

void Animator::Sample() {
    if (!m_current || !gameObject()) return;
    auto clip = m_current;  // a track may switch the animator's object off
    for (const AnimationTrack& track : clip->tracks) {
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        // A path that finds no child skips its track; the others still play.
        if (!target || track.keys.empty()) continue;
        AnimationKey k = Evaluate(track.keys, m_time, track.property == AnimatedProperty::Active);
        GameObject& o = target->gameObject();
        switch (track.property) {
            case AnimatedProperty::LocalPosition: target->SetLocalPosition({k.x, k.y, k.z}); break;
            case AnimatedProperty::AnchoredPosition:
                if (auto* anchor = o.GetComponent<AnimatedAnchorTarget>()) anchor->SetAnimatedAnchoredPosition({k.x, k.y});
                break;
            case AnimatedProperty::LocalScale: target->SetLocalScale({k.x, k.y, k.z}); break;
            case AnimatedProperty::EulerZ: target->SetLocalEulerZ(k.x); break;
            case AnimatedProperty::Color:
                if (auto* tinted = o.GetComponent<AnimatedColorTarget>()) tinted->SetAnimatedColor(Color{k.x, k.y, k.z, k.w});
                break;
            case AnimatedProperty::Active:
                // SetActive is called only on a real change, not on every frame.
                if (o.ActiveSelf() != (k.x > 0.5f)) o.SetActive(k.x > 0.5f);
                break;
        }
        // Once a track has switched this animator off, the remaining tracks are not applied.
        if (!gameObject() || !IsActiveAndEnabled()) return;
    }
}

}  // namespace engine
