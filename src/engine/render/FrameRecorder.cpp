/*
 * Records the drawing calls of a frame and then redraws only the tiles where they differ from
 * those of the frame before. Begin swaps the two lists and attaches the recorder to the painter;
 * the recording methods append commands, with points, closures and reach boxes in side arrays of
 * the same list. Play detaches the recorder, compares the lists to mark changed tiles, and lets
 * the workers replay the commands on them, one row of tiles per part. Begin, the calls and Play
 * must follow each other in this order, as the other list is taken to describe the pixels already
 * in the target.
 */
#include "engine/render/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <utility>

#include "engine/render/DrawWorkers.h"

namespace engine {
namespace {
// Pixel box of a point set, as the painter rounds it: [floor(min), ceil(max) + 1).
IntRect BoxOf(float minX, float minY, float maxX, float maxY) {
    // One test serves all four values: a NaN or an infinity survives the sum, and opposite
    // infinities add up to NaN.
    if (!std::isfinite(minX + minY + maxX + maxY)) return {};
    // Clamped first, because converting a float beyond the range of int is undefined. A span from
    // 2.3 to 5.1 becomes [2, 7).
    auto lo = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); };
    auto hi = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))) + 1; };
    return {lo(minX), lo(minY), hi(maxX), hi(maxY)};
}

// The same for the box around points (at least one), grown by slack on each side.
IntRect BoxOf(std::span<const Vec2> points, float slack = 0) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return BoxOf(minX - slack, minY - slack, maxX + slack, maxY + slack);
}

