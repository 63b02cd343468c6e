/*
 * Paints the lock, star, stage frame and level pictures at whatever pixel size the caller asks
 * for. Each public painter makes its own image, derives a scale from the requested size and draws
 * from back to front, so later shapes cover earlier ones. The private helpers build outlines or
 * paint parts that several pictures share, and take positions with y growing upwards. No state is
 * kept between calls.
 */
#include "scenes/SelectionArt.h"

#include <cmath>
#include <vector>

#include "engine/core/Text.h"
#include "engine/render/Painter.h"
#include "engine/platform/Translation.h"
#include "scenes/PaintedArt.h"
#include "scenes/templates/Art.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"

namespace cheesepot::selection_art {
namespace {

using engine::Painter;
using engine::Rect;

constexpr Color STAR_FILL = art::STAR_GOLD;
constexpr Color STAR_STROKE = Color::FromBytes(0xE0, 0x8A, 0x10);
constexpr Color STAR_SHINE = Color::FromBytes(0xFF, 0xE9, 0x8C);
constexpr Color EMPTY_FILL = Color::FromBytes(0xE4, 0xD9, 0xC8);
constexpr Color EMPTY_STROKE = Color::FromBytes(0xB8, 0xA5, 0x8C);
constexpr Color LOCK_BODY = Color::FromBytes(0xB8, 0xC6, 0xCE);

// Linear blend, alpha included: t = 0 gives a, t = 1 gives b. t is not clamped, so keep it within
// 0 to 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Ten corners, 36 degrees apart, starting at the top: even ones lie on radius, odd ones on inner *
// radius. A smaller inner makes thinner spikes.
std::vector<Vec2> StarPoints(Vec2 centre, float radius, float inner = 0.48f) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0 ? 1.0f : inner) * radius;
        const float a = engine::PI / 2 + static_cast<float>(i) * engine::PI / 5;
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return points;
}

void PaintStar(Painter& p, float side, Color fill, Color stroke, bool shine) {
    // The centre sits a little below the middle because a star reaches further up than down: its
    // tip is at 0.47 + 0.44 = 0.91 of the side, its lower points at about 0.11. That leaves
    // similar room for the stroke at both ends.
    const Vec2 c{side / 2, side * 0.47f};
    const float r = side * 0.44f;
    art::Shape(p, StarPoints(c, r, 0.5f), fill, side * 0.06f, stroke);
    if (shine) {
        p.FillPolygon(StarPoints({c.x - r * 0.1f, c.y + r * 0.12f}, r * 0.42f, 0.5f), STAR_SHINE);
        p.FillCircle({c.x - r * 0.32f, c.y + r * 0.3f}, r * 0.08f, art::WHITE.WithAlpha(0.9f));
    }
}

// The shackle: a thick arch over the body, legs reaching down to bottom (unit u = side / 256).
std::vector<Vec2> Shackle(float u, Vec2 centre, float bottomLeft, float bottomRight) {
    constexpr float OUTER = 62, INNER = 38;
    std::vector<Vec2> points;
    // One closed outline: up the outer right side, over the arch to the left leg, then back along
    // the inner arch.
    points.push_back({centre.x + OUTER * u, bottomRight});
    for (int i = 0; i <= 24; ++i) {
        const float a = engine::PI * static_cast<float>(i) / 24;
        points.push_back({centre.x + OUTER * u * std::cos(a), centre.y + OUTER * u * std::sin(a)});
    }
    points.push_back({centre.x - OUTER * u, bottomLeft});
    points.push_back({centre.x - INNER * u, bottomLeft});
    // Runs backwards, from left to right; in the other direction the outline would cross itself.
    for (int i = 24; i >= 0; --i) {
        const float a = engine::PI * static_cast<float>(i) / 24;
        points.push_back({centre.x + INNER * u * std::cos(a), centre.y + INNER * u * std::sin(a)});
    }
    points.push_back({centre.x + INNER * u, bottomRight});
    return points;
}

