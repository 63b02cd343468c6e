#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/DrawWorkers.h"

namespace engine {
namespace {
// The frame's bytes are R, G, B, A: SDL's RGBA32. The other format every renderer takes as it is:
// words of A, R, G, B from the top bits down.
bool IsOurs(Uint32 format) { return format == SDL_PIXELFORMAT_RGBA32; }
bool IsSwapped(Uint32 format) { return format == SDL_PIXELFORMAT_ARGB8888; }
// Window surfaces that take the frame as it is or as packed words (the alpha byte unused).
bool IsOursOpaque(Uint32 format) { return IsOurs(format) || format == SDL_PIXELFORMAT_XBGR8888; }
bool IsSwappedOpaque(Uint32 format) { return IsSwapped(format) || format == SDL_PIXELFORMAT_XRGB8888; }
}  // namespace

SdlBackend::Presenting SdlBackend::DefaultPresenting() {
    const char* asked = std::getenv(App::EnvironmentName("PRESENT").c_str());
    return asked && std::string_view(asked) == "renderer" ? Presenting::Renderer : Presenting::Surface;
}

Result<std::unique_ptr<SdlBackend>> SdlBackend::Open(const std::string& title, const WindowState& placement,
                                                    int aspectWidth, int aspectHeight, Presenting presenting) {
    // Without a display server SDL would fall back to a drawing-only driver; that is no display
    // unless asked for by name (SDL_VIDEODRIVER=dummy, as the tests do).
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    bool asked = requested && *requested;
    auto unset = [](const char* name) { const char* v = std::getenv(name); return !v || !*v; };
    if (!asked && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) return Error{"no display (DISPLAY and WAYLAND_DISPLAY are not set)"};
    if (!asked) {
        // Only the display servers that are there (a missing one would print its own errors).
        std::string drivers = unset("WAYLAND_DISPLAY") ? "" : "wayland";
        if (!unset("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The window surface is the display's own framebuffer (on X11 shared memory), not a texture
    // of a renderer SDL would make behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Error{std::string("no display: ") + SDL_GetError()};
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!asked && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no display (only the '" + std::string(driver) + "' video driver is available)"};
    }
    const int x = placement.centred ? SDL_WINDOWPOS_CENTERED : placement.x;
    const int y = placement.centred ? SDL_WINDOWPOS_CENTERED : placement.y;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, placement.width, placement.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no window: " + why};
    }
    // Typed text (and the system's composition of Japanese) arrives as text input events.
    SDL_StartTextInput();
    // The surface path has no renderer: the frames go into the window's surface.
    const bool surface = presenting == Presenting::Surface && SDL_GetWindowSurface(window);
    SDL_Renderer* renderer = nullptr;
    if (!surface) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!surface && !renderer) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no renderer: " + why};
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(window, renderer, aspectWidth, aspectHeight));
    backend->m_windowed = placement;
    backend->m_windowed.fullscreen = false;
    if (placement.fullscreen) backend->SetFullscreen(true);
    return backend;
}

SdlBackend::SdlBackend(SDL_Window* window, SDL_Renderer* renderer, int aspectWidth, int aspectHeight)
    : SoftwareBackend(aspectWidth, aspectHeight),
      m_aspectWidth(std::max(aspectWidth, 1)),
      m_aspectHeight(std::max(aspectHeight, 1)),
      m_window(window),
      m_renderer(renderer) {
    // The renderer takes the formats it lists without converting them: the frame's own byte order
    // when it is listed, else packed ARGB words.
    SDL_RendererInfo info{};
    m_format = SDL_PIXELFORMAT_ARGB8888;
    if (!m_renderer) {
        if (SDL_Surface* surface = SDL_GetWindowSurface(m_window)) m_format = surface->format->format;
    } else if (SDL_GetRendererInfo(m_renderer, &info) == 0) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (IsOurs(info.texture_formats[i])) m_format = info.texture_formats[i];
    }
    FitToWindow();
}

