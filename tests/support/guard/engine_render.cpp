// Drawing's process-wide state: the back end (none: a headless one of the default size is made
// on first use), the drawing switch and frame flags, the font, the display's density and the
// shared pool of draw threads.
#include "engine/render/DrawWorkers.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "support/ServiceGuard.h"

namespace {
[[maybe_unused]] const bool REGISTERED = test_support::AddRestoreStep(CHEESEPOT_GUARD_LEVEL, [] {
    engine::Graphics::SetBackend(nullptr);
    engine::Graphics::SetDrawingEnabled(true);
    engine::Graphics::EndFrame();
    engine::Font::SetFontFile({});
    engine::Screen::SetDpi(engine::Screen::DEFAULT_DPI);
    engine::DrawWorkers::UseSharedThreads(0);
});
}  // namespace
