/*
 * Collects the work time and end time of frames and turns them into mean fps, median and 99th
 * percentile. Add feeds both m_work, which keeps the whole run in frame order, and the ring
 * m_ends; Total and Recent pick their range and share Figures. The overlay draws Recent's figures
 * from a cached text picture, which it gets onto the screen through the Graphics overlay list.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Affine2D.h"
#include "engine/render/Font.h"
#include "engine/render/Painter.h"

namespace engine {
namespace {
// Takes the nearest entry without interpolating. For 120 entries, q 0.99 gives 0.99 * 119 + 0.5 =
// 118.31, so index 118, the second largest.
double Percentile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    const size_t index = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}
double Seconds(FrameStats::Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

void FrameStats::Add(double workMs, Clock::time_point end) {
    // m_work's size before the push is the new frame's index, and so its slot: the 121st frame
    // finds size 120 and overwrites slot 0. Pushing to m_work first would shift the ring by one.
    if (m_ends.size() < RECENT) m_ends.push_back(end);
    else m_ends[m_work.size() % RECENT] = end;
    m_work.push_back(workMs);
    m_last = end;
}

// Sorts its own copy, since Recent needs m_work left in frame order. No elapsed time gives 0 fps
// rather than a division by zero.
FrameFigures FrameStats::Figures(std::vector<double> work, double seconds) {
    FrameFigures f;
    f.frames = static_cast<long long>(work.size());
    if (work.empty()) return f;
    f.meanFps = seconds > 0 ? static_cast<double>(work.size()) / seconds : 0;
    std::sort(work.begin(), work.end());
    f.workP50 = Percentile(work, 0.5);
    f.workP99 = Percentile(work, 0.99);
    return f;
}

FrameFigures FrameStats::Total() const {
    return Figures(m_work, m_work.empty() ? 0 : Seconds(m_last - m_start));
}

FrameFigures FrameStats::Recent() const {
    const size_t n = std::min(m_work.size(), RECENT);
    std::vector<double> work(m_work.end() - static_cast<std::ptrdiff_t>(n), m_work.end());
    if (n < 2) return Figures(std::move(work), 0);
    // The ring's oldest entry is the one after the newest; n - 1 frame gaps lie between them.
    const size_t newest = (m_work.size() - 1) % RECENT, oldest = m_work.size() <= RECENT ? 0 : (newest + 1) % RECENT;
    // Zero seconds leaves meanFps at 0, to be set below from the ring: 120 frames spanning 2 s are
    // 119 gaps, so 59.5 fps.
    FrameFigures f = Figures(std::move(work), 0);
    const double span = Seconds(m_ends[newest] - m_ends[oldest]);
    f.meanFps = span > 0 ? static_cast<double>(n - 1) / span : 0;
    return f;
}

std::string FrameStats::Describe(const FrameFigures& f) {
    char text[160];
    std::snprintf(text, sizeof text, "frames %lld, %.1f fps, work p50 %.2f ms, p99 %.2f ms", f.frames, f.meanFps,
                  f.workP50, f.workP99);
    return text;
}

FrameStatsOverlay::~FrameStatsOverlay() {
    if (m_shown) Graphics::RemoveOverlay(this);
}

void FrameStatsOverlay::Toggle() {
    m_shown = !m_shown;
    // Dropping the picture makes the next draw render current figures instead of waiting for
    // m_renewAt.
    m_picture = Image();
    if (m_shown) Graphics::AddOverlay(this);
    else Graphics::RemoveOverlay(this);
}

void FrameStatsOverlay::DrawOverlay(Painter& painter) {
    const int height = painter.Target().Height();
    // About 1/48 of the height a line, so it reads alike in any window.
    const int size = std::max(12, height / 48);
    if (m_stats.Frames() >= m_renewAt || m_picture.Empty() || m_size != size) {
        m_renewAt = m_stats.Frames() + RENEW_FRAMES;
        m_size = size;
        const FrameFigures f = m_stats.Recent();
        char text[160];
        std::snprintf(text, sizeof text, "%.1f fps\nwork p50 %.2f ms\nwork p99 %.2f ms", f.meanFps, f.workP50, f.workP99);
        TextLayout layout;
        layout.fontSize = size;
        m_picture = Font::Render(text, layout);
    }
    if (m_picture.Empty()) return;
    const float margin = static_cast<float>(size) * 0.5f;
    const float w = static_cast<float>(m_picture.Width()), h = static_cast<float>(m_picture.Height());
    const float top = static_cast<float>(height) - margin;
    // The box reaches half a margin past the text on each side. At height 960 the size is 20 and
    // the margin 10, so the box starts at x = 5 and the text at x = 10.
    painter.FillRect(Rect{margin * 0.5f, top - h - margin * 0.5f, w + margin, h + margin}, Color{0, 0, 0, 0.6f});
    painter.DrawImage(m_picture, Rect{0, 0, w, h}, Affine2D::Translation({margin, top - h}), Color{1, 1, 0.6f, 1});
}

}  // namespace engine
