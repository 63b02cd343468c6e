// cheesepot-titleart [output folder]: draws the title screen's pictures with the engine's
// software painter and writes them as PNG files (default folder: <assets>/Sprites/1_top): the
// logo, the start button and its upper half, the hot pot, the round buttons (sound on and off,
// information, social page, cross-promotion), the level-selection button and the banners of the
// cross-promotion popup. The same run always gives the same pictures.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Math.h"
#include "engine/platform/Image.h"
#include "engine/platform/Translation.h"
#include "engine/render/Painter.h"
#include "scenes/PaintedArt.h"
#include "scenes/templates/Art.h"
#include "stagedata/Consts.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vec2;
using namespace cheesepot::art;  // the game's palette

constexpr Color SKY_DARK = Color::FromBytes(0x2A, 0x7F, 0x96);
constexpr Color MUTED = Color::FromBytes(0xB0, 0xA8, 0x9E);

// An arc of a ring around centre from a0 to a1 (radians), as a polygon of the given thickness.
std::vector<Vec2> Arc(Vec2 centre, float radius, float thickness, float a0, float a1) {
    std::vector<Vec2> points;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        points.push_back({centre.x + std::cos(a) * (radius + thickness / 2), centre.y + std::sin(a) * (radius + thickness / 2)});
    }
    for (int i = steps; i >= 0; --i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
        points.push_back({centre.x + std::cos(a) * (radius - thickness / 2), centre.y + std::sin(a) * (radius - thickness / 2)});
    }
    return points;
}

// A thick line with round ends.
void Bar(Painter& p, Vec2 a, Vec2 b, float width, Color color) {
    p.StrokeLine(a, b, width, color);
    p.FillCircle(a, width / 2, color);
    p.FillCircle(b, width / 2, color);
}

// A round button face: a soft shadow, the disc and its rim; the icon is drawn over it.
engine::Image RoundButton(Color fill, Color rim, const std::function<void(Painter&, Vec2, float)>& icon) {
    constexpr int SIZE = 240;
    engine::Image picture(SIZE, SIZE);
    Painter p(picture);
    const Vec2 c{SIZE / 2.0f, SIZE / 2.0f + 6};
    const float r = 104;
    p.FillCircle({c.x, c.y - 12}, r, Color{0, 0, 0, 0.18f});
    p.FillCircle(c, r, rim);
    p.FillCircle(c, r - 10, fill);
    Shape(p, engine::EllipsePoints({c.x, c.y + 46}, {62, 26}), WHITE.WithAlpha(0.35f), 0, {});
    icon(p, c, r);
    return picture;
}

void Speaker(Painter& p, Vec2 c, Color color) {
    const float x = c.x - 30;
    Shape(p, engine::RoundedRectPoints({x - 34, c.y - 20, 30, 40}, 6), color, 0, {});
    Shape(p, {{x - 8, c.y - 20}, {x + 26, c.y - 46}, {x + 26, c.y + 46}, {x - 8, c.y + 20}}, color, 0, {});
}

engine::Image SoundOn() {
    return RoundButton(PAPER, CHEESE_STROKE, [](Painter& p, Vec2 c, float) {
        Speaker(p, c, INK);
        for (float radius : {30.0f, 56.0f})
            Shape(p, Arc({c.x + 4, c.y}, radius, 13, -0.8f, 0.8f), INK, 0, {});
    });
}

engine::Image SoundOff() {
    return RoundButton(PAPER, MUTED, [](Painter& p, Vec2 c, float) {
        Speaker(p, c, MUTED);
        Bar(p, {c.x + 14, c.y - 26}, {c.x + 62, c.y + 26}, 14, POT);
        Bar(p, {c.x + 14, c.y + 26}, {c.x + 62, c.y - 26}, 14, POT);
    });
}

engine::Image Info() {
    return RoundButton(PAPER, CHEESE_STROKE, [](Painter& p, Vec2 c, float) {
        p.FillCircle({c.x, c.y + 44}, 15, INK);
        Shape(p, engine::RoundedRectPoints({c.x - 13, c.y - 52, 26, 74}, 12), INK, 0, {});
        Shape(p, engine::RoundedRectPoints({c.x - 30, c.y - 52, 60, 16}, 7), INK, 0, {});
    });
}

