#pragma once
// The BENCH line every benchmark prints: ours, the reference measured in the same run, their
// ratio, and the target. A missed target ends the line with "MISSED" and the call answers false,
// so the program can exit non-zero and scripts/run-benchmarks fails.
#include <cstdio>
#include <string>

namespace bench_support {

struct Target {
    enum class Of { RATIO, OURS, EXTRA };  // EXTRA: ours minus the reference
    Of of = Of::RATIO;
    bool atMost = true;
    double limit = 0;

    static Target RatioAtMost(double limit) { return {Of::RATIO, true, limit}; }
    static Target RatioAtLeast(double limit) { return {Of::RATIO, false, limit}; }
    static Target OursAtMost(double limit) { return {Of::OURS, true, limit}; }
    static Target OursAtLeast(double limit) { return {Of::OURS, false, limit}; }
    static Target ExtraAtMost(double limit) { return {Of::EXTRA, true, limit}; }
};

struct Figures {
    double ours = 0, ref = 0;
    const char* unit = "ms";
    int digits = 3;
};

inline bool MeetsTarget(const Figures& f, const Target& t) {
    const double value = t.of == Target::Of::RATIO   ? (f.ref > 0 ? f.ours / f.ref : 0)
                         : t.of == Target::Of::EXTRA ? f.ours - f.ref
                                                     : f.ours;
    return t.atMost ? value <= t.limit : value >= t.limit;
}

// note: what the figures are, printed inside the brackets before the target.
inline bool PrintBench(const std::string& name, const Figures& f, const Target& t, const std::string& note = {}) {
    const bool met = MeetsTarget(f, t);
    const double ratio = f.ref > 0 ? f.ours / f.ref : 0;
    std::printf("BENCH %s ours=%.*f%s ref=%.*f%s ratio=%.3f (%s%starget %s %s %g%s)%s\n", name.c_str(), f.digits, f.ours,
                f.unit, f.digits, f.ref, f.unit, ratio, note.c_str(), note.empty() ? "" : "; ",
                t.of == Target::Of::RATIO ? "ratio" : t.of == Target::Of::EXTRA ? "ours-ref" : "ours",
                t.atMost ? "<=" : ">=", t.limit, t.of == Target::Of::RATIO ? "" : f.unit, met ? "" : " MISSED");
    std::fflush(stdout);
    return met;
}

}  // namespace bench_support