// Call it after the shackle is painted: the body's top edge, at 30 + 118 = 148u, has to cover the
// leg ends that reach below it.
void PaintLockBody(Painter& p, float u, Color body, Color bodyStroke) {
    p.FillPolygon(engine::EllipsePoints({128 * u, 24 * u}, {84 * u, 12 * u}), art::INK.WithAlpha(0.18f));
    art::Shape(p, engine::RoundedRectPoints({44 * u, 30 * u, 168 * u, 118 * u}, 26 * u), body, 8 * u, bodyStroke);
    // The spots take their colour from the body, so they suit both the steel and the cheese lock.
    for (Vec2 hole : {Vec2{74, 118}, Vec2{186, 58}, Vec2{176, 126}})
        p.FillCircle({hole.x * u, hole.y * u}, 9 * u, art::Darker(body, 0.9f));
    p.FillPolygon(engine::RoundedRectPoints({58 * u, 46 * u, 16 * u, 86 * u}, 8 * u), art::WHITE.WithAlpha(0.35f));
    // The keyhole.
    p.FillCircle({128 * u, 98 * u}, 15 * u, art::INK);
    // The slot starts at 96u, inside the round hole centred at 98u, so the two join without a gap.
    p.FillPolygon(std::vector<Vec2>{{119 * u, 96 * u}, {137 * u, 96 * u}, {132 * u, 60 * u}, {124 * u, 60 * u}}, art::INK);
}

void PaintSparkle(Painter& p, Vec2 at, float r, Color color) {
    p.FillPolygon(StarPoints(at, r, 0.22f), color);
}

}  // namespace

Color LevelInk(int levelIndex) { return art::Darker(LevelManager::LevelBackgroundColor(levelIndex), 0.62f); }

// Expects a zero-based index: 0 is shown as level 1. The player's own stages are tested first, as
// their index is a marker and not a number to show.
std::string LevelName(int levelIndex) {
    if (levelIndex == PlayerStages::LEVEL_INDEX) return engine::Tr("マイステージ");
    return engine::Format(engine::Tr("レベル {0}"), levelIndex + 1);
}

engine::Image Lock(int side) {
    engine::Image picture(side, side);
    Painter p(picture);
    // Shapes are laid out on a grid of 256 units: with side = 128, u is 0.5 and an 8u stroke is 4
    // pixels wide.
    const float u = static_cast<float>(side) / 256;
    art::Shape(p, Shackle(u, {128 * u, 150 * u}, 130 * u, 130 * u), art::STEEL_DARK, 7 * u, art::Darker(art::STEEL_DARK));
    PaintLockBody(p, u, LOCK_BODY, art::STEEL_DARK);
    return picture;
}

// With the arch raised to 186u its top is at 186 + 62 = 248u, which leaves 8u for the stroke;
// lifting it further would cut it off. The left leg ends at 160u, 12u clear of the body.
engine::Image OpenLock(int side) {
    engine::Image picture(side, side);
    Painter p(picture);
    const float u = static_cast<float>(side) / 256;
    // Lifted: the left leg out of the body, the right one still in it.
    art::Shape(p, Shackle(u, {128 * u, 186 * u}, 160 * u, 130 * u), art::STEEL, 7 * u, art::STEEL_DARK);
    PaintLockBody(p, u, art::CHEESE, art::CHEESE_STROKE);
    PaintSparkle(p, {40 * u, 200 * u}, 22 * u, art::WHITE);
    PaintSparkle(p, {222 * u, 214 * u}, 16 * u, art::WHITE);
    PaintSparkle(p, {214 * u, 166 * u}, 10 * u, art::WHITE);
    return picture;
}

engine::Image Star(int side) {
    engine::Image picture(side, side);
    Painter p(picture);
    PaintStar(p, static_cast<float>(side), STAR_FILL, STAR_STROKE, true);
    return picture;
}

// Same outline as the filled star, so one can replace the other without a shift.
engine::Image EmptyStar(int side) {
    engine::Image picture(side, side);
    Painter p(picture);
    PaintStar(p, static_cast<float>(side), EMPTY_FILL, EMPTY_STROKE, false);
    return picture;
}

