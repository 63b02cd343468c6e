/*
 * Provides plain float arithmetic on values that are copied freely and share no state. Operators
 * compare exactly, while ApproximatelyEqual allows a small distance. Angles enter Quat in degrees
 * and Vec2::Rotate in radians, so DEG2RAD and RAD2DEG connect the two. Colours are kept as floats
 * and are limited to the 0 to 1 range only when converted to bytes.
 */
#pragma once
// Small value types shared by every module: 2D/3D vectors, rotations, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;
// Two positions or scales are the same when they lie this close to each other.
constexpr float POSITION_EPSILON = 0.00001f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector of length 1e-12 or less gives the zero vector instead of a division by almost
    // nothing, so the result does not always have length 1.
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1, and swapping them
    // gives -1.
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped: going from 0 to 10 with t = 1.5 gives 15.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Moves straight from current toward target by at most maxDelta, landing on target when closer.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float dist = d.Length();
        // From (0, 0) to (3, 4) the distance is 5: a maxDelta of 1 gives (0.6, 0.8), and 5 or more
        // returns target exactly, without rounding error. The zero test prevents a division by
        // zero when maxDelta is negative.
        if (dist <= maxDelta || dist == 0.0f) return target;
        return current + d / dist * maxDelta;
    }
    // Turns counter-clockwise for positive angles: (1, 0) by PI / 2 becomes about (0, 1).
    static Vec2 Rotate(Vec2 v, float radians) {
        float c = std::cos(radians), s = std::sin(radians);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
inline bool ApproximatelyEqual(Vec2 a, Vec2 b) { return (a - b).Length() < POSITION_EPSILON; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected; its z becomes 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float dist = d.Length();
        if (dist <= maxDelta || dist == 0.0f) return target;
        // Scales the whole difference, z included: from z = 0 to z = 10 with maxDelta 4 the factor
        // is 0.4, giving z = 4.
        return current + d * (maxDelta / dist);
    }
};
inline bool ApproximatelyEqual(Vec3 a, Vec3 b) { return (a - b).Length() < POSITION_EPSILON; }

// Rotation as a unit quaternion; the game only turns about z, but records store all four values.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    // Compares the stored values, so a quaternion and its negation differ here although they
    // describe the same rotation.
    constexpr bool operator==(const Quat&) const = default;
    static Quat FromZDegrees(float degrees) {
        // A quaternion stores half the angle: 90 degrees gives h of 45 degrees, so z and w are
        // both about 0.7071.
        float h = degrees * DEG2RAD * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    // Angle about z in degrees; the all-zero quaternion reads as no rotation.
    float ZDegrees() const {
        if (x == 0 && y == 0 && z == 0 && w == 0) return 0;
        float siny = 2.0f * (w * z + x * y);
        float cosy = 1.0f - 2.0f * (y * y + z * z);
        // The result lies between -180 and 180, so an angle may not come back as it was given: 270
        // degrees has siny = -1 and cosy = 0 and reads as -90. The formula expects a unit
        // quaternion.
        return std::atan2(siny, cosy) * RAD2DEG;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is blended like the other channels, and t is not clamped, so channels can leave the 0
    // to 1 range.
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    uint8_t R8() const { return ToByte(r); }
    uint8_t G8() const { return ToByte(g); }
    uint8_t B8() const { return ToByte(b); }
    uint8_t A8() const { return ToByte(a); }

private:
    // Adding 0.5 rounds to the nearest byte, since the cast cuts off the fraction: 0.5 becomes
    // 127.5, then 128. Clamping first keeps values such as 1.2 at 255.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 Size() const { return {width, height}; }
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// Axis-aligned bounding box in world units.
struct Bounds {
    Vec2 min, max;
    constexpr Vec2 Center() const { return (min + max) * 0.5f; }
    constexpr Vec2 Size() const { return max - min; }
};

}  // namespace engine
