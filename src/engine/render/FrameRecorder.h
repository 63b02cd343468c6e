#pragma once
// Records what a painter is asked to draw during a frame and plays it afterwards, tile by tile
// on the draw workers. Every painter call gives each pixel the same value whatever clip it runs
// under, so the played frame is the picture the painter would have drawn at once, pixel for pixel.
//
// Only the tiles that can differ from the previous frame are drawn: the calls are matched with the
// previous frame's in order, and the tiles that an unmatched call (new, changed or gone) touches
// are drawn again; every other pixel meets the same calls in the same order as last time and keeps
// its value. A frame whose picture was drawn on or replaced since is drawn whole. Where a call
// sets every pixel of a run of tiles whatever lies under it (a clear, an opaque picture drawn
// straight), the calls before it are not drawn there.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Affine2D.h"
#include "engine/render/Painter.h"

namespace engine {

class DrawWorkers;

class FrameRecorder {
public:
    // From now on the painter records instead of drawing.
    void Begin(Painter& painter);
    // Stops recording and draws the recorded frame into the painter's picture.
    void Play(Painter& painter, DrawWorkers& workers);

    // What the last Play did.
    struct PlayStats {
        int commands = 0;
        int tiles = 0;   // tiles of the frame
        int drawn = 0;   // tiles drawn again
    };
    const PlayStats& LastPlay() const { return m_stats; }
    // The next frame is drawn whole.
    void Forget() { m_valid = false; }
    // The painter's picture was changed outside a recorded frame.
    void Touched() { m_valid = false; }

    static constexpr int TILE = 32;  // pixels on a side

    // Called by the recording painter.
    void Clear(const IntRect& clip, Color color);
    void Polygon(const IntRect& clip, std::span<const Vec2> points, Color color);
    void Circle(const IntRect& clip, Vec2 center, float radius, Color color);
    void Picture(const IntRect& clip, const Image& image, Rect source, const Affine2D& toScreen, Color tint);
    void Blend(const IntRect& clip, int x, int y, Color color, float coverage);
    void Deferred(const IntRect& clip, std::function<void(Painter&)> draw, std::vector<IntRect> reach);

private:
    enum class Op : uint8_t { Clear, Polygon, Circle, Picture, Pixel, Deferred };
    struct Command {
        Op op = Op::Clear;
        IntRect clip;    // the painter's clip at the call
        IntRect bounds;  // the pixels it may touch, within the clip
        IntRect cover;   // pixels it sets whatever was drawn there before (none: empty)
        Color color;
        uint32_t first = 0, count = 0;  // polygon points, or the deferred call and its reach
        Vec2 center;                    // circle centre; pixel (x, y)
        float radius = 0;               // circle radius; pixel coverage
        const Image* image = nullptr;
        uint64_t imageHash = 0;
        uint32_t reachFirst = 0, reachCount = 0;  // deferred call's rectangles (none: its bounds)
        Rect source;
        Affine2D map;
    };
    struct List {
        std::vector<Command> commands;
        std::vector<Vec2> points;
        std::vector<std::function<void(Painter&)>> deferred;
        std::vector<IntRect> reach;  // of deferred calls
        void Clear() {
            commands.clear();
            points.clear();
            deferred.clear();
            reach.clear();
        }
    };

    void Add(Command command);
    bool Same(const Command& a, const List& la, const Command& b, const List& lb) const;
    // Marks the tiles of every call not matched with one of the previous frame.
    void MarkChanges();
    void Mark(const Command& command, const List& list);
    void Mark(const IntRect& bounds);
    void Run(const Command& command, const List& list, Painter& painter) const;

    List m_lists[2];
    int m_current = 0;
    // The picture the last frame was played into; it still holds that frame while m_valid.
    const Painter* m_painter = nullptr;
    const Pixel* m_pixels = nullptr;
    int m_width = 0, m_height = 0;
    bool m_valid = false;
    int m_tilesX = 0, m_tilesY = 0;
    std::vector<uint8_t> m_dirty;  // per tile
    PlayStats m_stats;
};

}  // namespace engine
