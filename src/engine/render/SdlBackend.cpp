#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

Result<std::unique_ptr<SdlBackend>> SdlBackend::Open(const std::string& title, int width, int height) {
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Error{std::string("no display: ") + SDL_GetError()};
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!asked && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no display (only the '" + std::string(driver) + "' video driver is available)"};
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no window: " + why};
    }
    // Typed text (and the system's composition of Japanese) arrives as text input events.
    SDL_StartTextInput();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no renderer: " + why};
    }
    return std::unique_ptr<SdlBackend>(new SdlBackend(window, renderer, width, height));
}

SdlBackend::SdlBackend(SDL_Window* window, SDL_Renderer* renderer, int width, int height)
    : SoftwareBackend(width, height), m_window(window), m_renderer(renderer) {
    FitToWindow();
}

SdlBackend::~SdlBackend() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::FitToWindow() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (pw <= 0 || ph <= 0) return;
    m_pointScale = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    Resize(pw, ph);
}

void SdlBackend::BeginFrame() {
    FitToWindow();
    SoftwareBackend::BeginFrame();
}

void SdlBackend::Present() {
    const Image& frame = FrameImage();
    if (!m_texture || m_textureWidth != frame.Width() || m_textureHeight != frame.Height()) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.Width(), frame.Height());
        m_textureWidth = frame.Width();
        m_textureHeight = frame.Height();
        if (!m_texture) return;
    }
    SDL_UpdateTexture(m_texture, nullptr, frame.Pixels().data(), frame.Width() * 4);
    SDL_RenderClear(m_renderer);
    // Picture rows run bottom-up; the screen's top-down.
    SDL_RenderCopyEx(m_renderer, m_texture, nullptr, nullptr, 0, nullptr, SDL_FLIP_VERTICAL);
    SDL_RenderPresent(m_renderer);
}

void SdlBackend::PollEvents(Engine& engine) {
    auto toScreen = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * m_pointScale, static_cast<float>(Height()) - static_cast<float>(y) * m_pointScale};
    };
    auto toKey = [](SDL_Scancode code, Key& key) {
        switch (code) {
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
            default: return false;
        }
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
            case SDL_KEYDOWN:
                if (!e.key.repeat && toKey(e.key.keysym.scancode, key)) Input::InjectKeyDown(key);
                break;
            case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
            case SDL_KEYUP:
                if (toKey(e.key.keysym.scancode, key)) Input::InjectKeyUp(key);
                break;
            default: break;
        }
    }
}

}  // namespace engine
