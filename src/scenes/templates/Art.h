#pragma once
// The look shared by every template of the gameplay scene: the palette, the physics layers, and
// small helpers that build flat vector art (filled shapes with a darker outline) on template
// objects.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace cheesepot::art {

using engine::Color;
using engine::Vec2;

// ----- palette -----
inline constexpr Color CREAM = Color::FromBytes(0xFF, 0xF6, 0xE3);
inline constexpr Color CREAM_DOT = Color::FromBytes(0xF7, 0xE6, 0xC4);  // dots on cream covers
inline constexpr Color PAPER = Color::FromBytes(0xFF, 0xFB, 0xF0);      // panels and light buttons
inline constexpr Color INK = Color::FromBytes(0x4E, 0x34, 0x2E);
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color CHEESE = Color::FromBytes(0xFF, 0xD5, 0x4F);
inline constexpr Color CHEESE_STROKE = Color::FromBytes(0xE0, 0x9B, 0x1A);
inline constexpr Color CHEESE_HOLE = Color::FromBytes(0xF2, 0xB8, 0x35);
inline constexpr Color POT = Color::FromBytes(0xE0, 0x4F, 0x3F);
inline constexpr Color POT_DARK = Color::FromBytes(0xA8, 0x32, 0x2A);
inline constexpr Color POT_RIM = Color::FromBytes(0xF2, 0x7A, 0x5E);
inline constexpr Color BROTH = Color::FromBytes(0xF7, 0xC1, 0x6B);
inline constexpr Color STEEL = Color::FromBytes(0x90, 0xA4, 0xAE);
inline constexpr Color STEEL_DARK = Color::FromBytes(0x54, 0x6E, 0x7A);
inline constexpr Color WOOD = Color::FromBytes(0xC6, 0x8B, 0x59);
inline constexpr Color WOOD_DARK = Color::FromBytes(0x8D, 0x5A, 0x32);
inline constexpr Color TILE = Color::FromBytes(0xB0, 0xBE, 0xC5);
inline constexpr Color TILE_DARK = Color::FromBytes(0x78, 0x90, 0x9C);
inline constexpr Color PLATE = Color::FromBytes(0x45, 0x4A, 0x4F);
inline constexpr Color PLATE_DARK = Color::FromBytes(0x26, 0x29, 0x2C);
inline constexpr Color GLOW = Color::FromBytes(0xFF, 0x70, 0x43);
inline constexpr Color FLAME = Color::FromBytes(0xFF, 0x98, 0x00);
inline constexpr Color FLAME_CORE = Color::FromBytes(0xFF, 0xEB, 0x3B);
inline constexpr Color SKIN = Color::FromBytes(0xFF, 0xE0, 0xC4);
inline constexpr Color SKIN_DARK = Color::FromBytes(0xD9, 0xA0, 0x7A);
inline constexpr Color ACCENT = Color::FromBytes(0xFF, 0x8A, 0x3D);
inline constexpr Color ACCENT_DARK = Color::FromBytes(0xD8, 0x5F, 0x1C);
inline constexpr Color LEAF = Color::FromBytes(0x66, 0xBB, 0x6A);
inline constexpr Color LEAF_DARK = Color::FromBytes(0x38, 0x8E, 0x3C);
inline constexpr Color STAR_GOLD = Color::FromBytes(0xFF, 0xC8, 0x2E);  // a won star
inline constexpr Color SKY = Color::FromBytes(0x40, 0xAA, 0xC4);        // the title's sky

// Outline width of world art, world units.
inline constexpr float STROKE = 0.04f;

// The stroke colour of a fill: the same hue, darker.
Color Darker(Color c, float factor = 0.72f);

// ----- physics layers -----
// Stage objects (shelves, walls, pots, obstacles) stay on layer 0; drops use the engine's
// liquid layer, which the camera's liquid effect draws as one liquid.
inline constexpr int STAGE_LAYER = 0;
inline constexpr int INGREDIENT_LAYER = 8;
inline constexpr int CHEESE_LAYER = 9;
inline constexpr int DECOR_LAYER = 10;
int LiquidLayer();

// ----- shapes (local points, counter-clockwise) -----
std::vector<Vec2> Box(Vec2 size, Vec2 center = {});
std::vector<Vec2> Ellipse(Vec2 radii, int segments = 20, Vec2 center = {});
std::vector<Vec2> RoundedBox(Vec2 size, float radius, int cornerSegments = 4, Vec2 center = {});
// A closed path through points mirrored about x = 0: give the right half from top to bottom.
std::vector<Vec2> Mirrored(const std::vector<Vec2>& rightHalfTopToBottom);
std::vector<Vec2> Translated(std::vector<Vec2> points, Vec2 by);
std::vector<Vec2> Scaled(std::vector<Vec2> points, Vec2 by);

// ----- building template trees -----
// A child object under parent (a template or a template's descendant), at a local position.
engine::GameObject* Child(engine::GameObject& parent, std::string name, Vec2 localPosition = {}, float localEulerZ = 0);
// A flat filled shape drawn by a sprite renderer, outlined in the darker colour.
engine::SpriteRenderer* AddShape(engine::GameObject& object, engine::SpritePtr sprite, Color fill, int order,
                                 float outline = STROKE);
engine::SpriteRenderer* AddShape(engine::GameObject& object, engine::SpritePtr sprite, Color fill, int order,
                                 float outline, Color outlineColor);
// A polygon drawn by a mesh renderer with its own material colour (what slicing reshapes).
engine::MeshRenderer* AddMesh(engine::GameObject& object, std::vector<Vec2> polygon, Color fill, int order,
                              float outline = STROKE);
// A decoration child: a shape on its own object under parent.
engine::GameObject* Decoration(engine::GameObject& parent, std::string name, engine::SpritePtr sprite, Color fill,
                               Vec2 localPosition, int order, float outline = 0, float localEulerZ = 0);

}  // namespace cheesepot::art
