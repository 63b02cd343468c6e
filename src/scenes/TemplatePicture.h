#pragma once
// A template drawn on a canvas: its sprites and meshes as UI images, in their colours and drawing
// order, fitted into a rectangle (the stage editor's palette shows its templates so).
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine

namespace cheesepot {

// Fills `into` with the template's picture, centred, as large as fits. Decoration only: it takes
// no presses.
void AddTemplatePicture(engine::Scene& scene, engine::RectTransform& into, const engine::GameObject& original,
                        engine::Vec2 size);

}  // namespace cheesepot