engine::Image StageFrame(int levelIndex, int width) {
    // Pixels per canvas unit; the height follows from it, so the frame keeps the screen's
    // proportions at any width.
    const float s = static_cast<float>(width) / SCREEN_WIDTH;
    const int height = static_cast<int>(std::lround(SCREEN_HEIGHT * s));
    engine::Image picture(width, height);
    Painter p(picture);
    const float h = static_cast<float>(height);
    const Color ink = LevelInk(levelIndex);
    // Canvas rectangles from the top-left corner to the painter's.
    auto box = [&](float left, float top, float right, float bottom) {
        // The canvas measures down from the top, the painter up from the bottom, so the
        // rectangle's origin comes from its bottom edge. With h = 960 and s = 0.5, top 100 and
        // bottom 300 give y = 810 and height 100.
        return Rect{left * s, h - bottom * s, (right - left) * s, (bottom - top) * s};
    };
    // The panel's border: white between two lines of the level's ink.
    const float b = PANEL_BORDER;
    const auto outer = engine::RoundedRectPoints(box(PANEL_LEFT - b, PANEL_TOP - b, PANEL_RIGHT + b, PANEL_BOTTOM + b),
                                                 (PANEL_RADIUS + b) * s, 12);
    // Runs halfway through the border, so a stroke of width b fills it from edge to edge. Each
    // radius grows by the same amount as its rectangle, which keeps the corners concentric.
    const auto middle = engine::RoundedRectPoints(
        box(PANEL_LEFT - b / 2, PANEL_TOP - b / 2, PANEL_RIGHT + b / 2, PANEL_BOTTOM + b / 2), (PANEL_RADIUS + b / 2) * s, 12);
    const auto inner = engine::RoundedRectPoints(box(PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM), PANEL_RADIUS * s, 12);
    // White goes first; the ink lines then cover its two edges.
    p.StrokePolygon(middle, b * s, art::WHITE);
    p.StrokePolygon(outer, 6 * s, ink);
    p.StrokePolygon(inner, 5 * s, ink.WithAlpha(0.6f));
    // The header plate with the level's name.
    const Vec2 c{HEADER_CENTRE.x * s, h - HEADER_CENTRE.y * s};
    const Rect plate{c.x - HEADER_SIZE.x * s / 2, c.y - HEADER_SIZE.y * s / 2, HEADER_SIZE.x * s, HEADER_SIZE.y * s};
    // The plate's shadow: the same shape 10 canvas units lower, painted before the plate.
    p.FillPolygon(engine::RoundedRectPoints({plate.x, plate.y - 10 * s, plate.width, plate.height}, plate.height / 2),
                  art::INK.WithAlpha(0.25f));
    art::Shape(p, engine::RoundedRectPoints(plate, plate.height / 2), art::WHITE, 8 * s, ink);
    art::DrawTitle(p, LevelName(levelIndex), static_cast<int>(std::lround(76 * s)), {c.x, c.y}, ink, art::WHITE, 0,
                   HEADER_SIZE.x * s);
    for (float side : {-1.0f, 1.0f})
        p.FillPolygon(StarPoints({c.x + side * (HEADER_SIZE.x / 2 - 62) * s, c.y}, 26 * s), STAR_FILL);
    return picture;
}

engine::Image LevelPicture(int levelIndex, int side) {
    engine::Image picture(side, side);
    Painter p(picture);
    const float f = static_cast<float>(side);
    // The sky is a quarter of the way to white, and the rays are mixed from the sky, so both
    // follow the level's colour.
    const Color sky = Mix(LevelManager::LevelBackgroundColor(levelIndex), art::WHITE, 0.25f);
    p.Clear(sky);
    art::Sunburst(p, {f / 2, f * 0.42f}, Mix(sky, art::WHITE, 0.22f), f * 1.5f);
    p.FillRect({0, 0, f, f * 0.16f}, art::CREAM);
    // Centred on the table's top edge, from 0.148 to 0.172 of the side, and painted after both
    // areas to hide where they meet.
    p.FillRect({0, f * 0.16f - f * 0.012f, f, f * 0.024f}, art::CHEESE_STROKE);
    const float scale = f / 700;
    art::DrawPot(p, {f * 0.5f, f * 0.19f}, scale);
    // The third argument grows by 6 a level, -12 for index 0 and 0 for index 2, so the pictures
    // differ in more than colour.
    art::DrawCheese(p, {f * 0.6f, f * 0.8f}, -12 + 6 * static_cast<float>(levelIndex), {f * 0.48f, f * 0.62f},
                    scale * 0.75f);
    return picture;
}

}  // namespace cheesepot::selection_art
