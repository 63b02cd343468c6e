// Cutting a 64-point gear outline along straight segments: SplitPolygon against Boost.Geometry
// intersecting the outline with the two half-planes of the cut (as large boxes).
#include <benchmark/benchmark.h>

// Boost.Geometry trips GCC's false maybe-uninitialized warning inside its rescaling policy.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry/PolygonSplit.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false /* counter-clockwise */, true /* closed */>;
using BMulti = bg::model::multi_polygon<BPolygon>;

struct Cut {
    engine::Vec2 a, b;
};

// 32 teeth alternating between radius 1 and 0.6, turned a little so no cut runs through a point.
engine::Polygon Gear() {
    engine::Polygon p;
    for (int i = 0; i < 64; ++i) {
        double angle = 0.013 + 3.141592653589793 * i / 32;
        double r = i % 2 == 0 ? 1.0 : 0.6;
        p.push_back({static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    return p;
}

// Cuts right across the gear: through the middle (two pieces) and near the rim (tips come off).
std::vector<Cut> Cuts() {
    std::vector<Cut> cuts;
    for (int k = 0; k < 16; ++k) {
        double angle = 0.37 * k;
        double offset = (k % 4) * 0.3;  // 0, 0.3, 0.6, 0.9 from the centre
        engine::Vec2 d{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
        engine::Vec2 n{-d.y, d.x};
        engine::Vec2 mid = n * static_cast<float>(offset);
        cuts.push_back({mid - d * 1.5f, mid + d * 1.5f});
    }
    return cuts;
}

BPolygon ToBoost(const engine::Polygon& p) {
    BPolygon out;
    for (engine::Vec2 v : p) bg::append(out.outer(), BPoint(v.x, v.y));
    bg::append(out.outer(), BPoint(p[0].x, p[0].y));
    return out;
}

// The half-plane left of the cut (side = 1) or right of it (side = -1), as a large box.
BPolygon HalfPlane(const Cut& cut, double side) {
    double dx = cut.b.x - cut.a.x, dy = cut.b.y - cut.a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    dx /= len;
    dy /= len;
    double nx = -dy * side * 100, ny = dx * side * 100;
    double ax = cut.a.x - dx * 100, ay = cut.a.y - dy * 100, bx = cut.b.x + dx * 100, by = cut.b.y + dy * 100;
    BPolygon box;
    if (side > 0) {
        box.outer() = {{ax, ay}, {bx, by}, {bx + nx, by + ny}, {ax + nx, ay + ny}, {ax, ay}};
    } else {
        box.outer() = {{ax, ay}, {ax + nx, ay + ny}, {bx + nx, by + ny}, {bx, by}, {ax, ay}};
    }
    return box;
}

BMulti BoostSplit(const BPolygon& outline, const Cut& cut) {
    BMulti pieces, right;
    bg::intersection(outline, HalfPlane(cut, 1), pieces);
    bg::intersection(outline, HalfPlane(cut, -1), right);
    pieces.insert(pieces.end(), right.begin(), right.end());
    return pieces;
}

const engine::Polygon OUTLINE = Gear();
const std::vector<Cut> CUTS = Cuts();

void BM_Ours(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Cut& cut = CUTS[i++ % CUTS.size()];
        engine::SplitResult split = engine::SplitPolygon(OUTLINE, cut.a, cut.b);
        benchmark::DoNotOptimize(split.pieces.data());
    }
}

void BM_Boost(benchmark::State& state) {
    const BPolygon outline = ToBoost(OUTLINE);
    size_t i = 0;
    for (auto _ : state) {
        const Cut& cut = CUTS[i++ % CUTS.size()];
        BMulti pieces = BoostSplit(outline, cut);
        benchmark::DoNotOptimize(pieces.data());
    }
}

// Keeps the median of every benchmark while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Both ways must cut the same pieces before their times mean anything.
bool SameResults() {
    const BPolygon outline = ToBoost(OUTLINE);
    bool same = true;
    size_t ours = 0, ref = 0;
    for (const Cut& cut : CUTS) {
        engine::SplitResult split = engine::SplitPolygon(OUTLINE, cut.a, cut.b);
        BMulti pieces = BoostSplit(outline, cut);
        double ourArea = 0, refArea = 0;
        for (const engine::Polygon& p : split.pieces) ourArea += engine::Area(p);
        for (const BPolygon& p : pieces) refArea += bg::area(p);
        ours += split.pieces.size();
        ref += pieces.size();
        if (split.pieces.size() != pieces.size() || std::abs(ourArea - refArea) > 1e-5 * refArea) {
            std::printf("mismatch: %zu pieces (area %.6f) against %zu (area %.6f)\n", split.pieces.size(), ourArea,
                        pieces.size(), refArea);
            same = false;
        }
    }
    std::printf("%zu cuts of a %zu-point outline: %zu pieces ours, %zu Boost.Geometry\n", CUTS.size(), OUTLINE.size(),
                ours, ref);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!SameResults()) return 1;
    for (auto* b : {benchmark::RegisterBenchmark("slice_concave/ours", BM_Ours),
                    benchmark::RegisterBenchmark("slice_concave/boost", BM_Boost)}) {
        b->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    double ours = reporter.medians["slice_concave/ours"];
    double ref = reporter.medians["slice_concave/boost"];
    std::printf("BENCH slice_concave ours=%.3fus ref=%.3fus ratio=%.3f\n", ours, ref, ref > 0 ? ours / ref : 0.0);
    return 0;
}
