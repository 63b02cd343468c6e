#pragma once
// Where frames are drawn and shown. Both back ends draw with the software painter into a frame
// picture; the headless one keeps it in memory, the window one also shows it (SdlBackend.h).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/platform/Image.h"

namespace engine {

class Painter;

// Where a shown frame lies on the desktop: its area in the window (inside any letterbox bars) in
// desktop points, the frame's pixels per point, and the windowing system's id of the window (0 when unknown).
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    float pixelsPerPoint = 1;
    uint64_t nativeWindow = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;
    // Size of the drawing surface in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Starts a frame (and picks up a new surface size).
    virtual void BeginFrame() = 0;
    virtual Painter& Paint() = 0;
    // The last drawn frame; row 0 is the bottom of the screen.
    virtual const Image& FrameImage() const = 0;
    // Shows the frame (nothing to do when headless).
    virtual void Present() = 0;
    // The window showing the frames; none when headless.
    virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }
};

// Draws into a picture of its own; the base of both back ends.
class SoftwareBackend : public RenderBackend {
public:
    SoftwareBackend(int width, int height);
    ~SoftwareBackend() override;
    int Width() const override { return m_frame.Width(); }
    int Height() const override { return m_frame.Height(); }
    void BeginFrame() override;
    Painter& Paint() override { return *m_painter; }
    const Image& FrameImage() const override { return m_frame; }

protected:
    // Changes the surface size (a resized window); takes effect at once.
    void Resize(int width, int height);

private:
    Image m_frame;
    std::unique_ptr<Painter> m_painter;
};

class HeadlessBackend final : public SoftwareBackend {
public:
    HeadlessBackend(int width, int height) : SoftwareBackend(width, height) {}
    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    void Present() override {}
    void SetSize(int width, int height) { Resize(width, height); }
};

}  // namespace engine
