/*
 * Checks that DecomposeConvex yields polygons Box2D can use, for fixed shapes, degenerate input
 * and random outlines with the pieces cut from them. Results that should contain parts go through
 * ExpectBox2DParts, which examines each part's geometry, builds a real Box2D shape from it and
 * compares the summed area with the outline's. Callers pass mayWeld where close points may be
 * merged, which loosens only that area comparison. Input with nothing usable must give an empty
 * list.
 */
#include "engine/geometry/ConvexDecomposition.h"

#include <box2d/b2_polygon_shape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/geometry/PolygonSplit.h"
#include "Shapes.h"

namespace engine {
namespace {

// Goes counter-clockwise from (radius, 0) and does not repeat the first point at the end, since an
// outline closes by itself.
Polygon Circle(int points, float radius) {
    Polygon p;
    for (int i = 0; i < points; ++i) {
        double angle = 6.283185307179586 * i / points;
        p.push_back({static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))});
    }
    return p;
}

double Perimeter(const Polygon& p) {
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) sum += Vec2::Distance(p[i], p[(i + 1) % p.size()]);
    return sum;
}

// Parts are strictly convex, small enough for Box2D, accepted by it unchanged, and tile the outline.
// Welding moves the outline by at most the weld distance, which bounds what the area may lose.
void ExpectBox2DParts(const Polygon& outline, const std::vector<Polygon>& parts, const std::string& name,
                      bool mayWeld = false) {
    double total = 0;
    for (const Polygon& part : parts) {
        // Box2D's Set requires a point count within these limits, so the checks must stop before
        // it is called. An ASSERT leaves only this helper, and the caller's loop goes on with its
        // next case.
        ASSERT_GE(part.size(), 3u) << name;
        ASSERT_LE(part.size(), static_cast<size_t>(BOX2D_MAX_POLYGON_VERTICES)) << name;
        for (size_t i = 0; i < part.size(); ++i) {
            Vec2 a = part[i], b = part[(i + 1) % part.size()], c = part[(i + 2) % part.size()];
            // A positive cross product is a left turn. Demanding it at every corner rules out
            // clockwise parts, and also straight corners, where it would be 0.
            EXPECT_GT(Vec2::Cross(b - a, c - b), 0.0f) << name << ": not strictly convex";
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Vec2::Distance(part[i], part[j]), BOX2D_WELD_DISTANCE) << name << ": points would weld";
        }
        std::vector<b2Vec2> points;
        for (Vec2 p : part) points.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(points.data(), static_cast<int32>(points.size()));
        // Set merges points that are too close and builds a convex hull from the rest, so a
        // different count means that it dropped some.
        EXPECT_EQ(shape.m_count, static_cast<int32>(part.size())) << name << ": Box2D changed the part";
        // With density 1 the mass equals the area, so Box2D's own figure can be compared with
        // ours.
        b2MassData mass;
        shape.ComputeMass(&mass, 1.0f);
        EXPECT_NEAR(mass.mass, Area(part), 1e-4 * Area(part)) << name;
        total += Area(part);
    }
    double area = Area(outline);
    // Overlapping parts would raise the sum and gaps would lower it. Welding may cost up to a
    // strip as wide as the weld distance along the whole perimeter.
    EXPECT_NEAR(total, area, mayWeld ? BOX2D_WELD_DISTANCE * Perimeter(outline) : 1e-6 * area) << name;
}