// A speech bubble with three dots: the studio's social page.
engine::Image Social() {
    return RoundButton(SKY, SKY_DARK, [](Painter& p, Vec2 c, float) {
        Shape(p, engine::RoundedRectPoints({c.x - 58, c.y - 30, 116, 80}, 30), WHITE, 0, {});
        Shape(p, {{c.x - 34, c.y - 26}, {c.x - 48, c.y - 58}, {c.x - 6, c.y - 28}}, WHITE, 0, {});
        for (float dx : {-28.0f, 0.0f, 28.0f}) p.FillCircle({c.x + dx, c.y + 10}, 9, SKY_DARK);
    });
}

// A gift box: the cross-promotion popup.
engine::Image More() {
    return RoundButton(POT_RIM, POT_DARK, [](Painter& p, Vec2 c, float) {
        Shape(p, engine::RoundedRectPoints({c.x - 50, c.y - 52, 100, 72}, 8), WHITE, 0, {});
        Shape(p, engine::RoundedRectPoints({c.x - 58, c.y + 18, 116, 28}, 8), WHITE, 0, {});
        p.FillRect({c.x - 9, c.y - 52, 18, 98}, CHEESE_STROKE);
        Shape(p, engine::EllipsePoints({c.x - 22, c.y + 56}, {22, 13}), CHEESE, 5, CHEESE_STROKE);
        Shape(p, engine::EllipsePoints({c.x + 22, c.y + 56}, {22, 13}), CHEESE, 5, CHEESE_STROKE);
    });
}

// The wide button to the level selection: a grid of stage cells and its label.
engine::Image Levels() {
    constexpr int W = 600, H = 220;
    engine::Image picture(W, H);
    Painter p(picture);
    const Rect face{20, 26, W - 40, H - 50};
    Shape(p, engine::RoundedRectPoints({face.x, face.y - 12, face.width, face.height}, face.height / 2), Color{0, 0, 0, 0.18f}, 0, {});
    Shape(p, engine::RoundedRectPoints(face, face.height / 2), LEAF, 10, LEAF_DARK);
    Shape(p, engine::RoundedRectPoints({face.x + 50, face.y + face.height - 56, face.width - 100, 30}, 15), WHITE.WithAlpha(0.3f), 0, {});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            Shape(p, engine::RoundedRectPoints({92.0f + col * 44, 70.0f + row * 44, 36, 36}, 8), WHITE, 0, {});
    DrawTitle(p, engine::Tr("ステージ"), 84, {W / 2.0f + 50, H / 2.0f + 4}, WHITE, LEAF_DARK, 6, 400);
    return picture;
}

// The cheese block of the start button with its label. upperHalfOnly keeps the part above the
// middle, cut straight, with the rest left clear.
engine::Image StartButton(bool upperHalfOnly) {
    constexpr int W = 720, H = 380;
    engine::Image picture(W, H);
    Painter p(picture);
    const Rect block{30, 40, W - 60, H - 70};
    Shape(p, engine::RoundedRectPoints({block.x, block.y - 14, block.width, block.height}, 48), Color{0, 0, 0, 0.16f}, 0, {});
    Shape(p, engine::RoundedRectPoints(block, 48), CHEESE, 12, CHEESE_STROKE);
    for (Vec2 hole : {Vec2{110, 270}, Vec2{620, 250}, Vec2{560, 100}, Vec2{150, 110}, Vec2{330, 300}})
        p.FillCircle(hole, hole.x < 200 || hole.x > 600 ? 26 : 16, CHEESE_HOLE);
    Shape(p, engine::RoundedRectPoints({block.x + 40, block.y + block.height - 44, block.width - 80, 22}, 11), WHITE.WithAlpha(0.45f), 0, {});
    DrawTitle(p, engine::Tr("スタート"), 120, {W / 2.0f, H / 2.0f + 6}, WHITE, POT_DARK, 10, W - 160);
    if (upperHalfOnly)
        for (int y = 0; y < H / 2; ++y)
            for (int x = 0; x < W; ++x) picture.SetPixel(x, y, {});
    return picture;
}

engine::Image HotPot() {
    constexpr int W = 900, H = 760;
    engine::Image picture(W, H);
    Painter p(picture);
    DrawPot(p, {W / 2.0f, 110}, 2.1f);
    // A wedge of cheese already melting in the broth.
    Shape(p, {{W / 2.0f - 90, 700}, {W / 2.0f + 60, 740}, {W / 2.0f + 40, 660}, {W / 2.0f - 70, 640}}, CHEESE, 8, CHEESE_STROKE);
    return picture;
}

