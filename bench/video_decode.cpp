// Decoding one frame of a result clip and converting it to the engine's RGBA picture, as the
// video player does each frame it shows. The reference, in the same run, is the same frames
// decoded without the conversion: the least any player of this file must do, so the ratio is
// what the conversion into the engine's pictures adds. Passes alternate between the two over
// the whole clip; medians of the per-frame times (the rewind at the loop is not counted).
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/video/VideoDecoder.h"

#include "support/BenchLine.h"
#include "support/FrameTiming.h"

namespace fs = std::filesystem;
using bench_support::Median;
using bench_support::P99;
using bench_support::WallClock;

namespace {
constexpr const char* CLIP = "Videos/result_pot";
constexpr int PASSES = 10;

// Times every frame of one pass; false when the clip does not decode.
bool Pass(engine::VideoDecoder& decoder, engine::Image* into, std::vector<double>& times) {
    if (!decoder.Rewind()) return false;
    for (;;) {
        const auto start = WallClock::now();
        auto more = decoder.ReadFrame(into);
        const double ms = bench_support::MillisecondsSince(start);
        if (!more) {
            std::fprintf(stderr, "video_decode: %s\n", more.ErrorText().c_str());
            return false;
        }
        if (!*more) return true;
        times.push_back(ms);
    }
}
}  // namespace

int main() {
    engine::Log::SetEcho(false);
    engine::Paths::SetAssetPath(fs::path(CHEESEPOT_SOURCE_DIR) / "assets");
    auto opened = engine::VideoDecoder::OpenResource(CLIP);
    if (!opened) {
        std::fprintf(stderr, "video_decode: cannot open the result clip: %s\n", opened.ErrorText().c_str());
        return 1;
    }
    engine::VideoDecoder& decoder = **opened;
    engine::Image picture;
    std::vector<double> ours, ref;
    for (int pass = 0; pass < PASSES; ++pass) {
        if (!Pass(decoder, nullptr, ref) || !Pass(decoder, &picture, ours)) return 1;
    }
    if (ours.empty() || picture.Width() != decoder.Width()) {
        std::fprintf(stderr, "video_decode: %s gave no frames\n", CLIP);
        return 1;
    }
    const double o = Median(ours), r = Median(ref);
    char note[160];
    std::snprintf(note, sizeof note, "%s %dx%d, %zu frames; p99 ours=%.3fms; ref: decode without conversion", CLIP,
                  decoder.Width(), decoder.Height(), ours.size(), P99(ours));
    return bench_support::PrintBench("video_decode", {o, r}, bench_support::Target::OursAtMost(2), note) ? 0 : 1;
}