TEST(ConvexDecomposition, Shapes) {
    struct Case {
        const char* name;
        Polygon outline;
        size_t maxParts;  // at most 2r + 1 for r reflex points; a convex n-gon needs ceil((n - 2) / 6)
    };
    Polygon clockwiseU = shapes::UShape();
    std::reverse(clockwiseU.begin(), clockwiseU.end());
    // The 64-point circle has no reflex point and needs ceil(62 / 6) = 11 parts. The comb's three
    // gaps have two reflex points each, which allows 2 * 6 + 1 = 13.
    const Case cases[] = {
        {"square", shapes::Square(), 1},
        {"octagon", Circle(8, 1.0f), 1},
        {"U", shapes::UShape(), 3},
        {"U clockwise", clockwiseU, 3},
        {"64-point star", shapes::Star(32, 1.0f, 0.6f), 40},
        {"64-point circle", Circle(64, 0.5f), 11},
        {"comb", {{0, 0}, {5, 0}, {5, 2}, {4.5f, 2}, {4.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 2}, {3, 2}, {3, 0.5f},
                  {2, 0.5f}, {2, 2}, {1.5f, 2}, {1.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}, 13},
        {"spiral", {{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 5},
                    {5, 5}, {5, 1}, {0, 1}}, 14},
        {"tiny but valid", {{0, 0}, {0.01f, 0}, {0.01f, 0.01f}, {0, 0.01f}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Polygon> parts = DecomposeConvex(c.outline);
        EXPECT_GE(parts.size(), 1u) << c.name;
        EXPECT_LE(parts.size(), c.maxParts) << c.name;
        ExpectBox2DParts(c.outline, parts, c.name);
    }
}

TEST(ConvexDecomposition, RespectsASmallerVertexLimit) {
    ConvexDecompositionOptions options;
    options.maxVertices = 4;
    // A 32-gon consists of 30 triangles and a part with four points covers two of them, so at
    // least 15 parts are needed here.
    std::vector<Polygon> parts = DecomposeConvex(Circle(32, 1.0f), options);
    for (const Polygon& part : parts) EXPECT_LE(part.size(), 4u);
    ExpectBox2DParts(Circle(32, 1.0f), parts, "quads");
}

TEST(ConvexDecomposition, DropsWhatBox2DWouldRefuse) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Polygon outline;
    };
    // In the needle two points lie only 0.0004 apart; once they are welded, two points remain and
    // no area.
    const Case cases[] = {
        {"sliver", {{0, 0}, {1, 0}, {0.5f, 1e-7f}}},
        {"points closer than the weld distance", {{0, 0}, {0.002f, 0}, {0.001f, 0.002f}}},
        {"needle", {{0, 0}, {2, 0}, {2, 0.0004f}}},
        {"two points", {{0, 0}, {1, 1}}},
        {"nan", {{0, 0}, {1, 0}, {nan, 1}}},
        {"flat", {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) EXPECT_TRUE(DecomposeConvex(c.outline).empty()) << c.name;
}

TEST(ConvexDecomposition, WeldsClosePointsInsteadOfFailing) {
    // A square whose corner is doubled by a point 1 mm away, and a narrow neck 2 mm wide.
    Polygon doubled = {{0, 0}, {1, 0}, {1, 1}, {0.999f, 1}, {0, 1}};
    ExpectBox2DParts(doubled, DecomposeConvex(doubled), "doubled corner", true);
    // The neck is 0.002 wide and 1 high, so losing it costs 0.002 of area, well within the weld
    // distance times a perimeter of about 10.
    Polygon neck = {{0, 0}, {1, 0}, {1, 1}, {0.501f, 1}, {0.501f, 2}, {1, 2}, {1, 3}, {0, 3}, {0, 2},
                    {0.499f, 2}, {0.499f, 1}, {0, 1}};
    ExpectBox2DParts(neck, DecomposeConvex(neck), "narrow neck", true);
}

TEST(ConvexDecomposition, RandomOutlinesAndTheirPieces) {
    // The fixed seed gives the same outlines on each run, so a round named in a failure can be
    // repeated.
    shapes::Rng rng(4242);
    for (int round = 0; round < 300; ++round) {
        Polygon outline = shapes::RandomStar(rng, rng.Int(5, 64));
        for (Vec2& p : outline) p = p * 2.0f;
        std::string name = "round " + std::to_string(round);
        ExpectBox2DParts(outline, DecomposeConvex(outline), name);
        double angle = rng.Uniform(0, 3.14159);
        Vec2 d{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
        // A cut that passes close to a corner can leave points nearly on top of each other, so the
        // pieces are checked with the welding tolerance.
        for (const Polygon& piece : SplitPolygon(outline, d * -3.0f, d * 3.0f).pieces)
            ExpectBox2DParts(piece, DecomposeConvex(piece), name + " piece", true);
    }
}

}  // namespace
}  // namespace engine
