// cheesepot-shareart [output folder]: draws the four pictures the result screen shares (a pot of
// melting cheese under the game's title, in four colourings and arrangements) with the engine's
// software painter and writes them as img_share_1.png … img_share_4.png (default folder:
// <assets>/ShareImages). The same run always gives the same pictures.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "engine/render/Font.h"
#include "engine/render/Painter.h"
#include "scenes/templates/Art.h"
#include "stagedata/Consts.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vec2;

constexpr int WIDTH = 1200;
constexpr int HEIGHT = 630;

using namespace cheesepot::art;  // the game's palette

struct Variant {
    Color sky, ray;
    bool potOnLeft;
    float cheeseTilt;  // degrees
    const char* caption;
};

const Variant VARIANTS[] = {
    {Color::FromBytes(0x40, 0xAA, 0xC4), Color::FromBytes(0x5C, 0xBD, 0xD4), false, -12, "チーズを切って鍋に落とそう！"},
    {Color::FromBytes(0x78, 0xC2, 0x51), Color::FromBytes(0x8E, 0xD0, 0x6A), true, 10, "とろ〜りチーズでカロリーアップ！"},
    {Color::FromBytes(0xD6, 0x58, 0xBD), Color::FromBytes(0xE0, 0x74, 0xCB), false, 6, "切って、とかして、落とす！"},
    {Color::FromBytes(0x5C, 0x6B, 0xC0), Color::FromBytes(0x73, 0x80, 0xCA), true, -8, "ステージクリア！"},
};

std::vector<Vec2> Transformed(std::vector<Vec2> points, Vec2 at, float degrees) {
    const float a = degrees * engine::PI / 180, c = std::cos(a), s = std::sin(a);
    for (Vec2& p : points) p = {at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
    return points;
}

void Shape(Painter& p, const std::vector<Vec2>& points, Color fill, float outline, Color stroke) {
    p.FillPolygon(points, fill);
    if (outline > 0) p.StrokePolygon(points, outline, stroke);
}

void Sunburst(Painter& p, Vec2 centre, Color ray) {
    for (int i = 0; i < 16; ++i) {
        const float a0 = static_cast<float>(i) * engine::PI / 8, a1 = a0 + engine::PI / 16;
        const std::vector<Vec2> wedge = {centre, {centre.x + std::cos(a0) * 1600, centre.y + std::sin(a0) * 1600},
                                         {centre.x + std::cos(a1) * 1600, centre.y + std::sin(a1) * 1600}};
        p.FillPolygon(wedge, ray);
    }
}

// A pot standing on its base point, a flame under it, bubbles in the broth.
void DrawPot(Painter& p, Vec2 base, float scale) {
    auto r = [&](float x, float y, float w, float h) { return Rect{base.x + x * scale, base.y + y * scale, w * scale, h * scale}; };
    const float stroke = 7 * scale;
    Shape(p, engine::RoundedRectPoints(r(-120, -40, 240, 44), 22 * scale), FLAME, stroke, CHEESE_STROKE);
    Shape(p, engine::RoundedRectPoints(r(-70, -30, 140, 26), 13 * scale), FLAME_CORE, 0, {});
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

// A block of cheese with holes, tilted, and a drip of melted cheese falling from its lower corner
// toward drip.
void DrawCheese(Painter& p, Vec2 centre, float degrees, Vec2 drip) {
    const std::vector<Vec2> block = Transformed(engine::RoundedRectPoints({-150, -95, 300, 190}, 26), centre, degrees);
    const std::vector<Vec2> corner = Transformed({{-40, -95}}, centre, degrees);
    // The drip: a tapering stream and two drops.
    const Vec2 from = corner[0];
    const std::vector<Vec2> stream = {{from.x - 30, from.y + 20}, {drip.x - 16, drip.y + 36}, {drip.x + 16, drip.y + 36},
                                      {from.x + 30, from.y + 20}};
    Shape(p, stream, CHEESE, 6, CHEESE_STROKE);
    p.FillCircle({drip.x, drip.y + 30}, 19, CHEESE);
    p.FillCircle({drip.x + 2, drip.y - 10}, 13, CHEESE);
    Shape(p, block, CHEESE, 8, CHEESE_STROKE);
    for (Vec2 hole : {Vec2{-80, 30}, Vec2{20, -30}, Vec2{90, 45}, Vec2{-20, 55}, Vec2{110, -50}}) {
        const Vec2 at = Transformed({hole}, centre, degrees)[0];
        p.FillCircle(at, hole.y > 40 ? 14 : 22, CHEESE_HOLE);
    }
}

// White text with a dark rim, its middle at centre.
void DrawTitle(Painter& p, const std::string& text, int fontSize, Vec2 centre, Color fill, Color rim, float rimWidth) {
    engine::TextLayout layout;
    layout.fontSize = fontSize;
    layout.alignment = engine::TextAlignment::Center;
    const engine::Image glyphs = engine::Font::Render(text, layout);
    if (glyphs.Empty()) return;
    const Rect source{0, 0, static_cast<float>(glyphs.Width()), static_cast<float>(glyphs.Height())};
    const Vec2 corner{centre.x - source.width / 2, centre.y - source.height / 2};
    for (int i = 0; i < 16 && rimWidth > 0; ++i) {
        const float a = static_cast<float>(i) * engine::PI / 8;
        p.DrawImage(glyphs, source, engine::Affine2D::Translation({corner.x + std::cos(a) * rimWidth, corner.y + std::sin(a) * rimWidth}), rim);
    }
    p.DrawImage(glyphs, source, engine::Affine2D::Translation(corner), fill);
}

engine::Image DrawPicture(const Variant& v) {
    engine::Image picture(WIDTH, HEIGHT);
    Painter p(picture);
    p.Clear(v.sky);
    const float potX = v.potOnLeft ? 330.0f : 870.0f;
    Sunburst(p, {potX, 250}, v.ray);
    // The floor the pot stands on.
    p.FillRect({0, 0, WIDTH, 90}, CREAM);
    p.FillRect({0, 86, WIDTH, 8}, CHEESE_STROKE);
    DrawPot(p, {potX, 96}, 1.0f);
    const float cheeseX = v.potOnLeft ? potX + 210 : potX - 210;
    DrawCheese(p, {cheeseX, 510}, v.cheeseTilt, {potX + (v.potOnLeft ? 60.0f : -60.0f), 345});
    const float textX = v.potOnLeft ? 840.0f : 360.0f;
    DrawTitle(p, "cheesepot", 132, {textX, 330}, WHITE, INK, 9);
    DrawTitle(p, v.caption, 40, {textX, 215}, INK, WHITE, 5);
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    if (argc > 2) {
        std::fprintf(stderr, "usage: cheesepot-shareart [output folder]\n");
        return 2;
    }
    if (!engine::Font::Available()) {
        std::fprintf(stderr, "cheesepot-shareart: no font with Japanese glyphs found\n");
        return 1;
    }
    const std::filesystem::path folder = argc == 2 ? std::filesystem::path(argv[1]) : engine::Paths::AssetPath() / "ShareImages";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int n = 0;
    for (const Variant& v : VARIANTS) {
        const std::filesystem::path file = folder / engine::Format("img_share_{0}.png", ++n);
        if (auto written = DrawPicture(v).WritePng(file); !written) {
            std::fprintf(stderr, "cheesepot-shareart: %s\n", written.ErrorText().c_str());
            return 1;
        }
        std::printf("%s\n", file.string().c_str());
    }
    return 0;
}
