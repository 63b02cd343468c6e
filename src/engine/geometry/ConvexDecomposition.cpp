/*
 * Cuts an outline into convex parts by splitting it into triangles and gluing them back together.
 * DecomposeConvex cleans the points and makes them counter-clockwise, Triangulate clips ears,
 * FindDiagonals lists the edges that two triangles share, and TryMerge joins the pieces on either
 * side of such an edge. Triangles and pieces hold indices into the one cleaned outline, so its
 * points must not move or be dropped between these steps. Coordinates are copied out at the end,
 * when CleanPart tidies a piece before it is rounded to float.
 */
#include "engine/geometry/ConvexDecomposition.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/geometry/PolygonMath.h"

// The header repeats Box2D's limits as plain constants. A Box2D built with other settings stops
// the build here.
static_assert(engine::BOX2D_MAX_POLYGON_VERTICES == b2_maxPolygonVertices);
static_assert(engine::BOX2D_WELD_DISTANCE == 0.5f * b2_linearSlop);

namespace engine {

using detail::Cross;
using detail::DPolygon;
using detail::DVec2;

namespace {

using Triangle = std::array<int, 3>;

// Positive for a left turn at b, zero when flat, negative for a right turn: (0,0), (1,0), (1,1)
// gives 1. The size is twice the area of triangle abc.
double Turn(DVec2 a, DVec2 b, DVec2 c) { return Cross(b - a, c - b); }

// Expects a, b, c counter-clockwise. Points on the border count as inside.
bool InTriangle(DVec2 a, DVec2 b, DVec2 c, DVec2 p) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Merges consecutive points closer than weld (the wrap included) by dropping, of each such pair,
// the point whose removal changes the area least.
DPolygon WeldConsecutive(DPolygon poly, double weld) {
    const double weld2 = weld * weld;
    // i moves on only when its pair is far enough apart, so a new pair made by a removal is tested
    // too. Three points are left even if they are close.
    for (size_t i = 0; i < poly.size() && poly.size() > 3;) {
        const size_t n = poly.size();
        size_t j = (i + 1) % n;
        if ((poly[j] - poly[i]).SqrLength() >= weld2) {
            ++i;
            continue;
        }
        DVec2 before = poly[(i + n - 1) % n], after = poly[(j + 1) % n];
        // Twice the area of the triangle lost by dropping i; costJ is the same for j. On a tie j
        // goes.
        double costI = std::abs(Cross(poly[i] - before, poly[j] - before));
        double costJ = std::abs(Cross(poly[j] - poly[i], after - poly[i]));
        size_t drop = costI < costJ ? i : j;
        poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(drop));
        // When j wrapped to 0, erasing it shifts point i down by one.
        if (drop < i) --i;
        if (i > 0) --i;  // the new neighbours may be close as well
    }
    return poly;
}

// Ear clipping of a counter-clockwise simple outline into counter-clockwise triangles.
std::vector<Triangle> Triangulate(const DPolygon& p) {
    const int n = static_cast<int>(p.size());
    std::vector<Triangle> triangles;
    triangles.reserve(static_cast<size_t>(n));
    // The outline left to cut is a linked ring over the original indices, so clipping a corner
    // relinks two neighbours and moves no points.
    std::vector<int> prev(static_cast<size_t>(n)), next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        prev[static_cast<size_t>(i)] = (i + n - 1) % n;
        next[static_cast<size_t>(i)] = (i + 1) % n;
    }
    auto P = [&](int i) { return p[static_cast<size_t>(i)]; };
    auto Prev = [&](int i) { return prev[static_cast<size_t>(i)]; };
    auto Next = [&](int i) { return next[static_cast<size_t>(i)]; };
    auto turn = [&](int i) { return Turn(P(Prev(i)), P(i), P(Next(i))); };
    std::vector<char> reflex(static_cast<size_t>(n));
    // A flat corner counts as reflex too: it is not clipped as an ear, and it can block one.
    for (int i = 0; i < n; ++i) reflex[static_cast<size_t>(i)] = turn(i) <= 0;

    auto isEar = [&](int i) {
        if (reflex[static_cast<size_t>(i)]) return false;
        DVec2 a = P(Prev(i)), b = P(i), c = P(Next(i));
        // Walks the points still in the ring, leaving out the three corners of the candidate ear.
        for (int j = Next(Next(i)); j != Prev(i); j = Next(j)) {
            if (!reflex[static_cast<size_t>(j)]) continue;  // only a reflex point can lie in an ear
            DVec2 q = P(j);
            // A point at the same place as a corner would pass InTriangle, which accepts the
            // border, and block the ear.
            if (q == a || q == b || q == c) continue;
            if (InTriangle(a, b, c, q)) return false;
        }
        return true;
    };

