#pragma once
// A scene that shows what the drawing can do, to be judged by eye: flat shapes, a concave mesh,
// Japanese text, a button, a slider and liquid poured over shelves into a pot (drops with
// physics bodies, drawn by the camera's liquid effect).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class Scene;
class GameObject;
class UIText;
class Slider;
}  // namespace engine

namespace showcase {

constexpr const char* SHOWCASE_SCENE = "Showcase";

struct ShowcasePourSettings {
    int dropCount = 300;
    float interval = 0.03f;    // seconds between drops
    float lifeTime = 7;        // seconds a drop stays before it goes back to the pool
    engine::Vec2 spout{-2.0f, 3.0f};
    engine::Vec2 velocity{1.2f, -0.5f};
    float dropDiameter = 0.22f;
    bool pouring = true;
};

// Releases the pool of drops from the spout one after another and brings back those that fell
// out of the view.
class ShowcasePour : public engine::BehaviourOf<ShowcasePour, ShowcasePourSettings> {
public:
    void Start() override;
    void Update(float dt) override;
    int Released() const { return m_released; }
    engine::UIText* counter = nullptr;
    engine::Slider* meter = nullptr;

private:
    std::vector<std::weak_ptr<engine::GameObject>> m_drops;
    std::vector<float> m_age;
    size_t m_next = 0;
    float m_wait = 0;
    int m_released = 0;
};

void BuildShowcaseScene(engine::Scene& scene);

}  // namespace showcase