// The texture goes before the renderer that made it and the renderer before its window; the last
// call balances SDL_InitSubSystem in Open.
SdlBackend::~SdlBackend() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SdlBackend::Box SdlBackend::Letterbox(int surfaceWidth, int surfaceHeight, int aspectWidth, int aspectHeight) {
    Box box;
    if (surfaceWidth <= 0 || surfaceHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return box;
    // As wide as the surface when that fits in its height, else as high.
    const long long wide = static_cast<long long>(surfaceWidth) * aspectHeight;
    const long long high = static_cast<long long>(surfaceHeight) * aspectWidth;
    // Cross-multiplying compares the two shapes without rounding, in 64 bits so large sides can't
    // overflow. A 1000 × 1000 surface at 16:9 gives wide = 9000 and high = 16000, so the box takes
    // the full width.
    if (wide <= high) {
        box.width = surfaceWidth;
        // Adding half the divisor rounds to the nearest pixel: (9000 + 8) / 16 = 563. The minimum
        // of 1 keeps very flat shapes from vanishing.
        box.height = std::max(1, static_cast<int>((wide + aspectWidth / 2) / aspectWidth));
    } else {
        box.height = surfaceHeight;
        // A 1920 × 1000 surface at 16:9 ends here: (16000 + 4) / 9 = 1778 wide, with bars of 71 on
        // each side.
        box.width = std::max(1, static_cast<int>((high + aspectHeight / 2) / aspectHeight));
    }
    box.width = std::min(box.width, surfaceWidth);
    box.height = std::min(box.height, surfaceHeight);
    box.x = (surfaceWidth - box.width) / 2;
    // An odd remainder leaves the larger bar at the bottom: 1000 - 563 = 437 gives y = 218 and 219
    // rows below.
    box.y = (surfaceHeight - box.height) / 2;
    return box;
}

void SdlBackend::FitToWindow() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
    else
        SDL_GetWindowSizeInPixels(m_window, &pw, &ph);
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    m_pointScale = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    m_box = Letterbox(pw, ph, m_aspectWidth, m_aspectHeight);
    Resize(m_box.width, m_box.height);
}

// Fitting comes first because it may replace the painter whose clip the base resets. A Painter
// reference taken before this call may no longer be valid afterwards.
void SdlBackend::BeginFrame() {
    FitToWindow();
    SoftwareBackend::BeginFrame();
}

void SdlBackend::Present() {
    if (m_renderer)
        PresentWithRenderer();
    else
        PresentToSurface();
}

void SdlBackend::PresentToSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);  // made again after a resize
    if (!surface) return;
    const Image& frame = FrameImage();
    // The frame is drawn at the box's size; one that is not (the window changed since the frame
    // began) waits for the next frame.
    if (frame.Width() != m_box.width || frame.Height() != m_box.height || m_box.x + m_box.width > surface->w ||
        m_box.y + m_box.height > surface->h)
        return;
    const SurfaceShape shape{surface->pixels, surface->w, surface->h, m_box};
    const bool changed = shape.pixels != m_painted.pixels || shape.width != m_painted.width ||
                         shape.height != m_painted.height || shape.box.x != m_painted.box.x ||
                         shape.box.y != m_painted.box.y || shape.box.width != m_painted.box.width ||
                         shape.box.height != m_painted.box.height;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (changed) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
        m_painted = shape;
        m_wholeSurface = true;
    }
    const Uint32 format = surface->format->format;
    const int bytes = surface->format->BytesPerPixel;
    auto* origin = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(m_box.y) * surface->pitch +
                   static_cast<ptrdiff_t>(m_box.x) * bytes;
    if (IsOursOpaque(format) || IsSwappedOpaque(format)) {
        CopyToTexture(frame, origin, surface->pitch, IsSwappedOpaque(format) ? TextureOrder::PackedArgb : TextureOrder::Rgba);
    } else {
        // Any other surface format: through SDL's converter, from the frame turned top-down.
        std::vector<uint8_t> rows(static_cast<size_t>(frame.Width()) * frame.Height() * sizeof(Pixel));
        CopyToTexture(frame, rows.data(), frame.Width() * static_cast<int>(sizeof(Pixel)), TextureOrder::Rgba);
        SDL_ConvertPixels(frame.Width(), frame.Height(), SDL_PIXELFORMAT_RGBA32, rows.data(),
                          frame.Width() * static_cast<int>(sizeof(Pixel)), format, origin, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect box{m_box.x, m_box.y, m_box.width, m_box.height};
    if (m_wholeSurface)
        SDL_UpdateWindowSurface(m_window);
    else
        SDL_UpdateWindowSurfaceRects(m_window, &box, 1);
    m_wholeSurface = false;
}

void SdlBackend::PresentWithRenderer() {
    const Image& frame = FrameImage();
    const int w = frame.Width(), h = frame.Height();
    if (!m_texture || m_textureWidth != w || m_textureHeight != h) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, m_format, SDL_TEXTUREACCESS_STREAMING, w, h);
        m_textureWidth = w;
        m_textureHeight = h;
        if (!m_texture) return;
    }
    // The frame goes straight into the texture's memory, rows turned top-down (and packed into
    // ARGB words when the renderer does not take our byte order) on the way: the one copy.
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &target, &pitch) != 0) return;
    CopyToTexture(frame, target, pitch, IsSwapped(m_format) ? TextureOrder::PackedArgb : TextureOrder::Rgba);
    SDL_UnlockTexture(m_texture);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    const SDL_Rect box{m_box.x, m_box.y, m_box.width, m_box.height};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &box);
    SDL_RenderPresent(m_renderer);
}

