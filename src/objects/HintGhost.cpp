#include "objects/HintGhost.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace cheesepot {

void HintGhost::Play(std::vector<ScriptedSwipe> swipes) {
    m_swipes = TimedSwipes(std::move(swipes));
    m_playing = !m_swipes.empty();
    m_time = 0;
    if (trail) trail->Clear();
}

HintGhost::Pose HintGhost::PoseAt(double t) const {
    Pose pose;
    if (m_swipes.empty()) return pose;
    // The swipe being drawn or waited for: the first whose end has not passed by its fade.
    for (const ScriptedSwipe& swipe : m_swipes) {
        const double end = *swipe.at, start = end - drawSeconds, shown = start - leadSeconds;
        if (t > end + fadeSeconds) continue;
        if (t < shown) return pose;  // between swipes
        if (t <= start) return {swipe.from, alpha * static_cast<float>((t - shown) / leadSeconds), false};
        if (t <= end) {
            const float u = static_cast<float>((t - start) / drawSeconds);
            return {engine::Vec2::Lerp(swipe.from, swipe.to, u), alpha, true};
        }
        return {swipe.to, alpha * static_cast<float>(1 - (t - end) / fadeSeconds), false};
    }
    return pose;
}

void HintGhost::Update(float dt) {
    if (!m_playing) return;
    m_time += dt;
    const Pose pose = PoseAt(m_time);
    if (hand) {
        hand->transform().SetPosition({pose.at.x, pose.at.y, 0});
        // The first shape is the rim behind the hand: fainter, so that the hand reads as light.
        for (size_t i = 0; i < handShapes.size(); ++i) {
            const float share = i == 0 && handShapes.size() > 1 ? 0.4f : 1.0f;
            handShapes[i]->color = handShapes[i]->color.WithAlpha(pose.alpha * share);
            handShapes[i]->SetEnabled(pose.alpha > 0);
        }
    }
    if (trail) {
        trail->emitting = pose.drawing;
        if (!pose.drawing && pose.alpha <= 0) trail->Clear();
    }
    if (!m_swipes.empty() && m_time > *m_swipes.back().at + fadeSeconds) m_playing = false;
}

}  // namespace cheesepot
