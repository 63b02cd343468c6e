#include "engine/render/Screen.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
float g_dpi = 96;
}

int Screen::Width() { return Graphics::Backend().Width(); }
int Screen::Height() { return Graphics::Backend().Height(); }
float Screen::Dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : 96; }

}  // namespace engine
