/*
 * Keeps the lists of live scene objects and draws frames from them. DrawFrame records the cameras'
 * and then the overlays' drawing through the back end's painter, and the recorder plays it at the
 * end; cameras with a target texture go through RenderCamera instead. DrawFrameOnce and
 * UpdateTrailsOnce act once until EndFrame rearms them. The shared state has no lock, so calls
 * must not overlap between threads.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawWorkers.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/LiquidEffect.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {
// Only the back end is owned. The lists hold bare pointers, so an object must be taken out before
// it dies. The recorder lives here because it compares a frame with the one before.
struct State {
    std::unique_ptr<RenderBackend> backend;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<TrailRenderer*> trails;
    std::vector<OverlayDrawer*> overlays;
    bool drawnThisFrame = false;
    bool drawingEnabled = true;
    bool trailsThisFrame = false;
    long long framesDrawn = 0;
    FrameRecorder recorder;
};

// Built on first use, so objects may register even during static initialisation.
State& S() {
    static State state;
    return state;
}

// Ignores null and repeats, so registering twice neither draws an object twice nor leaves an entry
// behind after one removal.
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The range test comes first because shifting by a negative or too large count is undefined. A
// mask of 5 sees layers 0 and 2; an object outside layers 0 to 31 is seen by no camera.
bool Sees(const Camera& camera, const GameObject& object) {
    int layer = object.Layer();
    return layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u);
}

void DrawCamera(Camera& camera, Painter& painter) {
    State& s = S();
    if (camera.clearFlags == CameraClearFlags::SolidColor) painter.Clear(camera.backgroundColor);
    std::vector<Renderer*> list;
    for (Renderer* r : s.renderers)
        if (r->IsActiveAndEnabled() && Sees(camera, *r->gameObject())) list.push_back(r);
    // Sorting layer outweighs order: layer 0 with order 5 draws before layer 1 with order 0.
    // std::sort may swap equal items, so Sequence settles the last ties and keeps overlaps from
    // changing between frames.
    std::sort(list.begin(), list.end(), [](Renderer* a, Renderer* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        int la = a->gameObject()->Layer(), lb = b->gameObject()->Layer();
        if (la != lb) return la < lb;
        return a->Sequence() < b->Sequence();
    });
    RenderContext ctx{painter, camera, camera.WorldToScreen(), camera.PixelsPerUnit()};
    auto* effect = camera.gameObject()->GetComponent<MetaballCameraEffect>();
    // A disabled effect counts as none, so its drops take the ordinary Draw path.
    if (effect && !effect->IsActiveAndEnabled()) effect = nullptr;
    if (effect) effect->Begin(painter.Width(), painter.Height(), ctx.worldToScreen);
    for (Renderer* r : list) {
        if (effect && (r->IsLiquidDrop() || effect->IsLiquidLayer(r->gameObject()->Layer())))
            r->DrawLiquid(effect->Canvas());
        else
            r->Draw(ctx);
    }
    // Must follow the loop, once the canvas holds every drop. Drops therefore land over this
    // camera's ordinary renderers, whatever their place in the sort.
    if (effect) effect->Finish(painter);
}
}  // namespace

void Graphics::SetBackend(std::unique_ptr<RenderBackend> backend) { S().backend = std::move(backend); }

// The old back end is destroyed here, so references taken from Backend() before this call are no
// longer valid.
void Graphics::UseHeadless(int width, int height) { S().backend = std::make_unique<HeadlessBackend>(width, height); }

RenderBackend& Graphics::Backend() {
    if (!S().backend) S().backend = std::make_unique<HeadlessBackend>(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    return *S().backend;
}

bool Graphics::HasBackend() { return S().backend != nullptr; }

void Graphics::Register(Renderer* r) { AddUnique(S().renderers, r); }
void Graphics::Unregister(Renderer* r) { RemoveItem(S().renderers, r); }
void Graphics::Register(Camera* c) { AddUnique(S().cameras, c); }
void Graphics::Unregister(Camera* c) { RemoveItem(S().cameras, c); }
void Graphics::Register(TrailRenderer* t) { AddUnique(S().trails, t); }
void Graphics::Unregister(TrailRenderer* t) { RemoveItem(S().trails, t); }
void Graphics::AddOverlay(OverlayDrawer* o) { AddUnique(S().overlays, o); }
void Graphics::RemoveOverlay(OverlayDrawer* o) { RemoveItem(S().overlays, o); }

const std::vector<Renderer*>& Graphics::Renderers() { return S().renderers; }
const std::vector<Camera*>& Graphics::Cameras() { return S().cameras; }

// While drawing is off the flag stays clear, so trails can still record if drawing is turned on
// later in the same frame.
void Graphics::UpdateTrailsOnce() {
    // Trails only matter for drawn frames.
    if (S().trailsThisFrame || !S().drawingEnabled) return;
    S().trailsThisFrame = true;
    Engine* engine = Engine::CurrentOrNull();
    double now = engine ? engine->Time().time : 0;
    // Iterates over a copy, so a change to the registered list during Record does not upset the
    // loop.
    auto trails = S().trails;
    for (TrailRenderer* t : trails)
        if (t->IsActiveAndEnabled()) t->Record(now);
}

void Graphics::DrawFrameOnce() {
    if (S().drawnThisFrame || !S().drawingEnabled) return;
    DrawFrame();
}

void Graphics::SetDrawingEnabled(bool enabled) { S().drawingEnabled = enabled; }
bool Graphics::DrawingEnabled() { return S().drawingEnabled; }

void Graphics::EndFrame() {
    S().drawnThisFrame = false;
    S().trailsThisFrame = false;
}

long long Graphics::FramesDrawn() { return S().framesDrawn; }

// Leaves drawnThisFrame and framesDrawn alone, so a camera drawn this way does not use up the
// frame's one draw.
void Graphics::RenderCamera(Camera& camera, Painter& painter) {
    painter.ResetClip();
    DrawCamera(camera, painter);
}

void Graphics::DrawFrame() {
    State& s = S();
    RenderBackend& backend = Backend();
    backend.BeginFrame();
    Painter& painter = backend.Paint();
    // The scenes' drawing is recorded, then played in bands over the drawing threads.
    s.recorder.Begin(painter);

    std::vector<Camera*> cameras;
    for (Camera* c : s.cameras)
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depth draws first, and cameras of equal depth keep their registration order.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The screen is cleared here unless the first camera will do it. A first camera with a target
    // texture clears only that texture, and one without a solid colour clears nothing, yet its
    // backgroundColor is still used.
    if (cameras.empty() || cameras.front()->targetTexture || cameras.front()->clearFlags != CameraClearFlags::SolidColor)
        painter.Clear(cameras.empty() ? DefaultBackground() : cameras.front()->backgroundColor);

    for (Camera* camera : cameras) {
        if (camera->targetTexture) {
            RenderCamera(*camera, camera->targetTexture->Paint());
            continue;
        }
        DrawCamera(*camera, painter);
    }

    // Sorting a copy leaves the registered order intact as the tie-break, and lets an overlay add
    // or remove entries while drawing.
    auto overlays = s.overlays;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](OverlayDrawer* a, OverlayDrawer* b) { return a->OverlayOrder() < b->OverlayOrder(); });
    for (OverlayDrawer* o : overlays) {
        // A clip left by a camera or the previous overlay would otherwise cut this one off.
        painter.ResetClip();
        o->DrawOverlay(painter);
    }
    painter.ResetClip();
    // Anything meant for this frame must be recorded before this call, which ends recording and
    // fills the picture.
    s.recorder.Play(painter, DrawWorkers::Shared());
    s.drawnThisFrame = true;
    ++s.framesDrawn;
}

}  // namespace engine