    int remaining = n;
    int i = 0;
    while (remaining > 3) {
        int ear = -1;
        // At most one trip round the ring. i keeps its place between cuts, so the search goes on
        // from the last ear.
        for (int k = 0; k < remaining; ++k, i = Next(i)) {
            if (isEar(i)) {
                ear = i;
                break;
            }
        }
        bool emit = true;
        if (ear < 0) {
            // Rounding (or a bad outline) left no clean ear: drop a flat point, else cut the most
            // convex corner, so the loop always ends.
            double best = -INFINITY;
            for (int k = 0; k < remaining; ++k, i = Next(i)) {
                double t = turn(i);
                // The turn grows with the lengths of both edges, so flatness is judged relative to
                // their product.
                double scale = (P(i) - P(Prev(i))).Length() * (P(Next(i)) - P(i)).Length();
                if (std::abs(t) <= 1e-12 * scale) {
                    ear = i;
                    emit = false;
                    break;
                }
                if (t > best) {
                    best = t;
                    ear = i;
                }
            }
            // With no corner turning left, a triangle here would be flat or clockwise, so the
            // point goes without one.
            if (emit && best <= 0) emit = false;
        }
        if (emit) triangles.push_back({Prev(ear), ear, Next(ear)});
        int a = Prev(ear), b = Next(ear);
        next[static_cast<size_t>(a)] = b;
        prev[static_cast<size_t>(b)] = a;
        // A turn depends only on a corner and its two neighbours, so only a and b can change.
        reflex[static_cast<size_t>(a)] = turn(a) <= 0;
        reflex[static_cast<size_t>(b)] = turn(b) <= 0;
        --remaining;
        // The clipped corner is out of the ring, so the walk must continue from one that is still
        // linked.
        i = b;
    }
    // Three corners remain and i is one of them. A flat or clockwise remainder gives no triangle.
    if (turn(i) > 0) triangles.push_back({Prev(i), i, Next(i)});
    return triangles;
}

struct Diagonal {
    int u = 0, v = 0;        // the first triangle runs u -> v, the second v -> u
    // Triangle indices. After merges, DecomposeConvex looks up which piece now holds them.
    size_t first = 0, second = 0;
    double length = 0;
};