namespace {
// One row of bytes R, G, B, A into words A R G B. Read as little-endian words the bytes are
// A B G R: red and blue swap places, four pixels at a time.
void SwapRedAndBlue(const Pixel* __restrict from, uint32_t* __restrict to, int count) {
    using Words = uint32_t __attribute__((vector_size(16)));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Words w;
        std::memcpy(&w, from + x, sizeof w);
        w = (w & 0xFF00FF00u) | (w >> 16 & 0xFFu) | (w & 0xFFu) << 16;
        std::memcpy(to + x, &w, sizeof w);
    }
    for (; x < count; ++x) {
        uint32_t w;
        std::memcpy(&w, from + x, sizeof w);
        to[x] = (w & 0xFF00FF00u) | (w >> 16 & 0xFFu) | (w & 0xFFu) << 16;
    }
}
}  // namespace

void SdlBackend::CopyToTexture(const Image& frame, void* target, int pitch, TextureOrder order) {
    const int w = frame.Width(), h = frame.Height();
    const Pixel* pixels = frame.Pixels().data();
    // On the calling thread: one pass bound by memory, which more threads do not make cheaper
    // (and each job wakes the drawing threads).
    for (int y = 0; y < h; ++y) {
        const Pixel* from = pixels + static_cast<size_t>(h - 1 - y) * w;
        auto* to = static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch;
        if (order == TextureOrder::Rgba)
            std::memcpy(to, from, static_cast<size_t>(w) * sizeof(Pixel));
        else
            SwapRedAndBlue(from, reinterpret_cast<uint32_t*>(to), w);
    }
}

// SDL's desktop fullscreen flag contains this bit, so the test also recognises the mode
// SetFullscreen uses.
bool SdlBackend::Fullscreen() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0; }

Status SdlBackend::SetIcon(const std::string& file) {
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture) return Error{"no window icon from " + file + ": " + IMG_GetError()};
    SDL_SetWindowIcon(m_window, picture);
    SDL_FreeSurface(picture);
    return Success();
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (fullscreen == Fullscreen()) return;
    if (fullscreen) NoteWindowedPlacement();
    SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (fullscreen || m_windowed.width <= 0 || m_windowed.height <= 0) return;
    // Without a window manager the window never grew, and SDL would go on reporting the full
    // screen's size: the windowed size and place are set again, so the picture fits the window.
    SDL_SetWindowSize(m_window, m_windowed.width, m_windowed.height);
    if (!m_windowed.centred) SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    m_wholeSurface = true;
}