bool SameRect(const IntRect& a, const IntRect& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }
// Compared exactly, without a tolerance: the smallest movement counts as a change, and so does a
// NaN, which is unequal even to itself.
bool SameMap(const Affine2D& a, const Affine2D& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool SameVec(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void FrameRecorder::Begin(Painter& painter) {
    // The list just played becomes the one to compare with, and the older one is emptied for the
    // new frame.
    m_current ^= 1;
    m_lists[m_current].Clear();
    painter.m_recorder = this;
}

// Cuts the bounds to the clip and drops a call that can't touch a pixel. Nothing is returned, so
// methods with data to attach compare the number of commands before and after.
void FrameRecorder::Add(Command command) {
    command.bounds = command.bounds.Intersect(command.clip);
    if (command.bounds.Empty()) return;
    m_lists[m_current].commands.push_back(command);
}

void FrameRecorder::Clear(const IntRect& clip, Color color) {
    Command c;
    c.op = Op::Clear;
    c.clip = clip;
    c.bounds = clip;
    // Marks the whole clip as overwritten, so Play can start a run at this call and leave out what
    // was drawn beneath it.
    c.cover = clip;
    c.color = color;
    Add(c);
}

void FrameRecorder::Polygon(const IntRect& clip, std::span<const Vec2> points, Color color) {
    if (points.size() < 3 || color.a <= 0) return;
    Command c;
    c.op = Op::Polygon;
    c.clip = clip;
    c.bounds = BoxOf(points);
    c.color = color;
    List& list = m_lists[m_current];
    // The points are found by index rather than by pointer, since the array may move as it grows.
    // The index is taken before Add, and the points are appended only if the call was kept.
    c.first = static_cast<uint32_t>(list.points.size());
    c.count = static_cast<uint32_t>(points.size());
    const size_t before = list.commands.size();
    Add(c);
    if (list.commands.size() > before) list.points.insert(list.points.end(), points.begin(), points.end());
}

void FrameRecorder::Circle(const IntRect& clip, Vec2 center, float radius, Color color) {
    // Written as a negation so that a NaN radius is rejected as well.
    if (!(radius > 0) || color.a <= 0) return;
    const float outer = radius + 0.5f;
    Command c;
    c.op = Op::Circle;
    c.clip = clip;
    // A circle of radius 2 around (10, 10) reaches from 7.5 to 12.5, which gives the pixels [7,
    // 14) on both axes.
    c.bounds = BoxOf(center.x - outer, center.y - outer, center.x + outer, center.y + outer);
    c.color = color;
    c.center = center;
    c.radius = radius;
    Add(c);
}

void FrameRecorder::Picture(const IntRect& clip, const Image& image, Rect source, const Affine2D& toScreen, Color tint) {
    if (image.Empty() || tint.a <= 0) return;
    // All four corners are mapped, because under a rotation or a mirroring any of them can be the
    // outermost.
    Vec2 corners[4] = {toScreen.Apply(source.Min()), toScreen.Apply({source.x + source.width, source.y}),
                       toScreen.Apply(source.Max()), toScreen.Apply({source.x, source.y + source.height})};
    Command c;
    c.op = Op::Picture;
    c.clip = clip;
    // One pixel of slack on each side: the whole-pixel copy rounds its offset.
    c.bounds = BoxOf(corners, 1);
    c.color = tint;
    // Only the address is kept, so the image must stay alive and in place until Play has drawn it.
    c.image = &image;
    c.source = source;
    c.map = toScreen;
    // Drawn straight and opaque, the picture sets the pixels whose centres it covers.
    if (toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0 && tint.a >= 1 && image.Opaque()) {
        constexpr float SLACK = 1e-3f;
        const Vec2 low = toScreen.Apply(source.Min()), high = toScreen.Apply(source.Max());
        // Pixel i has its centre at i + 0.5. Edges at 10 and 20 give [10, 20). The slack keeps the
        // claim on the small side: a left edge at 10.5 runs through the centre of pixel 10, and
        // the cover starts at 11. Claiming a pixel that isn't set would leave out the calls that
        // show there.
        c.cover = IntRect{static_cast<int>(std::ceil(low.x - 0.5f + SLACK)), static_cast<int>(std::ceil(low.y - 0.5f + SLACK)),
                          static_cast<int>(std::ceil(high.x - 0.5f - SLACK)), static_cast<int>(std::ceil(high.y - 0.5f - SLACK))}
                      .Intersect(clip);
    }
    const size_t before = m_lists[m_current].commands.size();
    Add(c);
    // The fingerprint is taken only for a call that was kept. It tells Same that an image at the
    // same address now has other pixels.
    if (m_lists[m_current].commands.size() > before) m_lists[m_current].commands.back().imageHash = image.Fingerprint();
}

void FrameRecorder::Blend(const IntRect& clip, int x, int y, Color color, float coverage) {
    Command c;
    c.op = Op::Pixel;
    c.clip = clip;
    c.bounds = {x, y, x + 1, y + 1};
    c.color = color;
    // A pixel call has no fields of its own: the centre carries its position and the radius its
    // coverage, and Same and Run read them back that way.
    c.center = {static_cast<float>(x), static_cast<float>(y)};
    c.radius = coverage;
    Add(c);
}

// Records a closure that is called during Play, possibly several times and on several threads at
// once, one call for each changed run it reaches. What it captures must live until then. Without
// reach boxes the whole clip counts as its area.
void FrameRecorder::Deferred(const IntRect& clip, std::function<void(Painter&)> draw, std::vector<IntRect> reach) {
    if (!draw) return;
    List& list = m_lists[m_current];
    Command c;
    c.op = Op::Deferred;
    c.clip = clip;
    c.bounds = clip;
    c.first = static_cast<uint32_t>(list.deferred.size());
    if (!reach.empty()) {
        IntRect box{reach[0].x1, reach[0].y1, reach[0].x0, reach[0].y0};
        c.reachFirst = static_cast<uint32_t>(list.reach.size());
        for (const IntRect& r : reach) {
            const IntRect in = r.Intersect(clip);
            if (in.Empty()) continue;
            box = {std::min(box.x0, in.x0), std::min(box.y0, in.y0), std::max(box.x1, in.x1), std::max(box.y1, in.y1)};
            list.reach.push_back(in);
            ++c.reachCount;
        }
        // No box lies within the clip, so nothing was added to the list and there is nothing to
        // undo.
        if (c.reachCount == 0) return;
        c.bounds = box;
    }
    const size_t before = list.commands.size();
    Add(c);
    if (list.commands.size() > before) list.deferred.push_back(std::move(draw));
    else list.reach.resize(c.reachFirst);
}

bool FrameRecorder::Same(const Command& a, const List& la, const Command& b, const List& lb) const {
    // A closure can't be compared, so a deferred call never equals another and its area is redrawn
    // in each frame.
    if (a.op != b.op || a.op == Op::Deferred || !SameRect(a.clip, b.clip) || !SameRect(a.bounds, b.bounds) || !(a.color == b.color))
        return false;
    switch (a.op) {
        case Op::Clear: return true;
        case Op::Polygon:
            if (a.count != b.count) return false;
            // Each call reads the points from its own list. The offsets may differ for equal
            // polygons, when an earlier polygon was added or removed, so they are not compared.
            for (uint32_t i = 0; i < a.count; ++i)
                if (!SameVec(la.points[a.first + i], lb.points[b.first + i])) return false;
            return true;
        case Op::Circle:
        case Op::Pixel: return SameVec(a.center, b.center) && a.radius == b.radius;
        case Op::Picture:
            return a.image == b.image && a.imageHash == b.imageHash && SameMap(a.map, b.map) && a.source.x == b.source.x &&
                   a.source.y == b.source.y && a.source.width == b.source.width && a.source.height == b.source.height;
        case Op::Deferred: return false;
    }
    return false;
}

// Marks the tiles that a half-open pixel box touches. The last tile comes from x1 - 1: if TILE
// were 32, a box from 30 to 32 would mark tile 0 only, and one from 30 to 33 tiles 0 and 1.
void FrameRecorder::Mark(const IntRect& bounds) {
    const IntRect b = bounds.Intersect({0, 0, m_width, m_height});
    if (b.Empty()) return;
    for (int ty = b.y0 / TILE; ty <= (b.y1 - 1) / TILE; ++ty)
        std::fill_n(m_dirty.begin() + static_cast<ptrdiff_t>(ty) * m_tilesX + b.x0 / TILE, (b.x1 - 1) / TILE - b.x0 / TILE + 1, uint8_t{1});
}

void FrameRecorder::Mark(const Command& c, const List& list) {
    // With reach boxes only those are marked, not the larger box around them, so the tiles between
    // distant pieces can stay as they are.
    if (c.reachCount == 0) return Mark(c.bounds);
    for (uint32_t i = 0; i < c.reachCount; ++i) Mark(list.reach[c.reachFirst + i]);
}

void FrameRecorder::MarkChanges() {
    // In-order matching: equal calls pair up; after a mismatch a short look-ahead finds where the
    // lists meet again (a call added or gone), else both calls count as changed.
    constexpr size_t LOOK_AHEAD = 16;
    const List& now = m_lists[m_current];
    const List& before = m_lists[m_current ^ 1];
    const auto& a = now.commands;
    const auto& b = before.commands;
    size_t i = 0, j = 0;
    // Calls before i and j are either paired or marked. Pairs never cross, so an unmarked tile has
    // the same calls in the same order as before, which matters where they blend over each other.
    while (i < a.size() && j < b.size()) {
        if (Same(a[i], now, b[j], before)) {
            ++i, ++j;
            continue;
        }
        bool met = false;
        for (size_t k = 1; k <= LOOK_AHEAD && !met; ++k) {
            // With A B C before and A X B C now, X differs from B, but the next new call equals B:
            // only X is marked and the matching goes on from B.
            if (i + k < a.size() && Same(a[i + k], now, b[j], before)) {
                for (size_t m = i; m < i + k; ++m) Mark(a[m], now);
                i += k, met = true;
            } else if (j + k < b.size() && Same(a[i], now, b[j + k], before)) {
                for (size_t m = j; m < j + k; ++m) Mark(b[m], before);
                j += k, met = true;
            }
        }
        if (!met) {
            // Both are marked: the new call for where it appears, the old one for where its pixels
            // must go away.
            Mark(a[i++], now);
            Mark(b[j++], before);
        }
    }
    // What is left on either side has no partner: new calls at the end, or old ones that are gone.
    for (; i < a.size(); ++i) Mark(a[i], now);
    for (; j < b.size(); ++j) Mark(b[j], before);
}

// Draws one command with the clip the painter already has; the caller must have set it from the
// command's clip and the run.
void FrameRecorder::Run(const Command& c, const List& list, Painter& p) const {
    switch (c.op) {
        case Op::Clear: p.Clear(c.color); break;
        case Op::Polygon: p.FillPolygon(std::span<const Vec2>(list.points.data() + c.first, c.count), c.color); break;
        case Op::Circle: p.FillCircle(c.center, c.radius, c.color); break;
        case Op::Picture: p.DrawImage(*c.image, c.source, c.map, c.color); break;
        case Op::Pixel: p.BlendPixel(static_cast<int>(c.center.x), static_cast<int>(c.center.y), c.color, c.radius); break;
        case Op::Deferred: list.deferred[c.first](p); break;
    }
}

void FrameRecorder::Play(Painter& painter, DrawWorkers& workers) {
    painter.m_recorder = nullptr;
    Image& target = painter.m_target;
    target.Touch();  // the parts below draw untracked, on several threads
    const List& list = m_lists[m_current];
    const int width = target.Width(), height = target.Height();
    // The old pixels can be built on only if this recorder last played the same painter into the
    // same buffer at the same size. Otherwise each tile starts out as changed and the lists are
    // not compared.
    const bool same = m_valid && m_painter == &painter && m_pixels == std::as_const(target).Pixels().data() && m_width == width &&
                      m_height == height;
    m_width = width, m_height = height;
    // Rounded up, so a strip narrower than a tile at the right or upper edge still gets one.
    m_tilesX = (width + TILE - 1) / TILE, m_tilesY = (height + TILE - 1) / TILE;
    m_dirty.assign(static_cast<size_t>(m_tilesX) * m_tilesY, same ? 0 : 1);
    if (same) MarkChanges();

    std::atomic<int> drawn = 0;
    // Each part writes only the pixel rows of its own row of tiles and just reads the lists and
    // marks, so the counter is the one shared value that needs to be atomic.
    workers.ForEach(m_tilesY, [&](int ty) {
        // Runs of changed tiles in this row of tiles, each drawn with every call that reaches it.
        const int y0 = ty * TILE, y1 = std::min(height, y0 + TILE);
        IntRect runs[256];
        int count = 0;
        const uint8_t* dirty = m_dirty.data() + static_cast<size_t>(ty) * m_tilesX;
        for (int tx = 0; tx < m_tilesX;) {
            if (!dirty[tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < m_tilesX && dirty[end]) ++end;
            // The last tile may stick out beyond the picture, so the run is cut at its width.
            runs[count++] = {tx * TILE, y0, std::min(width, end * TILE), y1};
            drawn += end - tx;
            tx = end;
        }
        if (count == 0) return;
        // Each run starts at the last call that covers all of it.
        size_t firsts[256] = {};
        // The search goes backwards to find the latest covering call. A run that no call covers
        // keeps 0 and is drawn from the start of the list.
        for (int r = 0; r < count; ++r)
            for (size_t i = list.commands.size(); i-- > 0;) {
                const IntRect& cover = list.commands[i].cover;
                if (cover.x0 <= runs[r].x0 && cover.x1 >= runs[r].x1 && cover.y0 <= y0 && cover.y1 >= y1) {
                    firsts[r] = i;
                    break;
                }
            }
        // Each part has its own painter because the clip is changed for every run; threads sharing
        // one would overwrite each other's clip.
        Painter part(target);
        part.m_tracked = false;
        // The commands are the outer loop, so each run gets them in recorded order. The runs don't
        // overlap, so their order among themselves has no effect.
        for (size_t i = 0; i < list.commands.size(); ++i) {
            const Command& c = list.commands[i];
            if (c.bounds.y1 <= y0 || c.bounds.y0 >= y1) continue;
            for (int r = 0; r < count; ++r) {
                if (i < firsts[r] || c.bounds.x1 <= runs[r].x0 || c.bounds.x0 >= runs[r].x1) continue;
                // Clipping to the run protects the unchanged tiles beside it, where a translucent
                // call would otherwise be blended a second time over its old result.
                part.SetClip(c.clip.Intersect(runs[r]));
                if (!part.Clip().Empty()) Run(c, list, part);
            }
        }
    });
    // Remembers what the pixels now show and where they are, for the test at the next Play.
    m_painter = &painter;
    m_pixels = std::as_const(target).Pixels().data();
    m_valid = true;
    painter.m_playedBy = this;
    // The recorded calls, the tiles in the picture and the tiles redrawn.
    m_stats = {static_cast<int>(list.commands.size()), m_tilesX * m_tilesY, drawn.load()};
}

}  // namespace engine