// Sorting the edges by their end points puts the two copies of a shared edge side by side; an
// outline edge has no partner. Triangles (0,1,2) and (0,2,3) share 0-2, which one runs as 2 -> 0
// and the other as 0 -> 2.
std::vector<Diagonal> FindDiagonals(const DPolygon& p, const std::vector<Triangle>& triangles) {
    struct Edge {
        int lo, hi, from;
        size_t triangle;
    };
    std::vector<Edge> edges;
    edges.reserve(triangles.size() * 3);
    for (size_t t = 0; t < triangles.size(); ++t) {
        for (int k = 0; k < 3; ++k) {
            int a = triangles[t][static_cast<size_t>(k)], b = triangles[t][static_cast<size_t>((k + 1) % 3)];
            edges.push_back({std::min(a, b), std::max(a, b), a, t});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& x, const Edge& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    std::vector<Diagonal> diagonals;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const Edge& x = edges[k];
        const Edge& y = edges[k + 1];
        // Both triangles are counter-clockwise, so they run a shared edge in opposite directions.
        if (x.lo != y.lo || x.hi != y.hi || x.from == y.from) continue;
        int u = x.from, v = x.from == x.lo ? x.hi : x.lo;
        diagonals.push_back({u, v, x.triangle, y.triangle,
                             (p[static_cast<size_t>(u)] - p[static_cast<size_t>(v)]).Length()});
        // Skips the partner, which is already used up.
        ++k;
    }
    // Removing long diagonals first tends to leave rounder parts.
    std::sort(diagonals.begin(), diagonals.end(),
              [](const Diagonal& x, const Diagonal& y) { return x.length > y.length; });
    return diagonals;
}

// Joins part a (which runs u -> v) and part b (which runs v -> u) when the union stays strictly
// convex and within maxVertices.
bool TryMerge(const DPolygon& p, std::vector<int>& a, std::vector<int>& b, int u, int v, size_t maxVertices) {
    // u and v are in both parts but count once: two triangles give 3 + 3 - 2 = 4 points.
    if (a.size() + b.size() - 2 > maxVertices) return false;
    const size_t na = a.size(), nb = b.size();
    size_t au = 0, bv = 0;
    while (au < na && !(a[au] == u && a[(au + 1) % na] == v)) ++au;
    while (bv < nb && !(b[bv] == v && b[(bv + 1) % nb] == u)) ++bv;
    if (au == na || bv == nb) return false;
    auto P = [&](int i) { return p[static_cast<size_t>(i)]; };
    // Only the corners at u and v change in a union, so these four neighbours decide whether it
    // stays convex.
    int beforeU = a[(au + na - 1) % na], afterU = b[(bv + 2) % nb];
    int beforeV = b[(bv + nb - 1) % nb], afterV = a[(au + 2) % na];
    if (Turn(P(beforeU), P(u), P(afterU)) <= 0 || Turn(P(beforeV), P(v), P(afterV)) <= 0) return false;
    std::vector<int> merged;
    merged.reserve(na + nb - 2);
    // For a = {0,1,2}, b = {0,2,3}, u = 2 and v = 0, this copies 0, 1, 2 and the next loop adds 3.
    for (size_t k = 0; k < na; ++k) merged.push_back(a[(au + 1 + k) % na]);  // v ... u
    for (size_t k = 2; k < nb; ++k) merged.push_back(b[(bv + k) % nb]);      // after u ... before v
    a = std::move(merged);
    // The emptied part must not be used again; the caller points its owner at a.
    b.clear();
    return true;
}

// Makes a convex part safe for Box2D: no two points closer than weld, no flat points.
DPolygon CleanPart(DPolygon part, double weld, double flatTolerance) {
    const double weld2 = weld * weld;
    for (size_t i = 0; i < part.size();) {
        bool close = false;
        // Compares with all the points kept so far, not just the previous one, as a thin part can
        // bring points from opposite sides close together.
        for (size_t j = 0; j < i && !close; ++j) close = (part[i] - part[j]).SqrLength() < weld2;
        if (close) {
            part.erase(part.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Runs last because dropping a close point can leave its neighbours on one line.
    return detail::RemoveDegenerate(part, flatTolerance);
}

}  // namespace

std::vector<Polygon> DecomposeConvex(const Polygon& outline, const ConvexDecompositionOptions& options) {
    std::vector<Polygon> parts;
    if (outline.size() < 3) return parts;
    double extent = 0.0;
    for (Vec2 q : outline) {
        if (!detail::IsFinite(q)) return parts;
        // The largest coordinate rather than the outline's size, because float rounding grows with
        // the distance from the origin. At 10 units the flat tolerance is 1e-6.
        extent = std::max({extent, static_cast<double>(std::abs(q.x)), static_cast<double>(std::abs(q.y))});
    }
    const size_t maxVertices = static_cast<size_t>(std::max(3, options.maxVertices));
    // The distance gets squared later, so a negative one would otherwise act like a positive one.
    const double weld = std::max(0.0, static_cast<double>(options.weldDistance));
    const double flatTolerance = 1e-7 * extent;

    DPolygon p = detail::RemoveDegenerate(detail::ToDouble(outline), flatTolerance);
    // Welding can line up points that were not in line before, hence the second clean-up.
    p = detail::RemoveDegenerate(WeldConsecutive(p, weld), flatTolerance);
    if (p.size() < 3) return parts;
    // Triangulate reads a left turn as convex; on a clockwise outline the test would be reversed.
    if (detail::SignedArea(p) < 0) std::reverse(p.begin(), p.end());

    std::vector<Triangle> triangles = Triangulate(p);
    std::vector<std::vector<int>> pieces(triangles.size());
    for (size_t t = 0; t < triangles.size(); ++t) pieces[t].assign(triangles[t].begin(), triangles[t].end());
    std::vector<size_t> owner(triangles.size());
    std::iota(owner.begin(), owner.end(), size_t{0});
    // Gives the index of the piece that now holds triangle t, shortening the owner chain as it
    // goes.
    auto find = [&](size_t t) {
        while (owner[t] != t) t = owner[t] = owner[owner[t]];
        return t;
    };
    for (const Diagonal& d : FindDiagonals(p, triangles)) {
        size_t a = find(d.first), b = find(d.second);
        // Both sides are already in one piece.
        if (a == b) continue;
        if (TryMerge(p, pieces[a], pieces[b], d.u, d.v, maxVertices)) owner[b] = a;
    }

    for (size_t t = 0; t < pieces.size(); ++t) {
        // Only a piece that still owns itself is output; absorbed ones are empty.
        if (find(t) != t || pieces[t].empty()) continue;
        DPolygon part;
        part.reserve(pieces[t].size());
        for (int index : pieces[t]) part.push_back(p[static_cast<size_t>(index)]);
        part = CleanPart(std::move(part), weld, flatTolerance);
        // Checked after cleaning, which can remove points and area. The area is signed, so with a
        // positive minimum a clockwise part is dropped as well.
        if (part.size() < 3 || part.size() > maxVertices || detail::SignedArea(part) < options.minArea) continue;
        parts.push_back(detail::ToFloat(part));
    }
    return parts;
}

}  // namespace engine
