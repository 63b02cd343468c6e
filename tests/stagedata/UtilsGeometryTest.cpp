/*
 * Checks the line helpers and pivot scaling in Utils. A line is a Vec2 with the slope in x and the
 * intercept in y, so a LineEquation result can serve as AboveLine's second argument, except for
 * vertical lines. The scaling tests set a template's local position and scale, call ScaleAround
 * and read both back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "stagedata/Utils.h"

using cheesepot::Utils;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(UtilsGeometryTest, LineEquationGivesSlopeAndIntercept) {
    EXPECT_EQ(Utils::LineEquation({0, 0}, {2, 1}), Vec2(0.5f, 0));
    // Slope is (-1 - 3) / (3 - 1) = -2, and the intercept is 3 + 2 * 1 = 5.
    EXPECT_EQ(Utils::LineEquation({1, 3}, {3, -1}), Vec2(-2, 5));
    // The order of the points does not matter.
    EXPECT_EQ(Utils::LineEquation({3, -1}, {1, 3}), Vec2(-2, 5));
}

// A vertical line has no slope, so the result holds the shared x instead.
TEST(UtilsGeometryTest, VerticalLineGivesFirstXAndZero) {
    EXPECT_EQ(Utils::LineEquation({1.5f, -2}, {1.5f, 4}), Vec2(1.5f, 0));
}

// The line's height is slope * x + intercept; at x = -4 the falling line gives 2 + 0.5 = 2.5. A
// plain "y > height" would answer false for the rows with a NaN height, where true is expected.
TEST(UtilsGeometryTest, AboveLineIsStrict) {
    struct Case {
        Vec2 point;
        Vec2 line;
        bool above;
    };
    const Case cases[] = {
        {{1, 0.5f}, {0.5f, 0}, false},  // on the line
        {{1, 0.6f}, {0.5f, 0}, true},
        {{1, 0.4f}, {0.5f, 0}, false},
        {{-4, 2.5f}, {-0.5f, 0.5f}, false},  // on a falling line
        {{-4, 2.6f}, {-0.5f, 0.5f}, true},
        {{0, 0}, {NaN, 0}, true},  // NaN line height lies below every number
        {{NaN, 0}, {1, 0}, true},
        {{1, NaN}, {0.5f, 0}, false},  // a NaN point is never above
        {{1, NaN}, {NaN, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::AboveLine(c.point, c.line), c.above)
            << "point (" << c.point.x << ", " << c.point.y << ") line (" << c.line.x << ", " << c.line.y << ")";
}

// The object must be declared before t, because t is bound to its transform during construction.
struct ScaleAroundTest : ::testing::Test {
    std::shared_ptr<engine::GameObject> object = engine::GameObject::CreateTemplate("piece");
    engine::Transform& t = object->transform();
};

TEST_F(ScaleAroundTest, KeepsThePivotInPlace) {
    t.SetLocalPosition({2, 1, 0});
    t.SetLocalScale({1, 1, 1});
    // The offset from the pivot, (2, 0, 0), doubles to (4, 0, 0), which puts the object at (4, 1,
    // 0).
    Utils::ScaleAround(*object, {0, 1, 0}, {2, 2, 2});
    EXPECT_EQ(t.LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(t.LocalPosition(), Vec3(4, 1, 0));
    // Shrinking back returns it where it was.
    Utils::ScaleAround(*object, {0, 1, 0}, {1, 1, 1});
    EXPECT_EQ(t.LocalPosition(), Vec3(2, 1, 0));
}

TEST_F(ScaleAroundTest, OnlyTheXRatioIsUsed) {
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalScale({2, 4, 1});
    // All three offsets are halved, even though y shrinks to a quarter and z keeps its scale.
    Utils::ScaleAround(*object, {0, 0, 0}, {1, 1, 1});  // x ratio 0.5, y ratio 0.25
    EXPECT_EQ(t.LocalPosition(), Vec3(0.5f, 0.5f, 0.5f));
}

TEST_F(ScaleAroundTest, SameScaleLeavesTheObjectWhereItIs) {
    t.SetLocalPosition({3, -2, 0});
    t.SetLocalScale({1.5f, 1.5f, 1});
    Utils::ScaleAround(*object, {10, 10, 0}, {1.5f, 1.5f, 1});
    EXPECT_EQ(t.LocalPosition(), Vec3(3, -2, 0));
    EXPECT_EQ(t.LocalScale(), Vec3(1.5f, 1.5f, 1));
}

TEST_F(ScaleAroundTest, ObjectAtThePivotOnlyChangesScale) {
    t.SetLocalPosition({3, -2, 0});
    Utils::ScaleAround(*object, {3, -2, 0}, {0.25f, 0.25f, 0.25f});
    EXPECT_EQ(t.LocalPosition(), Vec3(3, -2, 0));
    EXPECT_EQ(t.LocalScale(), Vec3(0.25f, 0.25f, 0.25f));
}

// There is no usable ratio when the old x scale is 0, so the position is left alone.
TEST_F(ScaleAroundTest, ZeroScaleTakesTheNewScaleWithoutMoving) {
    t.SetLocalPosition({3, -2, 0});
    t.SetLocalScale({0, 0, 0});
    Utils::ScaleAround(*object, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(t.LocalPosition(), Vec3(3, -2, 0));
}

}  // namespace
