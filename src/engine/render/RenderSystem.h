#pragma once
// The scene's hook into drawing: trails record after the late ticks, the frame is drawn in the
// Render step (once per frame for all scenes), and screenshots asked for during the frame are
// written at its end. Renderers, cameras and canvases make sure their scene has one.
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene;

class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene) : m_scene(scene) {}
    void AfterLateUpdate(float dt) override;
    void Render() override;
    void EndOfFrame() override;
    Scene& GetScene() { return m_scene; }

private:
    Scene& m_scene;
};

}  // namespace engine
