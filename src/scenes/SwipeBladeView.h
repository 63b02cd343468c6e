#pragma once
// Shows the player's cut: a bright line from where the finger went down to where it is while it
// drags, and the finished cut fading out after the swipe.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/ComponentRef.h"

namespace engine {
class Scene;
class SpriteRenderer;
class SwipeController;
}  // namespace engine

namespace cheesepot {

struct SwipeBladeViewSettings {
    float fadeSeconds = 0.25f;
    float width = 0.09f;  // world units
    engine::Color color{1, 1, 1, 0.9f};
};

class SwipeBladeView : public engine::BehaviourOf<SwipeBladeView, SwipeBladeViewSettings> {
public:
    // The controller whose drags are shown, and the line's renderer (a unit-long shape along x).
    engine::ComponentRef<engine::SwipeController> swipe;
    engine::ComponentRef<engine::SpriteRenderer> blade;

    float Alpha() const { return m_alpha; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;

private:
    void Place(engine::Vec2 from, engine::Vec2 to, float alpha);
    float m_alpha = 0;
};

// The swipe controller of a scene, with the line that shows the cut being made.
engine::SwipeController* BuildSwipeWithBlade(engine::Scene& scene, const char* name);

}  // namespace cheesepot
