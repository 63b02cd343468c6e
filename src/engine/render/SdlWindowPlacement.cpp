// Apart from the rest of the back end: the window manager's header brings the X11 macros
// (Status, Success, None, ...) that clash with the engine's names.
#include "engine/render/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

std::optional<WindowPlacement> SdlBackend::Placement() const {
    // The frame's box inside the window (between the letterbox bars), in desktop points.
    WindowPlacement placement;
    SDL_GetWindowPosition(m_window, &placement.x, &placement.y);
    const float scale = m_pointScale > 0 ? m_pointScale : 1.0f;
    placement.x += static_cast<int>(static_cast<float>(m_box.x) / scale);
    placement.y += static_cast<int>(static_cast<float>(m_box.y) / scale);
    placement.width = static_cast<int>(static_cast<float>(m_box.width) / scale + 0.5f);
    placement.height = static_cast<int>(static_cast<float>(m_box.height) / scale + 0.5f);
    placement.pixelsPerPoint = m_pointScale;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11)
        placement.nativeWindow = static_cast<uint64_t>(info.info.x11.window);
#endif
    return placement;
}

}  // namespace engine
