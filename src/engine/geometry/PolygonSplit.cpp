#include "engine/geometry/PolygonSplit.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/PolygonMath.h"

// How the split works. Every point of the outline is put on one side of the cut line: left (+)
// or right (-), where points lying on the line count as left. That is the same as cutting along a
// line moved an infinitely small step to the right, which meets no point of the outline, so its
// crossings with the outline alternate strictly between entering and leaving. Crossings at a point
// on the line (where two of them coincide) are ordered as they would lie on the moved line.
//
// Consecutive enter/leave crossings bound a chord; the chords that lie on the segment are laid into
// the outline, and the pieces are the faces of the outline plus chords, found by walking the
// counter-clockwise outline and turning onto a chord wherever one starts, so the piece being walked
// always lies to the left.
//
// An outline point on the line strictly inside a chord (a notch from the left side touching the
// line) splits that chord in two, so the pieces on the left do not hang together at that point.

namespace engine {

using detail::Cross;
using detail::DPolygon;
using detail::Dot;
using detail::DVec2;

namespace {

struct Crossing {
    DVec2 point;
    double u = 0;     // position along the segment: 0 at a, 1 at b
    double key = 0;   // order among crossings at the same point
    size_t edge = 0;  // outline edge from point edge to point edge + 1
    bool entering = false;
};

struct Node {
    DVec2 point;
    int ahead = -1;   // next node along the cut line (towards b) over a chord, or -1
    int behind = -1;  // previous node along the cut line (towards a) over a chord, or -1
};

struct Chord {
    size_t enter = 0, leave = 0;                     // indices into the sorted crossings
    std::vector<std::pair<double, size_t>> touches;  // (u, outline point) strictly inside the chord
};

}  // namespace

SplitResult SplitPolygon(const Polygon& outline, Vec2 a, Vec2 b) {
    SplitResult result;
    if (outline.size() < 3 || !detail::IsFinite(a) || !detail::IsFinite(b)) return result;
    for (Vec2 p : outline) {
        if (!detail::IsFinite(p)) return result;
    }
    // What counts as "on the line": a millionth of the outline's size, but never below what float
    // coordinates this far from the origin can tell apart.
    Bounds box = BoundingBox(outline);
    double size = std::max(box.Size().x, box.Size().y);
    double reach = std::max({std::abs(box.min.x), std::abs(box.min.y), std::abs(box.max.x), std::abs(box.max.y)});
    const double tolerance = std::max(1e-6 * size, 2.5e-7 * reach);
    if (!(tolerance > 0.0)) return result;

    DPolygon poly = detail::RemoveDegenerate(detail::ToDouble(outline), tolerance);
    if (poly.size() < 3) return result;
    double totalArea = detail::SignedArea(poly);
    if (totalArea < 0.0) {
        std::reverse(poly.begin(), poly.end());
        totalArea = -totalArea;
    }
    if (totalArea <= SPLIT_MIN_PIECE_AREA) return result;
    const size_t n = poly.size();

    const DVec2 start(a);
    const DVec2 dir = DVec2(b) - start;
    const double length = dir.Length();
    if (!(length > tolerance)) return result;
    const double invSqrLength = 1.0 / (length * length);
    const double uTolerance = tolerance / length;

    // Signed distance of every point from the cut line, snapped to 0 on the line.
    std::vector<double> side(n);
    std::vector<size_t> onLine;
    for (size_t i = 0; i < n; ++i) {
        double s = Cross(dir, poly[i] - start) / length;
        if (std::abs(s) <= tolerance) {
            s = 0.0;
            onLine.push_back(i);
        }
        side[i] = s;
    }

    std::vector<Crossing> crossings;
    for (size_t i = 0; i < n; ++i) {
        size_t j = i + 1 == n ? 0 : i + 1;
        double si = side[i], sj = side[j];
        bool leftI = si >= 0.0, leftJ = sj >= 0.0;
        if (leftI == leftJ) continue;
        Crossing c;
        c.edge = i;
        c.entering = leftI;  // left to right along a counter-clockwise outline enters it
        if (si == 0.0) {
            c.point = poly[i];
            c.key = Dot(poly[j] - poly[i], dir) / (-sj * length);
        } else if (sj == 0.0) {
            c.point = poly[j];
            c.key = Dot(poly[i] - poly[j], dir) / (-si * length);
        } else {
            double t = si / (si - sj);
            c.point = poly[i] + (poly[j] - poly[i]) * t;
        }
        c.u = Dot(c.point - start, dir) * invSqrLength;
        if (!std::isfinite(c.u) || !std::isfinite(c.key)) return result;
        crossings.push_back(c);
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) {
        return x.u != y.u ? x.u < y.u : x.key < y.key;
    });
    if (crossings.size() % 2 != 0) return result;
    for (size_t k = 0; k < crossings.size(); ++k) {
        if (crossings[k].entering != (k % 2 == 0)) return result;  // not a simple outline
    }

