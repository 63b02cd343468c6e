/*
 * Measures, cleans and checks outlines, with areas, centroids and crossing tests computed in
 * double. The detail functions work on double outlines and hold the shared logic; the public area
 * and clean-up functions convert and call them, and the orientation helpers go by the sign of the
 * area. ValidateOutline runs its steps in a fixed order (finite check, clean-up, area, edge pairs)
 * because the later ones rely on what the earlier ones ruled out. No state is kept between calls.
 */
#include "engine/geometry/Polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"
#include "engine/geometry/PolygonMath.h"

namespace engine {

namespace detail {

DPolygon ToDouble(const std::vector<Vec2>& polygon) {
    DPolygon out;
    out.reserve(polygon.size());
    for (Vec2 p : polygon) out.emplace_back(p);
    return out;
}

std::vector<Vec2> ToFloat(const DPolygon& polygon) {
    std::vector<Vec2> out;
    out.reserve(polygon.size());
    for (DVec2 p : polygon) out.push_back(p.ToFloat());
    return out;
}

double SignedArea(const DPolygon& polygon) {
    const size_t n = polygon.size();
    if (n < 3) return 0.0;
    // Relative to the first point, so large coordinates do not eat the precision.
    const DVec2 origin = polygon[0];
    // Fans triangles out from point 0; the two edges that touch it would add zero and are skipped.
    // For the unit square from (0,0) the crosses are 1 and 1, so the area is 0.5 * 2 = 1.
    double twice = 0.0;
    for (size_t i = 1; i + 1 < n; ++i) twice += Cross(polygon[i] - origin, polygon[i + 1] - origin);
    return 0.5 * twice;
}

namespace {

// Whether m lies within tolerance of the line through p and q (always true when p and q coincide,
// so the tip of a zero-width spike counts as collinear).
bool Collinear(DVec2 p, DVec2 m, DVec2 q, double tolerance) {
    DVec2 pq = q - p;
    double len = pq.Length();
    if (len <= tolerance) return true;
    // The cross product divided by len is the distance of m from the line; scaling the tolerance
    // by len avoids the division.
    return std::abs(Cross(pq, m - p)) <= tolerance * len;
}

bool Coincide(DVec2 a, DVec2 b, double tolerance) { return (a - b).SqrLength() <= tolerance * tolerance; }

}  // namespace

// Treats out as a stack: a new point can remove the points before it, so one pass also clears runs
// of collinear points and nested spikes.
DPolygon RemoveDegenerate(const DPolygon& polygon, double tolerance) {
    DPolygon out;
    out.reserve(polygon.size());
    for (DVec2 q : polygon) {
        bool keep = true;
        while (!out.empty()) {
            if (Coincide(out.back(), q, tolerance)) {
                keep = false;
                break;
            }
            if (out.size() >= 2 && Collinear(out[out.size() - 2], out.back(), q, tolerance)) {
                out.pop_back();
                // Popping exposes an earlier pair, so q is tested again. With (0,0), (5,0), (0,0)
                // the tip (5,0) is popped as collinear, then q coincides with the first point and
                // is dropped.
                continue;
            }
            break;
        }
        if (keep) out.push_back(q);
    }
    // The same rules across the wrap from the last point to the first.
    size_t front = 0;
    // Each round gives up one point, at the back or by advancing front, so the loop ends. The
    // points before front stay in place until the single erase below.
    for (;;) {
        size_t count = out.size() - front;
        if ((count >= 2 && Coincide(out.back(), out[front], tolerance)) ||
            (count >= 3 && Collinear(out[out.size() - 2], out.back(), out[front], tolerance))) {
            out.pop_back();
        } else if (count >= 3 && Collinear(out.back(), out[front], out[front + 1], tolerance)) {
            ++front;
        } else {
            break;
        }
    }
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(front));
    return out;
}

}  // namespace detail

using detail::Cross;
using detail::DVec2;

