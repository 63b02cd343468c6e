#pragma once
// The window back end: a resizable, high-DPI aware SDL2 window showing the frame picture drawn
// by the software painter. Window events become engine input (mouse as touch 0, Escape and the
// Android back key as Key::Escape); closing the window asks the engine to quit.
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
    // Opens the window (width × height in window points); an error names what failed (no
    // display, no renderer).
    static Result<std::unique_ptr<SdlBackend>> Open(const std::string& title, int width, int height);
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    void BeginFrame() override;
    void Present() override;
    std::optional<WindowPlacement> Placement() const override;

    // Feeds pending window events to the input and to the engine (quit).
    void PollEvents(Engine& engine);

private:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer, int width, int height);
    void FitToWindow();
    float m_pointScale = 1;  // drawable pixels per window point
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    bool m_mouseDown = false;
};

}  // namespace engine