// Painted at the size the title shows it (840 × 428 reference pixels, drawn 1:1 on a 1080 × 1920
// screen and at exactly half on 540 × 960, where the bilinear sample averages whole pixels), in
// the measures of a 1100 × 560 drawing.
engine::Image Logo() {
    constexpr int W = 840, H = 428;
    constexpr float S = 840.0f / 1100.0f;
    engine::Image picture(W, H);
    Painter p(picture);
    // Drips of cheese running from under the name, each ending in a drop.
    for (auto [x, length] : {std::pair{250.0f, 62.0f}, {455.0f, 40.0f}, {700.0f, 70.0f}, {870.0f, 34.0f}}) {
        Shape(p, {{(x - 20) * S, 290 * S}, {(x + 20) * S, 290 * S}, {(x + 9) * S, (262 - length) * S}, {(x - 9) * S, (262 - length) * S}},
              CHEESE, 0, {});
        p.FillCircle({x * S, (262 - length) * S}, 17 * S, CHEESE);
        p.FillCircle({(x - 5) * S, (266 - length) * S}, 5 * S, WHITE.WithAlpha(0.7f));
    }
    DrawTitle(p, engine::Tr("ミルネラ鍋"), static_cast<int>(196 * S), {W / 2.0f, 340 * S}, CHEESE, INK, 16 * S, W - 40 * S);
    const Rect ribbon{160 * S, 40 * S, 780 * S, 110 * S};
    Shape(p, engine::RoundedRectPoints({ribbon.x, ribbon.y - 10 * S, ribbon.width, ribbon.height}, 55 * S), Color{0, 0, 0, 0.16f}, 0, {});
    Shape(p, engine::RoundedRectPoints(ribbon, 55 * S), POT, 8 * S, POT_DARK);
    DrawTitle(p, engine::Tr("チーズを切って鍋に落とそう！"), static_cast<int>(50 * S), {W / 2.0f, ribbon.y + ribbon.height / 2}, WHITE, POT_DARK,
              3 * S, ribbon.width - 70 * S);
    return picture;
}

// A banner of the cross-promotion popup: a colour, a small pot and its line (the cell shows the
// title over it).
engine::Image Banner(Color colour, const std::string& line) {
    constexpr int W = 840, H = 240;
    engine::Image picture(W, H);
    Painter p(picture);
    Shape(p, engine::RoundedRectPoints({6, 6, W - 12, H - 12}, 36), colour, 8, Darker(colour));
    for (int i = 0; i < 8; ++i) {
        const float a0 = static_cast<float>(i) * engine::PI / 4, a1 = a0 + engine::PI / 8;
        const Vec2 c{130, 80};
        p.FillPolygon(std::vector<Vec2>{c, {c.x + std::cos(a0) * 150, c.y + std::sin(a0) * 150},
                                        {c.x + std::cos(a1) * 150, c.y + std::sin(a1) * 150}},
                      WHITE.WithAlpha(0.12f));
    }
    DrawPot(p, {130, 44}, 0.5f);
    DrawTitle(p, engine::Tr(line), 36, {530, 70}, INK, WHITE, 3, 2 * (W - 530) - 40);
    return picture;
}

// What the program paints, under the names the title loads.
std::vector<NamedPicture> Pictures() {
    return {
        {"logo", Logo, true},
        {"btn_start", [] { return StartButton(false); }, true},
        {"btn_start_top_half", [] { return StartButton(true); }, true},
        {"hotpot", HotPot},
        {"btn_h_sound", SoundOn},
        {"btn_h_sound_off", SoundOff},
        {"btn_h_info", Info},
        {"btn_h_social", Social},
        {"btn_h_more", More},
        {"btn_h_levels", Levels, true},
        {"own_ad_site", [] { return Banner(SKY, engine::TextId("遊び方やお知らせはこちら")); }, true},
        {"own_ad_social", [] { return Banner(LEAF, engine::TextId("新しいステージの情報をお届け")); }, true},
        {"own_ad_review", [] { return Banner(ACCENT, engine::TextId("ストアでレビューを書こう")); }, true},
    };
}

}  // namespace

int main(int argc, char** argv) {
    engine::App::SetIdentity(cheesepot::Consts::AppIdentity());
    return PaintPictures(argc, argv, "cheesepot-titleart", std::filesystem::path("Sprites") / "1_top", Pictures);
}
