/*
 * Converts between world units, pixels and view fractions for an orthographic camera, and keeps
 * enabled cameras registered with Graphics. The point conversions all rest on one affine map,
 * WorldToScreen, built from PixelsPerUnit and the camera's position. Pixel sizes come from the
 * target texture when one is set, else from the screen. Without a game object the camera counts as
 * standing at the origin.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Graphics::Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag(MAIN_CAMERA_TAG)) return c;
        // Only a strictly smaller depth replaces best, so on a tie the camera listed earlier
        // stays. With no active camera the result is null.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    Graphics::Register(this);
    if (Scene* scene = gameObject()->scene()) {
        scene->System<InputSystem>();
        scene->System<RenderSystem>();
    }
}

void Camera::OnDisable() { Graphics::Unregister(this); }

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }

void Camera::Render() {
    if (targetTexture) Graphics::RenderCamera(*this, targetTexture->Paint());
}
// The height counts as at least 1, so an empty target can't cause a division by zero.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1)); }
float Camera::PixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // A height of 1080 pixels and a size of 5 give 1080 / 10 = 108 pixels per unit.
    return static_cast<float>(PixelHeight()) / (2.0f * size);
}
Vec2 Camera::ViewSize() const { return {2.0f * orthographicSize * Aspect(), 2.0f * orthographicSize}; }

Bounds Camera::ViewBounds() const {
    Vec2 c = gameObject() ? transform().Position().xy() : Vec2{};
    Vec2 half = ViewSize() * 0.5f;
    return {c - half, c + half};
}

Affine2D Camera::WorldToScreen() const {
    float ppu = PixelsPerUnit();
    Vec2 c = gameObject() ? transform().Position().xy() : Vec2{};
    // The offset puts the camera's position at the middle of the picture: width 1920, 108 pixels
    // per unit and c.x = 2 give 960 - 216 = 744, so world x 2 lands on 216 + 744 = 960.
    return {ppu, 0, 0, ppu, PixelWidth() * 0.5f - c.x * ppu, PixelHeight() * 0.5f - c.y * ppu};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = WorldToScreen().Apply(world.xy());
    float camZ = gameObject() ? transform().Position().z : 0;
    // z is the offset from the camera's z, which ScreenToWorldPoint adds back.
    return {s.x, s.y, world.z - camZ};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = WorldToScreen().Inverse().Apply(screen.xy());
    float camZ = gameObject() ? transform().Position().z : 0;
    return {w.x, w.y, camZ + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(std::max(PixelWidth(), 1)), s.y / static_cast<float>(std::max(PixelHeight(), 1)), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint({viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z});
}

Vec2 Camera::ViewPoint(float u, float v) const {
    Bounds b = ViewBounds();
    return {b.min.x + u * (b.max.x - b.min.x), b.min.y + v * (b.max.y - b.min.y)};
}

}  // namespace engine
