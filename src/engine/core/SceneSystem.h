#pragma once
// A per-scene service (physics world, drawing list, ...) that the frame loop calls at fixed
// points. Modules above the core add their own; the core knows only this interface.
namespace engine {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once per fixed step, before the frame ticks (physics).
    virtual void FixedStep(float /*fixedDt*/) {}
    // Before the frame ticks, after the fixed steps (input, swipes).
    virtual void BeforeUpdate(float /*dt*/) {}
    // After every late tick (layout, trails).
    virtual void AfterLateUpdate(float /*dt*/) {}
    // Drawing, after the late ticks.
    virtual void Render() {}
    // After the end-of-frame routines, before destroyed objects go.
    virtual void EndOfFrame() {}
};

}  // namespace engine
