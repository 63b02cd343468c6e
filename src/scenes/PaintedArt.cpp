/*
 * Paints pictures from polygons and circles and writes them as PNG files. The drawing functions
 * place points given in local units by scale, turn and offset, and later calls cover earlier ones,
 * so the order of the calls is the depth. Titles go another way: the text is rendered to a glyph
 * image that is tinted when drawn. PaintPictures runs each picture's paint function in the current
 * language, then runs those with texts again after switching the translation to English.
 */
#include "scenes/PaintedArt.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/core/Affine2D.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Translation.h"
#include "engine/render/Font.h"
#include "engine/render/Painter.h"
#include "scenes/templates/Art.h"

namespace cheesepot::art {

using engine::Painter;
using engine::Rect;

// The turn comes before the move, and is counter-clockwise with y up: {10, 0} turned by 90 degrees
// and moved to {5, 5} lands on {5, 15}. The list is taken by value, so the caller's points stay as
// they are.
std::vector<Vec2> Transformed(std::vector<Vec2> points, Vec2 at, float degrees) {
    const float a = degrees * engine::PI / 180, c = std::cos(a), s = std::sin(a);
    for (Vec2& p : points) p = {at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
    return points;
}

void Shape(Painter& p, const std::vector<Vec2>& points, Color fill, float outline, Color stroke) {
    p.FillPolygon(points, fill);
    if (outline > 0) p.StrokePolygon(points, outline, stroke);
}

void Sunburst(Painter& p, Vec2 centre, Color ray, float reach) {
    for (int i = 0; i < 16; ++i) {
        // A ray starts every 22.5 degrees and is 11.25 degrees wide, so the gaps are as wide as
        // the rays and sixteen steps close the circle.
        const float a0 = static_cast<float>(i) * engine::PI / 8, a1 = a0 + engine::PI / 16;
        const std::vector<Vec2> wedge = {centre, {centre.x + std::cos(a0) * reach, centre.y + std::sin(a0) * reach},
                                         {centre.x + std::cos(a1) * reach, centre.y + std::sin(a1) * reach}};
        p.FillPolygon(wedge, ray);
    }
}

void DrawPot(Painter& p, Vec2 base, float scale) {
    // Maps local units around the base point to pixels: with base {500, 200} and scale 0.5,
    // r(-120, -40, 240, 44) becomes a rectangle at {440, 180} of 120 × 22.
    auto r = [&](float x, float y, float w, float h) { return Rect{base.x + x * scale, base.y + y * scale, w * scale, h * scale}; };
    const float stroke = 7 * scale;
    Shape(p, engine::RoundedRectPoints(r(-120, -40, 240, 44), 22 * scale), FLAME, stroke, CHEESE_STROKE);
    Shape(p, engine::RoundedRectPoints(r(-70, -30, 140, 26), 13 * scale), FLAME_CORE, 0, {});
    // The handles come before the body, which hides their inner ends: they start 150 units from
    // the middle, the body's edge is at 170.
    for (float side : {-1.0f, 1.0f})
        Shape(p, engine::RoundedRectPoints(r(side > 0 ? 150 : -210, 120, 60, 34), 17 * scale), POT_DARK, 0, {});
    Shape(p, engine::RoundedRectPoints(r(-170, 10, 340, 230), 56 * scale), POT, stroke, POT_DARK);
    Shape(p, engine::RoundedRectPoints(r(-195, 220, 390, 52), 26 * scale), POT_RIM, stroke, POT_DARK);
    Shape(p, engine::EllipsePoints({base.x, base.y + 266 * scale}, {160 * scale, 30 * scale}), BROTH, 5 * scale, CHEESE_STROKE);
    p.FillCircle({base.x - 70 * scale, base.y + 300 * scale}, 22 * scale, WHITE.WithAlpha(0.9f));
    p.FillCircle({base.x + 40 * scale, base.y + 326 * scale}, 30 * scale, WHITE.WithAlpha(0.9f));
    p.FillCircle({base.x + 100 * scale, base.y + 296 * scale}, 16 * scale, WHITE.WithAlpha(0.9f));
    // A shine on the pot's body.
    Shape(p, engine::RoundedRectPoints(r(-135, 60, 26, 130), 13 * scale), WHITE.WithAlpha(0.35f), 0, {});
}

void DrawCheese(Painter& p, Vec2 centre, float degrees, Vec2 drip, float scale) {
    auto scaled = [scale](std::vector<Vec2> points) {
        for (Vec2& q : points) q = {q.x * scale, q.y * scale};
        return points;
    };
    const std::vector<Vec2> block = Transformed(scaled(engine::RoundedRectPoints({-150, -95, 300, 190}, 26)), centre, degrees);
    // A point on the block's lower edge, put through the same scale, turn and move as the block,
    // so that the stream stays attached at any tilt.
    const std::vector<Vec2> corner = Transformed(scaled({{-40, -95}}), centre, degrees);
    // The drip: a tapering stream and two drops.
    const Vec2 from = corner[0];
    const float s = scale;
    const std::vector<Vec2> stream = {{from.x - 30 * s, from.y + 20 * s}, {drip.x - 16 * s, drip.y + 36 * s},
                                      {drip.x + 16 * s, drip.y + 36 * s}, {from.x + 30 * s, from.y + 20 * s}};
    Shape(p, stream, CHEESE, 6 * s, CHEESE_STROKE);
    p.FillCircle({drip.x, drip.y + 30 * s}, 19 * s, CHEESE);
    p.FillCircle({drip.x + 2 * s, drip.y - 10 * s}, 13 * s, CHEESE);
    // Painted after the stream, whose top reaches 20 units up from the edge point and is hidden
    // behind the block.
    Shape(p, block, CHEESE, 8 * s, CHEESE_STROKE);
    for (Vec2 hole : {Vec2{-80, 30}, Vec2{20, -30}, Vec2{90, 45}, Vec2{-20, 55}, Vec2{110, -50}}) {
        const Vec2 at = Transformed(scaled({hole}), centre, degrees)[0];
        // The size depends on the hole's place in the untilted block, so turning the cheese
        // doesn't change it: the holes at heights 45 and 55 get radius 14, the other three 22.
        p.FillCircle(at, (hole.y > 40 ? 14 : 22) * s, CHEESE_HOLE);
    }
}

void DrawTitle(Painter& p, const std::string& text, int fontSize, Vec2 centre, Color fill, Color rim, float rimWidth,
               float maxWidth) {
    engine::TextLayout layout;
    layout.fontSize = fontSize;
    // Smaller until it fits (a longer translation).
    for (int width = 0, height = 0; maxWidth > 0 && layout.fontSize > 8; --layout.fontSize) {
        engine::Font::Measure(text, layout, width, height);
        // The rim counts on both sides: with maxWidth 600 and rimWidth 10 the text itself may be
        // 580 wide. Size 8 is the floor, and a text still too wide there is painted at that size.
        // With maxWidth 0 nothing is measured.
        if (static_cast<float>(width) + 2 * rimWidth <= maxWidth) break;
    }
    layout.alignment = engine::TextAlignment::Center;
    const engine::Image glyphs = engine::Font::Render(text, layout);
    if (glyphs.Empty()) return;
    const Rect source{0, 0, static_cast<float>(glyphs.Width()), static_cast<float>(glyphs.Height())};
    // Whole pixels keep the glyph image on the pixel grid, even when its width or height is odd.
    const Vec2 corner{std::round(centre.x - source.width / 2), std::round(centre.y - source.height / 2)};
    if (rimWidth > 0) {
        // The rim: the glyphs grown smoothly by its width, under them.
        const engine::Image grown = engine::GrownMask(glyphs, rimWidth);
        // Half of the extra width, to keep both images concentric: glyphs 200 wide grown to 220
        // give a pad of 10. The same pad shifts y, which relies on the mask growing equally in
        // both directions.
        const float pad = static_cast<float>(grown.Width() - glyphs.Width()) / 2;
        p.DrawImage(grown, {0, 0, static_cast<float>(grown.Width()), static_cast<float>(grown.Height())},
                    engine::Affine2D::Translation({corner.x - pad, corner.y - pad}), rim);
    }
    p.DrawImage(glyphs, source, engine::Affine2D::Translation(corner), fill);
}

int PaintPictures(int argc, char** argv, const char* program, const std::filesystem::path& assetsFolder,
                  const std::function<std::vector<NamedPicture>()>& pictures) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output folder]\n", program);
        return 2;
    }
    if (!engine::Font::Available()) {
        std::fprintf(stderr, "%s: no font with Japanese glyphs found\n", program);
        return 1;
    }
    const std::filesystem::path folder =
        argc == 2 ? std::filesystem::path(argv[1]) : engine::Paths::AssetPath() / assetsFolder;
    // An error here isn't reported by itself; with no folder to write into, the first picture's
    // write fails and ends the run with 1.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto paint = [&](const NamedPicture& picture, const std::string& name) {
        const std::filesystem::path file = folder / (name + ".png");
        if (auto written = picture.paint().WritePng(file); !written) {
            std::fprintf(stderr, "%s: %s\n", program, written.ErrorText().c_str());
            return false;
        }
        std::printf("%s\n", file.string().c_str());
        return true;
    };
    const std::vector<NamedPicture> all = pictures();
    // The first failure ends the run; pictures written before it stay on disk.
    for (const NamedPicture& picture : all)
        if (!paint(picture, picture.name)) return 1;
    // The pictures with texts again, in English (beside them as NAME.en.png, which the game loads
    // in English).
    bool english = false;
    for (const NamedPicture& picture : all) {
        if (!picture.hasText) continue;
        // Switches just once, at the first picture with texts, so a set without texts doesn't need
        // the English texts at all.
        if (!english && !(english = engine::Translation::Use(engine::Language::English))) {
            std::fprintf(stderr, "%s: the English texts cannot be read\n", program);
            return 1;
        }
        // The paint function runs anew here, so its texts are looked up in English this time.
        if (!paint(picture, picture.name + "." + std::string(engine::Translation::Code(engine::Language::English))))
            return 1;
    }
    engine::Translation::Use(engine::Language::Japanese);
    return 0;
}

}  // namespace cheesepot::art
