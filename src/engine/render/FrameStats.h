#pragma once
// Frame statistics of a run: frames, mean frames a second over the wall time, and the work of a
// frame (everything but presenting it), as the median and 99th percentile. The window shows the
// last few seconds' figures live over the frame (FrameStatsOverlay); `--stats` prints the
// whole run's at exit.
#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/render/Graphics.h"

namespace engine {

struct FrameFigures {
    long long frames = 0;
    double meanFps = 0;
    double workP50 = 0, workP99 = 0;  // milliseconds
};

class FrameStats {
public:
    // The frames of the live figures.
    static constexpr size_t RECENT = 120;

    using Clock = std::chrono::steady_clock;
    FrameStats() : FrameStats(Clock::now()) {}
    explicit FrameStats(Clock::time_point start) : m_start(start), m_last(start) {}

    // One frame: its work in milliseconds, and when it ended (presented).
    void Add(double workMs, Clock::time_point end = Clock::now());

    long long Frames() const { return static_cast<long long>(m_work.size()); }
    // The whole run.
    FrameFigures Total() const;
    // The last RECENT frames.
    FrameFigures Recent() const;

    // "frames 600, 59.9 fps, work p50 3.10 ms, p99 4.20 ms"
    static std::string Describe(const FrameFigures& figures);

private:
    static FrameFigures Figures(std::vector<double> work, double seconds);
    Clock::time_point m_start, m_last;
    std::vector<double> m_work;
    std::vector<Clock::time_point> m_ends;  // of the recent frames, a ring of RECENT
};

// The live figures in the top left corner, over everything else; drawn while shown, renewed
// every quarter of a second of frames.
class FrameStatsOverlay final : public OverlayDrawer {
public:
    explicit FrameStatsOverlay(const FrameStats& stats) : m_stats(stats) {}
    ~FrameStatsOverlay() override;
    void Toggle();
    bool Shown() const { return m_shown; }
    int OverlayOrder() const override { return 1 << 30; }
    void DrawOverlay(Painter& painter) override;

private:
    static constexpr long long RENEW_FRAMES = 15;
    const FrameStats& m_stats;
    bool m_shown = false;
    long long m_renewAt = 0;
    int m_size = 0;
    Image m_picture;
};

}  // namespace engine