void SdlBackend::NoteWindowedPlacement() {
    // These states are skipped so that the record keeps the last ordinary placement.
    if (Fullscreen() || (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.width, &m_windowed.height);
    // Open ignores x and y while centred is set, so a measured position has to clear it.
    m_windowed.centred = false;
}

// Reads an ordinary window directly; in the other states it returns the recorded placement with
// the current fullscreen flag.
SdlBackend::WindowState SdlBackend::WindowedPlacement() const {
    WindowState p = m_windowed;
    p.fullscreen = Fullscreen();
    if (!p.fullscreen && !(SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        SDL_GetWindowPosition(m_window, &p.x, &p.y);
        SDL_GetWindowSize(m_window, &p.width, &p.height);
        p.centred = false;
    }
    return p;
}

void SdlBackend::PollEvents(Engine& engine) {
    // Window points to picture pixels (row 0 at the bottom), the bars left out.
    auto toScreen = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * m_pointScale - static_cast<float>(m_box.x),
                    static_cast<float>(Height()) - (static_cast<float>(y) * m_pointScale - static_cast<float>(m_box.y))};
    };
    auto toKey = [](const SDL_Keysym& sym, Key& key) {
        // Letters as the keyboard's layout names them, so that Ctrl+Z undoes on any layout.
        switch (sym.sym) {
            case SDLK_c: key = Key::C; return true;
            case SDLK_r: key = Key::R; return true;
            case SDLK_s: key = Key::S; return true;
            case SDLK_v: key = Key::V; return true;
            case SDLK_y: key = Key::Y; return true;
            case SDLK_z: key = Key::Z; return true;
            default: break;
        }
        switch (sym.scancode) {
            case SDL_SCANCODE_ESCAPE:
            case SDL_SCANCODE_AC_BACK: key = Key::Escape; return true;
            case SDL_SCANCODE_SPACE: key = Key::Space; return true;
            case SDL_SCANCODE_RETURN: key = Key::Return; return true;
            case SDL_SCANCODE_LEFT: key = Key::Left; return true;
            case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
            case SDL_SCANCODE_UP: key = Key::Up; return true;
            case SDL_SCANCODE_DOWN: key = Key::Down; return true;
            case SDL_SCANCODE_BACKSPACE: key = Key::Backspace; return true;
            case SDL_SCANCODE_TAB: key = Key::Tab; return true;
            case SDL_SCANCODE_DELETE: key = Key::Delete; return true;
            case SDL_SCANCODE_LCTRL:
            case SDL_SCANCODE_RCTRL: key = Key::Control; return true;
            case SDL_SCANCODE_LSHIFT:
            case SDL_SCANCODE_RSHIFT: key = Key::Shift; return true;
            default: return false;
        }
    };
    // Keys held down press again at the system's repeat rate: the arrows and the erasing keys.
    auto repeats = [](Key key) {
        return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down || key == Key::Backspace ||
               key == Key::Delete;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Key key;
        switch (e.type) {
            case SDL_QUIT: engine.Quit(); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                    m_mouseDown = true;
                    Input::InjectTouchBegan(0, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (m_mouseDown) Input::InjectTouchMoved(0, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    m_mouseDown = false;
                    Input::InjectTouchEnded(0, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Scancode code = e.key.keysym.scancode;
                const bool altEnter = (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
                if (code == SDL_SCANCODE_F11 || altEnter) {
                    if (!e.key.repeat) SetFullscreen(!Fullscreen());
                } else if (code == SDL_SCANCODE_F3) {
                    if (!e.key.repeat && m_statsToggle) m_statsToggle();
                } else if (toKey(e.key.keysym, key) && (!e.key.repeat || repeats(key))) {
                    Input::InjectKeyDown(key);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    NoteWindowedPlacement();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_wholeSurface = true;  // the bars too
                break;
            case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
            case SDL_KEYUP:
                if ((e.key.keysym.mod & KMOD_ALT) && e.key.keysym.scancode == SDL_SCANCODE_RETURN) break;
                if (toKey(e.key.keysym, key)) Input::InjectKeyUp(key);
                break;
            default: break;
        }
    }
}

}  // namespace engine
