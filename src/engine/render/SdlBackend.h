#pragma once
// The window back end: a resizable, high-DPI aware SDL2 window showing the frame picture drawn
// by the software painter. Window events become engine input (mouse as touch 0, Escape and the
// Android back key as Key::Escape); closing the window asks the engine to quit.
//
// The picture keeps the shape the window was opened with: in a window of another shape it is as
// large as fits, centred, with black bars beside or above it. F11 and Alt+Enter switch between
// the window and the full screen; F3 calls the statistics toggle.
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

    // Opens the window (width × height in window points, centred); an error names what failed
    // (no display, no renderer). The picture has the shape aspectWidth : aspectHeight.
    static Result<std::unique_ptr<SdlBackend>> Open(const std::string& title, const WindowState& placement,
                                                    int aspectWidth, int aspectHeight);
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
    // The texture format of the frame: the renderer's own, which SDL uploads without converting.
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
    bool m_mouseDown = false;
};

}  // namespace engine
