#pragma once
// The game's art painted into pictures (the share pictures, the title screen's pictures): the
// pot, the cheese block and rimmed titles, in pixels of the target picture (y up).
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Painter;
}  // namespace engine

namespace cheesepot::painted {

using engine::Color;
using engine::Vec2;

// points turned by degrees about the origin, then moved to at.
std::vector<Vec2> Transformed(std::vector<Vec2> points, Vec2 at, float degrees);
// A filled polygon with an outline of the given width (none for 0).
void Shape(engine::Painter& p, const std::vector<Vec2>& points, Color fill, float outline, Color stroke);
// A pot standing on its base point, a flame under it, bubbles in the broth; 1.0 is 390 pixels wide.
void DrawPot(engine::Painter& p, Vec2 base, float scale);
// A block of cheese with holes, tilted, and a drip of melted cheese falling from its lower corner
// toward drip.
void DrawCheese(engine::Painter& p, Vec2 centre, float degrees, Vec2 drip);
// Text in fill with a rim of rimWidth pixels around it, its middle at centre.
void DrawRimmedText(engine::Painter& p, const std::string& text, int fontSize, Vec2 centre, Color fill, Color rim,
                    float rimWidth);

}  // namespace cheesepot::painted
