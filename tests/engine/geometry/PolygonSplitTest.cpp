#include "engine/geometry/PolygonSplit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Shapes.h"

namespace engine {
namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

Polygon Reversed(const Polygon& p) { return Polygon(p.rbegin(), p.rend()); }

// Area of the outline's part left of the line through a and b, by clipping against the half-plane
// (bridges that clipping leaves across concave gaps have no area).
double LeftArea(const Polygon& outline, Vec2 a, Vec2 b) {
    auto side = [&](Vec2 p) {
        return static_cast<double>(b.x - a.x) * (p.y - a.y) - static_cast<double>(b.y - a.y) * (p.x - a.x);
    };
    double twice = 0;
    std::vector<std::pair<double, double>> clipped;
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        double sp = side(p), sq = side(q);
        if (sp >= 0) clipped.emplace_back(p.x, p.y);
        if ((sp >= 0) != (sq >= 0)) {
            double t = sp / (sp - sq);
            clipped.emplace_back(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
        }
    }
    for (size_t i = 0; i < clipped.size(); ++i) {
        auto [x0, y0] = clipped[i];
        auto [x1, y1] = clipped[(i + 1) % clipped.size()];
        twice += x0 * y1 - x1 * y0;
    }
    return std::abs(twice) / 2;
}

// The rules every split must keep: simple counter-clockwise pieces whose areas add up to the
// outline's, crossings ordered along the segment and lying on it.
void ExpectSoundSplit(const Polygon& outline, Vec2 a, Vec2 b, const SplitResult& split, const std::string& name) {
    const double area = Area(outline);
    const Vec2 d = b - a;
    bool spanning = d.SqrLength() > 0;  // the segment reaches past the outline at both ends
    for (Vec2 p : outline) {
        float u = Vec2::Dot(p - a, d) / d.SqrLength();
        spanning = spanning && u > 0 && u < 1;
    }
    if (split.pieces.empty()) {
        EXPECT_TRUE(split.crossings.empty()) << name;
        if (spanning) {
            // Nothing of the outline lies on one side of the line: it really was not divided.
            double left = LeftArea(outline, a, b);
            EXPECT_TRUE(left <= 1e-5 * area || left >= (1 - 1e-5) * area) << name << ": a cut was missed";
        }
        return;
    }
    EXPECT_GE(split.pieces.size(), 2u) << name;
    EXPECT_GE(split.crossings.size(), 2u) << name;
    double total = 0;
    for (const Polygon& piece : split.pieces) {
        Status valid = ValidateOutline(piece);
        EXPECT_TRUE(valid.Ok()) << name << ": " << (valid.Ok() ? "" : valid.ErrorText());
        EXPECT_GT(SignedArea(piece), 0.0) << name;
        total += Area(piece);
    }
    EXPECT_NEAR(total, area, 1e-5 * area) << name;
    if (spanning) {
        // Every piece lies on one side, and those on the left make up the outline's left part.
        double left = 0;
        for (const Polygon& piece : split.pieces) {
            double lo = 1e9, hi = -1e9;
            for (Vec2 p : piece) {
                double s = Vec2::Cross(d.Normalized(), p - a);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
            }
            EXPECT_TRUE(lo >= -1e-5 || hi <= 1e-5) << name << ": a piece spans the line";
            if (lo >= -1e-5) left += Area(piece);
        }
        EXPECT_NEAR(left, LeftArea(outline, a, b), 1e-5 * area) << name;
    }
    float previous = -1;
    for (Vec2 c : split.crossings) {
        float u = Vec2::Dot(c - a, d) / d.SqrLength();
        EXPECT_GE(u, previous) << name;
        EXPECT_GE(u, -1e-5f) << name;
        EXPECT_LE(u, 1 + 1e-5f) << name;
        EXPECT_NEAR(Vec2::Cross(d.Normalized(), c - a), 0.0f, 1e-4f) << name;
        previous = u;
    }
}

std::vector<double> SortedAreas(const std::vector<Polygon>& pieces) {
    std::vector<double> areas;
    for (const Polygon& p : pieces) areas.push_back(Area(p));
    std::sort(areas.begin(), areas.end());
    return areas;
}

struct SplitCase {
    const char* name;
    Polygon outline;
    Vec2 a, b;
    size_t pieces;
    std::vector<double> areas;  // sorted; empty: not checked
    Vec2 firstCrossing, lastCrossing;  // checked when there are pieces
};

TEST(PolygonSplit, Cases) {
    const Polygon star = shapes::Star(32, 1.0f, 0.6f);  // 64 points, tip straight up
    // Notch from the top whose tip touches y = 1; notch from the bottom whose tip touches y = 2.
    const Polygon notchDown = {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {2, 1}, {1, 3}, {0, 3}};
    const Polygon notchUp = {{0, 0}, {1, 0}, {2, 2}, {3, 0}, {4, 0}, {4, 3}, {0, 3}};
    const Polygon diamond = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const SplitCase cases[] = {
        {"square in two", shapes::Square(), {0.25f, -1}, {0.25f, 2}, 2, {0.25, 0.75}, {0.25f, 0}, {0.25f, 1}},
        {"square clockwise", Reversed(shapes::Square()), {-1, 0.5f}, {2, 0.5f}, 2, {0.5, 0.5}, {0, 0.5f}, {1, 0.5f}},
        {"square from edge to edge", shapes::Square(), {0.5f, 0}, {0.5f, 1}, 2, {0.5, 0.5}, {0.5f, 0}, {0.5f, 1}},
        {"square far from the origin", {{1000, 1000}, {1001, 1000}, {1001, 1001}, {1000, 1001}}, {1000.5f, 990},
         {1000.5f, 1010}, 2, {0.5, 0.5}, {1000.5f, 1000}, {1000.5f, 1001}},
        {"square corner to corner", shapes::Square(), {-1, -1}, {2, 2}, 2, {0.5, 0.5}, {0, 0}, {1, 1}},
        {"square through one corner", shapes::Square(), {0, 0}, {1, 2}, 2, {0.25, 0.75}, {0, 0}, {0.5f, 1}},
        {"U across both arms", shapes::UShape(), {-1, 2}, {4, 2}, 3, {1, 1, 5}, {0, 2}, {3, 2}},
        {"U across both arms backwards", shapes::UShape(), {4, 2}, {-1, 2}, 3, {1, 1, 5}, {3, 2}, {0, 2}},
        {"U through one arm, ending in the other", shapes::UShape(), {-1, 2}, {2.5f, 2}, 2, {1, 6}, {0, 2}, {1, 2}},
        {"U ending inside the first arm", shapes::UShape(), {-1, 2}, {0.5f, 2}, 0, {}, {}, {}},
        {"U along the notch floor", shapes::UShape(), {-1, 1}, {4, 1}, 3, {2, 2, 3}, {0, 1}, {3, 1}},
        {"U along the notch floor backwards", shapes::UShape(), {4, 1}, {-1, 1}, 3, {2, 2, 3}, {3, 1}, {0, 1}},
        {"star through the centre", star, {-2, 0.05f}, {2, -0.05f}, 2, {}, {}, {}},
        {"star across three tips", star, {-2, 0.95f}, {2, 0.95f}, 4, {}, {}, {}},
        {"notch tip touching from above", notchDown, {-1, 1}, {5, 1}, 3, {3, 3, 4}, {0, 1}, {4, 1}},
        {"notch tip touching from above, backwards", notchDown, {5, 1}, {-1, 1}, 3, {3, 3, 4}, {4, 1}, {0, 1}},
        {"notch tip touching from below", notchUp, {-1, 2}, {5, 2}, 3, {3, 3, 4}, {0, 2}, {4, 2}},
        {"notch tip touching from below, backwards", notchUp, {5, 2}, {-1, 2}, 3, {3, 3, 4}, {4, 2}, {0, 2}},
        {"touching a corner", diamond, {-2, 1}, {2, 1}, 0, {}, {}, {}},
        {"touching a corner from inside the line", diamond, {0, 1}, {0, 3}, 0, {}, {}, {}},
        {"along the top edge", shapes::Square(), {-1, 1}, {2, 1}, 0, {}, {}, {}},
        {"along the bottom edge", shapes::Square(), {-1, 0}, {2, 0}, 0, {}, {}, {}},
        {"along part of an edge", shapes::Square(), {0.2f, 0}, {0.6f, 0}, 0, {}, {}, {}},
        {"misses", shapes::Square(), {2, -1}, {2, 2}, 0, {}, {}, {}},
        {"stops short", shapes::Square(), {-2, 0.5f}, {-0.5f, 0.5f}, 0, {}, {}, {}},
        {"ends inside", shapes::Square(), {-1, 0.5f}, {0.5f, 0.5f}, 0, {}, {}, {}},
        {"starts and ends inside", shapes::Square(), {0.2f, 0.5f}, {0.8f, 0.5f}, 0, {}, {}, {}},
        {"zero length inside", shapes::Square(), {0.5f, 0.5f}, {0.5f, 0.5f}, 0, {}, {}, {}},
        {"zero length on the outline", shapes::Square(), {0.5f, 0}, {0.5f, 0}, 0, {}, {}, {}},
        {"nan segment", shapes::Square(), {NaN, 0.5f}, {2, 0.5f}, 0, {}, {}, {}},
        {"infinite segment", shapes::Square(), {-INF, 0.5f}, {INF, 0.5f}, 0, {}, {}, {}},
        {"nan outline", {{0, 0}, {1, 0}, {1, NaN}, {0, 1}}, {-1, 0.5f}, {2, 0.5f}, 0, {}, {}, {}},
        {"two-point outline", {{0, 0}, {1, 0}}, {0.5f, -1}, {0.5f, 1}, 0, {}, {}, {}},
        {"flat outline", {{0, 0}, {1, 0}, {2, 0}}, {0.5f, -1}, {0.5f, 1}, 0, {}, {}, {}},
    };
    for (const SplitCase& c : cases) {
        SplitResult split = SplitPolygon(c.outline, c.a, c.b);
        EXPECT_EQ(split.pieces.size(), c.pieces) << c.name;
        ExpectSoundSplit(c.outline, c.a, c.b, split, c.name);
        if (!c.areas.empty() && split.pieces.size() == c.areas.size()) {
            std::vector<double> areas = SortedAreas(split.pieces);
            for (size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1e-5) << c.name;
        }
        if (c.pieces > 0 && !split.crossings.empty() && c.areas.size() == c.pieces) {
            EXPECT_TRUE(ApproximatelyEqual(split.crossings.front(), c.firstCrossing)) << c.name;
            EXPECT_TRUE(ApproximatelyEqual(split.crossings.back(), c.lastCrossing)) << c.name;
        }
    }
}

TEST(PolygonSplit, UShapeReportsEveryCrossingInOrder) {
    SplitResult split = SplitPolygon(shapes::UShape(), {-1, 2}, {4, 2});
    std::vector<Vec2> expected = {{0, 2}, {1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(split.crossings, expected);
}

TEST(PolygonSplit, StarTipsComeOffWhole) {
    // The three tips above y = 0.95 are cut off; each lies above the line, the rest below it.
    SplitResult split = SplitPolygon(shapes::Star(32, 1.0f, 0.6f), {-2, 0.95f}, {2, 0.95f});
    ASSERT_EQ(split.pieces.size(), 4u);
    EXPECT_EQ(split.crossings.size(), 6u);
    int above = 0;
    for (const Polygon& piece : split.pieces) {
        Bounds box = BoundingBox(piece);
        if (box.min.y >= 0.95f - 1e-5f) ++above;
        else EXPECT_LE(box.max.y, 0.95f + 1e-5f);
    }
    EXPECT_EQ(above, 3);
}

// Random cuts of random star-shaped outlines: the pieces tile the outline.
TEST(PolygonSplit, RandomCutsConserveArea) {
    shapes::Rng rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        Polygon outline = shapes::RandomStar(rng, rng.Int(5, 64));
        Vec2 a, b;
        bool spanning = round % 2 == 0;
        if (spanning) {
            // A line through a point near the centre, with both ends outside the outline.
            double angle = rng.Uniform(0, 6.283185307179586);
            Vec2 through{static_cast<float>(rng.Uniform(-0.03, 0.03)), static_cast<float>(rng.Uniform(-0.03, 0.03))};
            Vec2 d{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
            a = through - d * 2.5f;
            b = through + d * 2.5f;
        } else {
            a = {static_cast<float>(rng.Uniform(-1.2, 1.2)), static_cast<float>(rng.Uniform(-1.2, 1.2))};
            b = {static_cast<float>(rng.Uniform(-1.2, 1.2)), static_cast<float>(rng.Uniform(-1.2, 1.2))};
        }
        SplitResult split = SplitPolygon(outline, a, b);
        std::string name = "round " + std::to_string(round);
        ExpectSoundSplit(outline, a, b, split, name);
        if (!spanning) continue;
        // Every point of the outline lies at least 0.2 from the origin, 2π/3 apart at most, so a
        // disc of radius 0.1 around the origin lies inside and the line runs through it.
        EXPECT_GE(split.pieces.size(), 2u) << name;
    }
}

// Outlines and cuts on an integer grid, so cut lines run through points and along edges all the time.
TEST(PolygonSplit, GridCutsThroughPointsConserveArea) {
    shapes::Rng rng(77);
    int checked = 0, withPieces = 0;
    for (int round = 0; round < 3000; ++round) {
        Polygon outline = shapes::RandomStar(rng, rng.Int(5, 24));
        for (Vec2& p : outline) p = {std::round(p.x * 8), std::round(p.y * 8)};
        if (!ValidateOutline(outline).Ok()) continue;
        ++checked;
        Vec2 a{static_cast<float>(rng.Int(-10, 10)), static_cast<float>(rng.Int(-10, 10))};
        Vec2 b{static_cast<float>(rng.Int(-10, 10)), static_cast<float>(rng.Int(-10, 10))};
        if (round % 2 == 0) {
            // A long line through a grid point, often horizontal so that it runs along edges.
            Vec2 d{static_cast<float>(rng.Int(-3, 3)), static_cast<float>(round % 4 == 0 ? 0 : rng.Int(-3, 3))};
            if (d.x == 0 && d.y == 0) d.x = 1;
            b = a + d * 12.0f;
            a = a - d * 12.0f;
        }
        SplitResult split = SplitPolygon(outline, a, b);
        withPieces += !split.pieces.empty();
        ExpectSoundSplit(outline, a, b, split, "grid round " + std::to_string(round));
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(withPieces, 300);
}

}  // namespace
}  // namespace engine
