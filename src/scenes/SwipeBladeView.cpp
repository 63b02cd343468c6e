/*
 * Stretches one unit-long shape between the two ends of a cut. During a drag LateUpdate places it
 * anew each frame at full strength; once the drag is over, the same method lowers the strength
 * until the line is hidden. The swipe event places it as well, so a cut made without a drag is
 * also shown.
 */
#include "scenes/SwipeBladeView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/slicing/SwipeController.h"
#include "scenes/templates/Art.h"

namespace cheesepot {

void SwipeBladeView::OnEnable() {
    engine::SwipeController::Swiped.Add(*this, [this](engine::Vec2 from, engine::Vec2 to) { Place(from, to, 1); });
}

void SwipeBladeView::OnDisable() { engine::SwipeController::Swiped.RemoveAll(*this); }

void SwipeBladeView::LateUpdate(float dt) {
    auto* controller = swipe.Get();
    if (controller && controller->IsDragging()) {
        Place(controller->SegmentStart(), controller->SegmentEnd(), 1);
        return;
    }
    if (m_alpha <= 0) return;
    // With 0.25 seconds and 60 frames a second each frame takes off about 0.067, so the line is
    // gone after some 15 frames. A fade time of zero hides it at once and avoids the division.
    m_alpha = fadeSeconds > 0 ? std::max(0.0f, m_alpha - dt / fadeSeconds) : 0.0f;
    if (auto* renderer = blade.Get()) {
        renderer->color = color.WithAlpha(color.a * m_alpha);
        renderer->SetEnabled(m_alpha > 0);
    }
}

void SwipeBladeView::Place(engine::Vec2 from, engine::Vec2 to, float alpha) {
    auto* renderer = blade.Get();
    if (!renderer) return;
    const engine::Vec2 d = to - from;
    engine::Transform& t = renderer->transform();
    t.SetPosition(engine::Vec3{(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
    t.SetEulerZ(std::atan2(d.y, d.x) * engine::RAD2DEG);
    // The shape is one unit long, so its scale is the cut's length. The lower limit keeps a cut of
    // no length from giving a zero scale.
    t.SetLocalScale({std::max(d.Length(), 0.001f), width, 1});
    m_alpha = alpha;
    renderer->color = color.WithAlpha(color.a * alpha);
    renderer->SetEnabled(true);
}

engine::SwipeController* BuildSwipeWithBlade(engine::Scene& scene, const char* name) {
    engine::GameObject* object = scene.CreateGameObject(name);
    auto* swipe = object->AddComponent<engine::SwipeController>();
    engine::GameObject* line = scene.CreateGameObject("Blade", &object->transform());
    line->SetLayer(art::DECOR_LAYER);
    auto* renderer = art::AddShape(*line, engine::Sprite::RoundedBox({1, 1}, 0.5f), art::WHITE, 60, 0);
    // Hidden until the first cut places it.
    renderer->SetEnabled(false);
    auto* view = object->AddComponent<SwipeBladeView>();
    view->swipe = swipe;
    view->blade = renderer;
    return swipe;
}

}  // namespace cheesepot
