/*
 * Runs DecomposeConvex over a table of small outlines and judges the parts by plain geometry,
 * without building Box2D shapes: their size, winding, total area and centre, and whether a second
 * call gives the same result. Regular, Star and Comb generate counter-clockwise outlines for the
 * table. Two more tests cover a very thin outline, for which no parts at all is acceptable, and
 * outlines without area, for which it is required.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/ConvexDecomposition.h"

using engine::DecomposeConvex;


using engine::Vec2;

namespace {

std::vector<Vec2> Regular(int n, float r) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * engine::PI * i / n;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// Points alternate between radius 1 and 0.4, starting with a tip at (1, 0). Star(5) therefore has
// ten points, five of them reflex.
std::vector<Vec2> Star(int tips) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * tips; ++i) {
        float a = engine::PI * i / tips;
        float r = i % 2 ? 0.4f : 1.0f;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// The base runs right along y = 0, then the teeth are added from right to left, each as its top at
// y = 3 and the floor at y = 1 beside it. For six teeth the first four points are (12, 3), (11,
// 3), (11, 1) and (10, 1), and the next tooth rises straight from there.
std::vector<Vec2> Comb(int teeth) {
    std::vector<Vec2> out{{0, 0}, {2.0f * teeth, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        float x = 2.0f * i;
        out.push_back({x + 2, 3});
        out.push_back({x + 1, 3});
        out.push_back({x + 1, 1});
        out.push_back({x, 1});
    }
    return out;
}

// Counts the edges crossed by a ray going right from p; an odd number means inside. Using the same
// strict comparison for both ends counts a shared corner once and skips horizontal edges, so the
// division never meets a zero height.
bool Inside(Vec2 p, const std::vector<Vec2>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// maxParts is an upper limit and not the expected count, so a decomposition into fewer parts also
// passes.
struct Case {
    std::string name;
    std::vector<Vec2> polygon;
    size_t maxParts;
};

}  // namespace

TEST(ConvexPartsCasesTest, PartsAreConvexSmallAndCoverThePolygon) {
    // The circle of 40 needs ceil(38 / 6) = 7 parts. The last row lists eight points, but two are
    // repeats and two lie on straight sides, which leaves a square.
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1},
        {"octagon", Regular(8, 1), 1},
        {"circle of 40", Regular(40, 1), 7},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3},
        {"star", Star(5), 8},
        {"comb", Comb(6), 24},
        {"repeats and straight runs", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parts = DecomposeConvex(c.polygon);
        ASSERT_FALSE(parts.empty());
        EXPECT_LE(parts.size(), c.maxParts);
        double total = 0;
        for (const auto& part : parts) {
            ASSERT_GE(part.size(), 3u);
            ASSERT_LE(part.size(), static_cast<size_t>(engine::BOX2D_MAX_POLYGON_VERTICES));
            for (size_t i = 0; i < part.size(); ++i) {
                Vec2 a = part[i], b = part[(i + 1) % part.size()], d = part[(i + 2) % part.size()];
                // The small negative limit lets through straight corners and rounding noise, but
                // not a real right turn.
                EXPECT_GE(Vec2::Cross(b - a, d - b), -1e-6f) << "convex and counter-clockwise";
            }
            double area = 2.0 * engine::SignedArea(part);
            EXPECT_GT(area, 0);
            total += area;
            // The average of a convex part's corners lies inside that part, so finding it outside
            // the outline exposes a part laid across a notch.
            Vec2 centre;
            for (Vec2 v : part) centre += v;
            centre = centre / static_cast<float>(part.size());
            EXPECT_TRUE(Inside(centre, c.polygon)) << "parts stay inside the polygon";
        }
        // The clockwise row has a negative signed area, hence the absolute value. Both sides carry
        // the factor 2, so it does not affect the comparison.
        EXPECT_NEAR(total, std::fabs(2.0 * engine::SignedArea(c.polygon)), 1e-4 * std::fabs(2.0 * engine::SignedArea(c.polygon)))
            << "parts neither overlap nor leave gaps";
        EXPECT_EQ(DecomposeConvex(c.polygon), parts) << "the same polygon gives the same parts";
    }
}

TEST(ConvexPartsCasesTest, ASliverThinnerThanBox2DsWeldDistanceKeepsOnlyValidParts) {
    // The outline is 0.001 high at its ends and 0.0005 in the middle. An empty result passes too,
    // because the loop is then skipped and the total stays 0.
    const std::vector<Vec2> sliver{{0, 0}, {10, 0}, {10, 0.001f}, {5, 0.0005f}, {0, 0.001f}};
    double total = 0;
    for (const auto& part : DecomposeConvex(sliver)) {
        ASSERT_GE(part.size(), 3u);
        EXPECT_GT(engine::SignedArea(part), 0);
        total += engine::SignedArea(part);
    }
    EXPECT_LE(total, engine::Area(sliver) + 1e-9) << "what is kept lies within the sliver";
}

TEST(ConvexPartsCasesTest, ShapesWithoutAreaGiveNoParts) {
    // The inputs are no points, too few points, points on one line, one point repeated, and a NaN
    // coordinate.
    EXPECT_TRUE(DecomposeConvex({}).empty());
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
    EXPECT_TRUE(DecomposeConvex({{1, 1}, {1, 1}, {1, 1}}).empty());
    EXPECT_TRUE(DecomposeConvex({{0, 0}, {NAN, 1}, {1, 1}}).empty());
}
