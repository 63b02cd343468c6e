#pragma once
// The window back end: a resizable, high-DPI aware SDL2 window showing the frame picture drawn
// by the software painter. Window events become engine input (mouse as touch 0, Escape and the
// Android back key as Key::Escape); closing the window asks the engine to quit.
//
// The picture keeps the shape the window was opened with: in a window of another shape it is as
// large as fits, centred, with black bars beside or above it; it is drawn at the size it is shown,
// so presenting never scales. F11 and Alt+Enter switch between the window and the full screen; F3
// calls the statistics toggle.
//
// Two ways to present a frame: into the window's own surface (SDL's software framebuffer, on X11 a
// shared-memory image the display server copies), or through an SDL renderer (a streaming texture,
// OpenGL where there is one). Measured at 1080 x 1920 under Xvfb with Mesa's software GL
// (bench_present_1080), the renderer costs about 11 ms of CPU a frame more than drawing headless
// (the texture drawn by the GL rasteriser), the surface under 1 ms (one copy), and the surface
// spares the start from loading the GL driver: the surface is the default,
// CHEESEPOT_PRESENT=renderer picks the renderer.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Engine;

class SdlBackend final : public SoftwareBackend {
public:
    // Where the window stands and how large it is, in window points; its picture's shape.
    struct WindowState {
        int x = 0, y = 0, width = 0, height = 0;
        bool centred = true;  // x and y are not used
        bool fullscreen = false;
    };

    enum class Presenting { Surface, Renderer };
    // The default way, or the one the environment names (<APP>_PRESENT=surface or renderer).
    static Presenting DefaultPresenting();

    // Opens the window (width × height in window points, centred); an error names what failed
    // (no display, no renderer). The picture has the shape aspectWidth : aspectHeight. A window
    // whose surface cannot be had presents through a renderer.
    static Result<std::unique_ptr<SdlBackend>> Open(const std::string& title, const WindowState& placement,
                                                    int aspectWidth, int aspectHeight,
                                                    Presenting presenting = DefaultPresenting());
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    void BeginFrame() override;
    void Present() override;
    std::optional<WindowPlacement> Placement() const override;

    // Feeds pending window events to the input and to the engine (quit).
    void PollEvents(Engine& engine);

    // The window's icon from a picture file (PNG, SVG, ...); a file that does not load is an error
    // naming it, and the window keeps the system's icon.
    Status SetIcon(const std::string& file);
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    // The window's place and size as a window (kept while it is full screen), to open it there
    // again.
    WindowState WindowedPlacement() const;
    void SetStatsToggle(std::function<void()> toggle) { m_statsToggle = std::move(toggle); }
    Presenting PresentsBy() const { return m_renderer ? Presenting::Renderer : Presenting::Surface; }
    // The texture format of the frame: the renderer's own, which SDL uploads without converting
    // (or the window surface's).
    uint32_t TextureFormat() const { return m_format; }

    // The largest rectangle of the shape aspectWidth : aspectHeight inside a surface, centred.
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static Box Letterbox(int surfaceWidth, int surfaceHeight, int aspectWidth, int aspectHeight);

    // How a texture keeps its pixels: our bytes R, G, B, A, or 32-bit words A R G B (top bits
    // first). CopyToTexture writes the frame into texture memory of pitch bytes a row, top row
    // first, in bands over the drawing threads.
    enum class TextureOrder { Rgba, PackedArgb };
    static void CopyToTexture(const Image& frame, void* target, int pitch, TextureOrder order);

private:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, int aspectWidth, int aspectHeight);
    void FitToWindow();
    void PresentToSurface();
    void PresentWithRenderer();
    void NoteWindowedPlacement();
    float m_pointScale = 1;  // drawable pixels per window point
    int m_aspectWidth = 9, m_aspectHeight = 16;
    Box m_box;  // the picture within the drawable surface, in pixels
    WindowState m_windowed;
    uint32_t m_format = 0;
    std::function<void()> m_statsToggle;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    // The surface path: what the bars were last painted for; the whole surface goes out again
    // after a change (or when the window was uncovered), else only the picture.
    struct SurfaceShape {
        const void* pixels = nullptr;
        int width = 0, height = 0;
        Box box;
    } m_painted;
    bool m_wholeSurface = true;
    bool m_mouseDown = false;
};

}  // namespace engine
