/*
 * Asks the current back end for the size on each call; the DPI is a single value shared by the
 * process.
 */
#include "engine/render/Screen.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
float g_dpi = Screen::DEFAULT_DPI;
}

int Screen::Width() { return Graphics::Backend().Width(); }
int Screen::Height() { return Graphics::Backend().Height(); }
float Screen::Dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : DEFAULT_DPI; }

}  // namespace engine