    std::vector<Chord> chords;
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const Crossing& in = crossings[k];
        const Crossing& out = crossings[k + 1];
        if (in.u < -uTolerance || out.u > 1.0 + uTolerance) continue;  // not wholly on the segment
        if ((out.u - in.u) * length <= tolerance) continue;          // only touches
        Chord chord;
        chord.enter = k;
        chord.leave = k + 1;
        for (size_t v : onLine) {
            double u = Dot(poly[v] - start, dir) * invSqrLength;
            if (u > in.u + uTolerance && u < out.u - uTolerance) chord.touches.emplace_back(u, v);
        }
        std::sort(chord.touches.begin(), chord.touches.end());
        chords.push_back(std::move(chord));
    }
    if (chords.empty()) return result;

    // The outline with the chord ends laid in: each edge's point, then its crossing if one is used.
    std::vector<int> crossingOfEdge(n, -1);
    for (const Chord& chord : chords) {
        crossingOfEdge[crossings[chord.enter].edge] = static_cast<int>(chord.enter);
        crossingOfEdge[crossings[chord.leave].edge] = static_cast<int>(chord.leave);
    }
    std::vector<Node> nodes;
    nodes.reserve(n + 2 * chords.size());
    std::vector<int> nodeOfPoint(n), nodeOfCrossing(crossings.size(), -1);
    for (size_t i = 0; i < n; ++i) {
        nodeOfPoint[i] = static_cast<int>(nodes.size());
        nodes.push_back({poly[i]});
        if (crossingOfEdge[i] >= 0) {
            nodeOfCrossing[static_cast<size_t>(crossingOfEdge[i])] = static_cast<int>(nodes.size());
            nodes.push_back({crossings[static_cast<size_t>(crossingOfEdge[i])].point});
        }
    }
    for (const Chord& chord : chords) {
        int previous = nodeOfCrossing[chord.enter];
        auto link = [&](int next) {
            nodes[static_cast<size_t>(previous)].ahead = next;
            nodes[static_cast<size_t>(next)].behind = previous;
            previous = next;
        };
        for (const auto& touch : chord.touches) link(nodeOfPoint[touch.second]);
        link(nodeOfCrossing[chord.leave]);
    }

    // Walk the faces. Each outline edge (from node k to node k + 1) belongs to exactly one piece.
    const size_t nodeCount = nodes.size();
    std::vector<char> walked(nodeCount, 0);
    std::vector<DPolygon> pieces;
    for (size_t first = 0; first < nodeCount; ++first) {
        if (walked[first]) continue;
        DPolygon piece;
        size_t current = first;
        for (;;) {
            if (walked[current]) return result;  // the faces do not close: not a simple outline
            walked[current] = 1;
            piece.push_back(nodes[current].point);
            // Arrive at the next node along the outline, then follow chords while they lead on.
            size_t at = current + 1 == nodeCount ? 0 : current + 1;
            const Node* node = &nodes[at];
            if (node->ahead >= 0 || node->behind >= 0) {
                piece.push_back(node->point);
                bool forward = node->ahead >= 0;
                at = static_cast<size_t>(forward ? node->ahead : node->behind);
                // Along the line towards b a chord always ends on the outline; towards a it goes
                // on through touching points.
                while (!forward && nodes[at].behind >= 0) {
                    piece.push_back(nodes[at].point);
                    at = static_cast<size_t>(nodes[at].behind);
                }
            }
            current = at;
            if (current == first) break;
        }
        pieces.push_back(std::move(piece));
    }

    const double minArea = std::max(SPLIT_MIN_PIECE_AREA, SPLIT_MIN_PIECE_FRACTION * totalArea);
    for (DPolygon& piece : pieces) {
        DPolygon clean = detail::RemoveDegenerate(piece, tolerance);
        double area = detail::SignedArea(clean);
        if (area < -minArea) return SplitResult{};  // a piece walked the wrong way round
        if (clean.size() >= 3 && area >= minArea) result.pieces.push_back(detail::ToFloat(clean));
    }
    if (result.pieces.size() < 2) return SplitResult{};

    for (const Chord& chord : chords) {
        for (size_t k : {chord.enter, chord.leave}) {
            Vec2 p = crossings[k].point.ToFloat();
            if (result.crossings.empty() || result.crossings.back() != p) result.crossings.push_back(p);
        }
    }
    return result;
}

}  // namespace engine
