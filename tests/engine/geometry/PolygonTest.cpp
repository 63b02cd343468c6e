/*
 * Checks the outline functions: area, centroid, bounds, winding, width, point containment,
 * clean-up and validation. An outline is a list of float points in order, closed from the last
 * point back to the first without repeating it. Each test builds its own data, by hand or through
 * the shapes helpers, so they can run in any order. Areas of exactly representable corners are
 * compared as doubles, while results that pass through trigonometry or division get a tolerance.
 * The table tests stream the case name into the failure text, since one loop covers them all.
 */
#include "engine/geometry/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Shapes.h"

namespace engine {
namespace {

TEST(Polygon, AreaIsSignedByOrientation) {
    Polygon u = shapes::UShape();
    EXPECT_DOUBLE_EQ(SignedArea(u), 7.0);
    Polygon reversed(u.rbegin(), u.rend());
    EXPECT_DOUBLE_EQ(SignedArea(reversed), -7.0);
    EXPECT_DOUBLE_EQ(Area(reversed), 7.0);
    // Two points enclose nothing, so the answer is a plain 0 rather than an error.
    EXPECT_EQ(SignedArea({{0, 0}, {1, 0}}), 0.0);
}

TEST(Polygon, AreaKeepsPrecisionFarFromOrigin) {
    // Products of these coordinates are near 1e8, where neighbouring floats lie 8 apart, so a
    // cross-product sum kept in float would lose the 0.5 x 0.25 = 0.125 entirely.
    Polygon p = {{10000, 10000}, {10000.5f, 10000}, {10000.5f, 10000.25f}, {10000, 10000.25f}};
    EXPECT_DOUBLE_EQ(Area(p), 0.125);
}

TEST(Polygon, CentroidOfConcaveOutline) {
    // L shape: a 2 x 1 bar and a 1 x 1 block on its left end.
    Polygon l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Weighted by area: the bar counts 2 with centre (1, 0.5), the block 1 with centre (0.5, 1.5),
    // so both coordinates are 2.5 / 3 = 5/6.
    Vec2 c = Centroid(l);
    EXPECT_NEAR(c.x, 5.0 / 6.0, 1e-6);
    EXPECT_NEAR(c.y, 5.0 / 6.0, 1e-6);
    // With zero area the weighted formula would divide by zero. The flat outline must still give
    // its middle, and an empty one the default Vec2.
    Vec2 flat = Centroid({{0, 0}, {2, 0}, {4, 0}});
    EXPECT_NEAR(flat.x, 2.0, 1e-6);
    EXPECT_EQ(Centroid({}), Vec2());
}

TEST(Polygon, BoundingBoxAndOrientation) {
    Polygon star = shapes::Star(4, 2.0f, 1.0f);
    Bounds box = BoundingBox(star);
    EXPECT_NEAR(box.min.x, -2.0f, 1e-6f);
    EXPECT_NEAR(box.max.y, 2.0f, 1e-6f);
    EXPECT_TRUE(IsCounterClockwise(star));

    Polygon cw(star.rbegin(), star.rend());
    EXPECT_FALSE(IsCounterClockwise(cw));
    // Equality compares the points in order, so the flip must be a plain reversal that brings back
    // the same first point, and an outline already counter-clockwise must stay untouched.
    MakeCounterClockwise(cw);
    EXPECT_EQ(cw, star);
    Polygon ccw = star;
    MakeCounterClockwise(ccw);
    EXPECT_EQ(ccw, star);
}

TEST(Polygon, WidthIsTheNarrowestSpanWhicheverWayTurned) {
    // A 2 x 0.1 strip turned by 30 degrees around a far point, points in clockwise order.
    Polygon strip;
    for (Vec2 p : Polygon{{0, 0}, {0, 0.1f}, {2, 0.1f}, {2, 0}}) {
        const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
        strip.push_back({100 + c * p.x - s * p.y, 50 + s * p.x + c * p.y});
    }
    struct Case {
        const char* name;
        Polygon outline;
        double width;
    };
    // The width is that of the convex hull, so notches do not count: the U measures as its 3 x 3
    // block. The star's tips lie 2 from the centre on the axes and form a square of side 2 *
    // sqrt(2) = 2.828. The triangle's height over its long side is 1 / sqrt(2).
    for (const Case& c : {Case{"square", shapes::Square(), 1.0},
                          Case{"right triangle: its height over the long side", {{0, 0}, {1, 0}, {0, 1}}, 0.70710678},
                          Case{"turned strip", strip, 0.1},
                          Case{"U: the notch does not narrow it", shapes::UShape(), 3.0},
                          Case{"star of 4: its tips span a square", shapes::Star(4, 2.0f, 1.0f), 2.82842712},
                          Case{"collinear points", {{0, 0}, {1, 1}, {2, 2}}, 0.0},
                          Case{"two points", {{0, 0}, {1, 0}}, 0.0}}) {
        EXPECT_NEAR(Width(c.outline), c.width, 1e-4) << c.name;
    }
}

TEST(Polygon, ContainsPointSeesTheNotch) {
    Polygon u = shapes::UShape();
    // At y = 2.5 the U has upright edges at x = 0, 1, 2 and 3. To the right of 0.5 lie three of
    // them, of 1.5 two and of 2.5 one: odd is inside, even is outside.
    EXPECT_TRUE(ContainsPoint(u, {0.5f, 2.5f}));   // left arm
    EXPECT_TRUE(ContainsPoint(u, {2.5f, 2.5f}));   // right arm
    EXPECT_FALSE(ContainsPoint(u, {1.5f, 2.5f}));  // the notch
    EXPECT_TRUE(ContainsPoint(u, {1.5f, 0.5f}));
    EXPECT_FALSE(ContainsPoint(u, {4.0f, 0.5f}));
}

TEST(Polygon, RemoveDegenerateVerticesCleansRepeatsFlatsAndSpikes) {
    struct Case {
        const char* name;
        Polygon input;
        Polygon expected;
    };
    // The expected lists fix the starting vertex too: when the first point is flat, the result
    // starts at the next one. Removing a point can expose another: without the spike's tip (1, 3),
    // two equal points (1, 1) are left, and one of them must go as well. A line shrinks to its two
    // ends, which is no longer a valid outline.
    const Case cases[] = {
        {"repeats", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"flat points", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5f}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"flat first point", {{0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"zero-width spike", {{0, 0}, {1, 0}, {1, 1}, {1, 3}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"within tolerance", {{0, 0}, {1, 0}, {1.000001f, 0.5f}, {1, 1}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {2, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveDegenerateVertices(c.input), c.expected) << c.name;
}

TEST(Polygon, ValidateOutlineNamesTheProblem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Polygon outline;
        const char* error;  // nullptr: valid
    };
    // The bow tie's last long edge crosses edge 0 at (2, 0). Its loops are unequal and leave a net
    // area of 1, so it cannot be taken for a zero-area outline. The pinched outline only touches
    // itself, by visiting (1, 1) twice, and that is an error too.
    const Case cases[] = {
        {"square", shapes::Square(), nullptr},
        {"clockwise concave", {{0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}, {0, 0}}, nullptr},
        {"repeated and flat points", {{0, 0}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, nullptr},
        {"two points", {{0, 0}, {1, 1}}, "fewer than three points"},
        {"empty", {}, "fewer than three points"},
        {"nan", {{0, 0}, {1, 0}, {nan, 1}}, "point 2 is not a finite number"},
        {"infinity", {{0, 0}, {inf, 0}, {1, 1}}, "point 1 is not a finite number"},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, "zero area"},
        {"repeated point", {{0, 0}, {0, 0}, {0, 0}}, "zero area"},
        {"tiny", {{0, 0}, {1e-5f, 0}, {0, 1e-5f}}, "zero area"},
        {"bow tie", {{0, 0}, {4, 0}, {4, 2}, {1, -1}}, "intersects itself: edge 0 meets edge 2"},
        {"point on an edge", {{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}, "intersects itself: edge 0 meets edge 2"},
        {"pinched", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, "intersects itself"},
    };
    for (const Case& c : cases) {
        Status status = ValidateOutline(c.outline);
        if (c.error == nullptr) {
            EXPECT_TRUE(status.Ok()) << c.name << ": " << (status.Ok() ? "" : status.ErrorText());
        } else {
            ASSERT_FALSE(status.Ok()) << c.name;
            // Only the fragment has to appear, so the wording around it may change without
            // breaking the test.
            EXPECT_NE(status.ErrorText().find(c.error), std::string::npos) << c.name << ": " << status.ErrorText();
        }
    }
}

}  // namespace
}  // namespace engine