double SignedArea(const Polygon& polygon) { return detail::SignedArea(detail::ToDouble(polygon)); }

double Area(const Polygon& polygon) { return std::abs(SignedArea(polygon)); }

Vec2 Centroid(const Polygon& polygon) {
    const size_t n = polygon.size();
    if (n == 0) return {};
    const DVec2 origin(polygon[0]);
    double twiceArea = 0.0;
    DVec2 sum;
    for (size_t i = 1; i + 1 < n; ++i) {
        DVec2 a = DVec2(polygon[i]) - origin;
        DVec2 b = DVec2(polygon[i + 1]) - origin;
        double c = Cross(a, b);
        twiceArea += c;
        // A triangle's centroid is origin + (a + b) / 3, weighted here by twice its signed area;
        // the division by 3 waits for the return. Negative weights cancel the parts of the fan
        // outside a concave outline.
        sum = sum + (a + b) * c;
    }
    Bounds box = BoundingBox(polygon);
    double extent = std::max(box.Size().x, box.Size().y);
    // The limit grows with the squared extent, as area does, and keeps the final division away
    // from a zero twiceArea.
    if (std::abs(twiceArea) <= 1e-12 * std::max(1.0, extent * extent)) {
        DVec2 mean;
        for (Vec2 p : polygon) mean = mean + DVec2(p);
        return (mean * (1.0 / static_cast<double>(n))).ToFloat();
    }
    return (origin + sum * (1.0 / (3.0 * twiceArea))).ToFloat();
}

double Width(const Polygon& polygon) {
    // The narrowest direction is across one edge of the convex hull (monotone chain).
    detail::DPolygon points = detail::ToDouble(polygon);
    std::sort(points.begin(), points.end(), [](DVec2 a, DVec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return 0.0;
    const size_t n = points.size();
    // The lower chain writes at most n points and the upper at most n - 1, so 2 * n slots suffice.
    detail::DPolygon hull(2 * n);
    size_t k = 0;
    // Strictly left, so collinear and repeated points do not stay on the hull.
    auto turnsLeft = [&](DVec2 p) { return Cross(hull[k - 1] - hull[k - 2], p - hull[k - 2]) > 0.0; };
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && !turnsLeft(points[i])) --k;
        hull[k++] = points[i];
    }
    // Starts at the point before the last, which already ends the lower chain; lower stops the
    // upper chain from popping into the finished one.
    for (size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && !turnsLeft(points[i])) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);  // the last point repeats the first
    if (hull.size() < 3) return 0.0;
    double width = INFINITY;
    for (size_t i = 0; i < hull.size(); ++i) {
        DVec2 a = hull[i], edge = hull[(i + 1) % hull.size()] - a;
        double length = edge.Length();
        if (!(length > 0.0)) continue;
        double farthest = 0.0;
        // The hull runs counter-clockwise, so inner points give positive distances. A 4 by 1
        // rectangle yields 1 and 4 for its edges, and the minimum is 1.
        for (DVec2 p : hull) farthest = std::max(farthest, Cross(edge, p - a) / length);
        width = std::min(width, farthest);
    }
    return std::isfinite(width) ? width : 0.0;
}

Bounds BoundingBox(const Polygon& polygon) {
    if (polygon.empty()) return {};
    Bounds box{polygon[0], polygon[0]};
    for (Vec2 p : polygon) {
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
    }
    return box;
}

// An outline of zero area is neither orientation: this returns false and MakeCounterClockwise
// leaves it alone.
bool IsCounterClockwise(const Polygon& polygon) { return SignedArea(polygon) > 0.0; }

void MakeCounterClockwise(Polygon& polygon) {
    if (SignedArea(polygon) < 0.0) std::reverse(polygon.begin(), polygon.end());
}

