#pragma once
// The drawing service shared by every scene: the back end, the live renderers, cameras and
// overlays (UI canvases), and the frame drawing itself.
//
// A frame is drawn once per engine frame, by the first RenderSystem whose Render hook runs:
// cameras in depth order, each drawing the renderers it sees sorted by sorting layer, order in
// layer, then object layer (a camera's liquid effect composites its drops after them); then the
// overlays by their order.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Painter;
class RenderBackend;
class Renderer;
class TrailRenderer;

// Something drawn over every camera in screen pixels (a UI canvas).
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual int OverlayOrder() const = 0;
    virtual void DrawOverlay(Painter& painter) = 0;
};

class Graphics {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static void SetBackend(std::unique_ptr<RenderBackend> backend);
    // A headless back end of the given size replaces the current one.
    static void UseHeadless(int width, int height);
    // The current back end; a headless one of the default size is made when there is none.
    static RenderBackend& Backend();
    static bool HasBackend();

    static void Register(Renderer* renderer);
    static void Unregister(Renderer* renderer);
    static void Register(Camera* camera);
    static void Unregister(Camera* camera);
    static void Register(TrailRenderer* trail);
    static void Unregister(TrailRenderer* trail);
    static void AddOverlay(OverlayDrawer* overlay);
    static void RemoveOverlay(OverlayDrawer* overlay);

    static const std::vector<Renderer*>& Renderers();
    static const std::vector<Camera*>& Cameras();

    // Draws the frame now. Cameras with a target texture draw into it rather than the screen.
    static void DrawFrame();
    // Draws what one camera sees (its clear, renderers and liquid effect) with a painter of the
    // camera's pixel size, at once.
    static void RenderCamera(Camera& camera, Painter& painter);
    // Draws the frame unless it was drawn since the last EndFrame, or drawing is off.
    static void DrawFrameOnce();
    // Headless runs that need no pictures skip drawing every frame (on by default). An explicit
    // DrawFrame still draws.
    static void SetDrawingEnabled(bool enabled);
    static bool DrawingEnabled();
    // Trails take their new points (once per frame).
    static void UpdateTrailsOnce();
    // Ends the frame: the next DrawFrameOnce draws again.
    static void EndFrame();
    // Frames drawn so far (the runner uses it to know whether the scenes drew anything).
    static long long FramesDrawn();

    static Color DefaultBackground() { return Color{0.12f, 0.12f, 0.14f, 1}; }
};

}  // namespace engine
