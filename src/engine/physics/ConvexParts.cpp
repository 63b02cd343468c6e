/*
 * Cuts a polygon outline into convex, counter-clockwise pieces with a limited number of corners.
 * The outline is first cleaned in double precision, and from then on the steps pass around int
 * indices into that fixed point list, going back to floats on output. A convex ring is divided
 * straight into fans; any other is ear-clipped into triangles, which are then joined across the
 * clipping diagonals. One set of tolerances, taken from the bounding box, serves all the steps, so
 * they agree on what counts as straight.
 */
#include "engine/physics/ConvexParts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

struct P {
    double x, y;
};

double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double Dist2(P a, P b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Tolerances scale with the polygon's size so tiny and huge shapes are treated alike.
struct Tolerance {
    double dist2;   // points closer than this are one point
    double sine;    // turns flatter than this are straight
};

// A turn at b is convex (left) when its sine is clearly positive.
double TurnSine(P a, P b, P c) {
    // Dividing by both edge lengths leaves the sine of the turn, the same at any scale: a square
    // left corner gives 1 whether its sides are 0.01 or 1000 long. An edge of no length counts as
    // straight.
    double la = std::sqrt(Dist2(a, b)), lc = std::sqrt(Dist2(b, c));
    if (la == 0 || lc == 0) return 0;
    return Cross(a, b, c) / (la * lc);
}

// Counter-clockwise ring without repeated points or straight corners.
std::vector<P> CleanRing(const std::vector<Vec2>& in, const Tolerance& tol) {
    std::vector<P> ring;
    ring.reserve(in.size());
    for (const Vec2& v : in) {
        P p{v.x, v.y};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!ring.empty() && Dist2(ring.back(), p) <= tol.dist2) continue;
        ring.push_back(p);
    }
    while (ring.size() > 1 && Dist2(ring.front(), ring.back()) <= tol.dist2) ring.pop_back();
    bool changed = true;
    // Removing a corner changes the turn at both neighbours, so passes repeat until one removes
    // nothing. A spike that runs out and straight back also has a sine near 0 and is removed here
    // too.
    while (changed && ring.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3;) {
            size_t n = ring.size();
            P a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (std::fabs(TurnSine(a, b, c)) <= tol.sine || Dist2(a, b) <= tol.dist2) {
                ring.erase(ring.begin() + static_cast<long>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (ring.size() < 3) return {};
    double area2 = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const P& a = ring[i];
        const P& b = ring[(i + 1) % ring.size()];
        area2 += a.x * b.y - a.y * b.x;
    }
    if (area2 < 0) std::reverse(ring.begin(), ring.end());
    return ring;
}

// Corners may bend right by up to the tolerance, so nearly straight ones pass. It looks at turns
// alone and takes for granted that the ring winds round once.
bool IsConvexRing(const std::vector<P>& pts, const std::vector<int>& ring, const Tolerance& tol) {
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (TurnSine(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]) < -tol.sine) return false;
    return true;
}

bool InTriangle(P p, P a, P b, P c) {
    // Inclusive: a point on an edge blocks the ear as well.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

std::vector<Vec2> ToVec2(const std::vector<P>& pts, const std::vector<int>& ring) {
    std::vector<Vec2> out;
    out.reserve(ring.size());
    for (int i : ring) out.push_back({static_cast<float>(pts[i].x), static_cast<float>(pts[i].y)});
    return out;
}

}  // namespace

double SignedArea2(const std::vector<Vec2>& polygon) {
    double area2 = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        area2 += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return area2;
}

std::vector<std::vector<Vec2>> ConvexParts(const std::vector<Vec2>& simplePolygon) {
    if (simplePolygon.size() < 3) return {};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vec2& v : simplePolygon) {
        minX = std::min<double>(minX, v.x);
        maxX = std::max<double>(maxX, v.x);
        minY = std::min<double>(minY, v.y);
        maxY = std::max<double>(maxY, v.y);
    }
    double size = std::max(maxX - minX, maxY - minY);
    // Written as a negation so that NaN fails too. NaN coordinates lose the comparisons above and
    // are dropped by CleanRing, while an infinite one rejects the whole polygon.
    if (!(size > 0) || !std::isfinite(size)) return {};
    // The first value is a squared distance: points closer than a millionth of the size are
    // merged. For a size of 10 it is 1e-10, a distance of 1e-5.
    const Tolerance tol{size * size * 1e-12, 1e-9};

    const std::vector<P> pts = CleanRing(simplePolygon, tol);
    const int n = static_cast<int>(pts.size());
    if (n < 3) return {};
    std::vector<int> all(n);
    for (int i = 0; i < n; ++i) all[i] = i;

    std::vector<std::vector<int>> parts;
    if (IsConvexRing(pts, all, tol)) {
        // A convex ring is cut into fans of at most MAX_PART_VERTICES around vertex 0.
        if (n <= MAX_PART_VERTICES) return {ToVec2(pts, all)};
        std::vector<std::vector<Vec2>> out;
        // Neighbouring fans share the edge from vertex 0 to the last vertex of the earlier fan,
        // hence the step of two less than the limit. With 10 vertices and a limit of 8, the fans
        // are 0 to 7 and then 0, 7, 8, 9.
        for (int start = 1; start < n - 1; start += MAX_PART_VERTICES - 2) {
            std::vector<int> fan{0};
            for (int i = start; i <= std::min(n - 1, start + MAX_PART_VERTICES - 2); ++i) fan.push_back(i);
            if (fan.size() >= 3) out.push_back(ToVec2(pts, fan));
        }
        return out;
    }

    // Ear clipping; every clipped ear leaves a diagonal (prev, next).
    std::vector<std::array<int, 3>> triangles;
    std::vector<std::pair<int, int>> diagonals;
    std::vector<int> ring = all;
    size_t cursor = 0;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        long ear = -1;
        for (size_t step = 0; step < m && ear < 0; ++step) {
            size_t k = (cursor + step) % m;
            int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            P a = pts[i0], b = pts[i1], c = pts[i2];
            if (TurnSine(a, b, c) <= tol.sine) continue;
            bool blocked = false;
            for (int j : ring) {
                if (j == i0 || j == i1 || j == i2) continue;
                P q = pts[j];
                // Where the ring touches itself, another vertex can lie on a corner of this
                // triangle. The inclusive test below would take it as blocking, so such points are
                // passed over.
                if (Dist2(q, a) <= tol.dist2 || Dist2(q, b) <= tol.dist2 || Dist2(q, c) <= tol.dist2) continue;
                if (InTriangle(q, a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (!blocked) ear = static_cast<long>(k);
        }
        if (ear < 0) {
            // No clean ear (a self-touching or numerically poor ring): clip the sharpest convex corner.
            double best = tol.sine;
            for (size_t k = 0; k < m; ++k) {
                double s = TurnSine(pts[ring[(k + m - 1) % m]], pts[ring[k]], pts[ring[(k + 1) % m]]);
                if (s > best) {
                    best = s;
                    ear = static_cast<long>(k);
                }
            }
            if (ear < 0) break;
        }
        size_t k = static_cast<size_t>(ear);
        int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
        triangles.push_back({i0, i1, i2});
        diagonals.emplace_back(i0, i2);
        ring.erase(ring.begin() + ear);
        cursor = k % ring.size();
    }
    // The last three vertices make a triangle only if they clearly turn left. A flat remainder is
    // dropped, so the final diagonal may have a part on one side only.
    if (ring.size() == 3 && TurnSine(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > tol.sine)
        triangles.push_back({ring[0], ring[1], ring[2]});

    // Merge triangles across diagonals while the result stays convex and small enough.
    parts.reserve(triangles.size());
    // Triangles run counter-clockwise, so two that share a diagonal hold it in opposite
    // directions. Looking up (a, b) and (b, a) therefore finds the two sides.
    std::map<std::pair<int, int>, int> owner;  // directed edge -> part
    for (auto& t : triangles) {
        int id = static_cast<int>(parts.size());
        parts.push_back({t[0], t[1], t[2]});
        for (int e = 0; e < 3; ++e) owner[{t[e], t[(e + 1) % 3]}] = id;
    }
    std::vector<bool> alive(parts.size(), true);
    for (auto [a, b] : diagonals) {
        auto pi = owner.find({a, b});
        auto qi = owner.find({b, a});
        if (pi == owner.end() || qi == owner.end() || pi->second == qi->second) continue;
        int p = pi->second, q = qi->second;
        const auto& P0 = parts[p];
        const auto& Q0 = parts[q];
        // Both ends of the diagonal are in both parts, so the union has two vertices fewer than
        // the sum: 5 and 5 make 8, which fits, while 6 and 5 make 9.
        if (P0.size() + Q0.size() - 2 > static_cast<size_t>(MAX_PART_VERTICES)) continue;
        // P holds a->b, Q holds b->a: walk P from b round to a, then Q's vertices between a and b.
        std::vector<int> merged;
        // For diagonal 0, 2 with P = 0, 2, 3 and Q = 0, 1, 2, the walk from b gives 2, 3, 0 and Q
        // adds 1, so the merged ring is 2, 3, 0, 1.
        size_t pb = std::find(P0.begin(), P0.end(), b) - P0.begin();
        for (size_t i = 0; i < P0.size(); ++i) merged.push_back(P0[(pb + i) % P0.size()]);
        size_t qa = std::find(Q0.begin(), Q0.end(), a) - Q0.begin();
        for (size_t i = 1; i + 1 < Q0.size(); ++i) merged.push_back(Q0[(qa + i) % Q0.size()]);
        if (!IsConvexRing(pts, merged, tol)) continue;
        owner.erase({a, b});
        owner.erase({b, a});
        parts[p] = std::move(merged);
        alive[q] = false;
        const auto& R = parts[p];
        // Edges that came from Q still name it as owner. They must name P now, or a later diagonal
        // would merge with a part that is no longer alive.
        for (size_t i = 0; i < R.size(); ++i) {
            auto it = owner.find({R[i], R[(i + 1) % R.size()]});
            if (it != owner.end()) it->second = p;
        }
    }

    std::vector<std::vector<Vec2>> out;
    for (size_t i = 0; i < parts.size(); ++i)
        if (alive[i]) out.push_back(ToVec2(pts, parts[i]));
    return out;
}

}  // namespace engine
