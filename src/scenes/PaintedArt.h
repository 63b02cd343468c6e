#pragma once
// Pictures painted with the software painter (pixels, origin lower-left, y up) in the game's
// look: the pieces the share pictures and the selection screens' pictures are made of.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Image;
class Painter;
}  // namespace engine

namespace cheesepot::art {

using engine::Color;
using engine::Vec2;

// A filled polygon with an outline (none when outline is 0).
void Shape(engine::Painter& p, const std::vector<Vec2>& points, Color fill, float outline, Color stroke);
// Sixteen wedges of ray around centre.
void Sunburst(engine::Painter& p, Vec2 centre, Color ray, float reach = 1600);
// A pot standing on its base point, a flame under it, bubbles in the broth.
void DrawPot(engine::Painter& p, Vec2 base, float scale);
// A block of cheese with holes, tilted, and a drip of melted cheese falling from its lower corner
// toward drip (both in pixels; the block is 300 × 190 pixels at scale 1).
void DrawCheese(engine::Painter& p, Vec2 centre, float degrees, Vec2 drip, float scale = 1);
// Text in fill with a rim of rimWidth pixels, its middle at centre; with maxWidth, at a smaller
// size where it would be wider (rim included).
void DrawTitle(engine::Painter& p, const std::string& text, int fontSize, Vec2 centre, Color fill, Color rim,
               float rimWidth, float maxWidth = 0);
// Points turned by degrees about the origin, then moved to at.
std::vector<Vec2> Transformed(std::vector<Vec2> points, Vec2 at, float degrees);

// ----- the picture programs -----
struct NamedPicture {
    std::string name;  // the file's name, without ".png"
    std::function<engine::Image()> paint;
    // Its texts are painted with engine::Tr: it is painted again in English as "<name>.en".
    bool hasText = false;
};
// The main of a picture program, `program [output folder]`: paints each picture into the folder
// (by default assetsFolder below the assets) as PNG and prints each file's path. Exit 2 on a bad
// command line, 1 when no font has Japanese glyphs, the English texts cannot be read or a file
// cannot be written.
int PaintPictures(int argc, char** argv, const char* program, const std::filesystem::path& assetsFolder,
                  const std::function<std::vector<NamedPicture>()>& pictures);

}  // namespace cheesepot::art