bool ContainsPoint(const Polygon& polygon, Vec2 point) {
    bool inside = false;
    const size_t n = polygon.size();
    const double px = point.x, py = point.y;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
        // A vertex exactly at height py counts as below, so a ray through a vertex shared by a
        // rising pair of edges is counted once. It also means yi and yj differ, so the division
        // below has a nonzero divisor.
        if ((yi > py) != (yj > py)) {
            double x = xi + (py - yi) * (xj - xi) / (yj - yi);
            if (px < x) inside = !inside;
        }
    }
    return inside;
}

Polygon RemoveDegenerateVertices(const Polygon& polygon, float tolerance) {
    return detail::ToFloat(detail::RemoveDegenerate(detail::ToDouble(polygon), tolerance));
}

namespace {

int Orientation(DVec2 a, DVec2 b, DVec2 c) {
    double v = Cross(b - a, c - a);
    return (v > 0) - (v < 0);
}

// c is collinear with a and b: whether it lies within the segment's box.
bool WithinBox(DVec2 a, DVec2 b, DVec2 c) {
    return c.x >= std::min(a.x, b.x) && c.x <= std::max(a.x, b.x) && c.y >= std::min(a.y, b.y) &&
           c.y <= std::max(a.y, b.y);
}

// Closed segments [p1, p2] and [q1, q2] share at least one point.
bool SegmentsMeet(DVec2 p1, DVec2 p2, DVec2 q1, DVec2 q2) {
    int o1 = Orientation(p1, p2, q1), o2 = Orientation(p1, p2, q2);
    int o3 = Orientation(q1, q2, p1), o4 = Orientation(q1, q2, p2);
    // Each segment's ends lie strictly on opposite sides of the other: a proper crossing. The
    // cases with an end on the other line are left to the box tests.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && WithinBox(p1, p2, q1)) || (o2 == 0 && WithinBox(p1, p2, q2)) ||
           (o3 == 0 && WithinBox(q1, q2, p1)) || (o4 == 0 && WithinBox(q1, q2, p2));
}

}  // namespace

Status ValidateOutline(const Polygon& polygon) {
    if (polygon.size() < 3)
        return Error{Format("outline has fewer than three points ({0})", polygon.size())};
    for (size_t i = 0; i < polygon.size(); ++i) {
        // Must come first: a NaN area compares false with the limit below and could pass as valid.
        if (!detail::IsFinite(polygon[i]))
            return Error{Format("outline point {0} is not a finite number ({1}, {2})", i, polygon[i].x, polygon[i].y)};
    }
    Bounds box = BoundingBox(polygon);
    double extent = std::max(box.Size().x, box.Size().y);
    // Zero tolerance removes only exact repeats and exactly collinear points. Spikes must go here
    // because the pair loop never compares neighbouring edges, which could otherwise fold back
    // over each other unnoticed.
    detail::DPolygon clean = detail::RemoveDegenerate(detail::ToDouble(polygon), 0.0);
    double area = std::abs(detail::SignedArea(clean));
    if (clean.size() < 3 || area <= 1e-9 * std::max(1.0, extent * extent))
        return Error{Format("outline has zero area ({0} points, area {1})", polygon.size(), area)};
    // Edge numbers in the message count from the caller's points: clean points keep their order.
    const size_t n = clean.size();
    std::vector<size_t> original(n);
    for (size_t k = 0, j = 0; k < n; ++k) {
        while (j < polygon.size() && DVec2(polygon[j]) != clean[k]) ++j;
        original[k] = j;
    }
    for (size_t i = 0; i < n; ++i) {
        DVec2 p1 = clean[i], p2 = clean[(i + 1) % n];
        // Starting at i + 2 tests each pair once and skips the next edge, which shares p2. A
        // triangle therefore has no pairs to test.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours across the wrap
            if (SegmentsMeet(p1, p2, clean[j], clean[(j + 1) % n]))
                return Error{Format("outline intersects itself: edge {0} meets edge {1}", original[i], original[j])};
        }
    }
    return Success();
}

}  // namespace engine
