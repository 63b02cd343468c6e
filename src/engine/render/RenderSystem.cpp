/*
 * Forwards the scene's steps to Graphics and ScreenCapture; waiting screenshots are written before
 * Graphics ends the frame.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"

namespace engine {

void RenderSystem::AfterLateUpdate(float) { Graphics::UpdateTrailsOnce(); }

void RenderSystem::Render() { Graphics::DrawFrameOnce(); }

void RenderSystem::EndOfFrame() {
    ScreenCapture::FulfilPending();
    Graphics::EndFrame();
}

}  // namespace engine
