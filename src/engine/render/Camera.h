#pragma once
// An orthographic camera looking down -z at the x/y plane. orthographicSize is half the view
// height in world units; the view is centred on the camera's position and fills the screen.
// Screen points are pixels from the lower-left corner; view (viewport) points are fractions of
// the view, (0, 0) lower-left and (1, 1) upper-right.
#include "engine/core/Affine2D.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ScreenShape.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Nothing };

struct CameraSettings {
    float orthographicSize = VIEW_HALF_HEIGHT;
    Color backgroundColor{0.12f, 0.12f, 0.14f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Bit i set: objects on layer i are drawn.
    unsigned cullingMask = ~0u;
    // Cameras draw in increasing depth.
    float depth = 0;
    // Set: the camera draws into this picture (its size is the camera's pixel size) instead of
    // the screen. Not owned.
    RenderTexture* targetTexture = nullptr;
};

class Camera : public ComponentOf<Camera, CameraSettings> {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // The first enabled camera tagged "MainCamera", else the enabled camera of lowest depth.
    static Camera* Main();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    Vec2 ViewSize() const;  // in world units
    Bounds ViewBounds() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the result: the camera's z plus the given z (as a depth in front of the camera).
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // The world point at fraction u of the view width from the left and v of its height from
    // the bottom (z = 0).
    Vec2 ViewPoint(float u, float v) const;

    // World to screen pixels.
    Affine2D WorldToScreen() const;

    // Draws this camera now into its target texture, even when the camera is disabled (a camera
    // kept for captures). Without a target texture it draws nothing.
    void Render();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
