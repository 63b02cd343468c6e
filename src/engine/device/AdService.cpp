/*
 * Holds the pointer to the installed ad service and works out the size of a full-width banner from
 * the screen's pixels and density.
 */
#include "engine/device/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/device/DeviceOverlay.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
AdService* g_service = nullptr;

constexpr int BANNER_MIN_HEIGHT = 50;
constexpr int BANNER_MAX_HEIGHT = 90;
constexpr float BANNER_HEIGHT_PER_WIDTH = 0.15625f;  // 56 on a 360-wide phone
constexpr float BANNER_MAX_SCREEN_SHARE = 0.15f;
}  // namespace

AdSize AdSize::FullWidthAdaptiveBanner() {
    const float perDp = device::PixelsPerDp();
    const int width = static_cast<int>(std::lround(static_cast<float>(Screen::Width()) / perDp));
    const int screenHeight = static_cast<int>(std::lround(static_cast<float>(Screen::Height()) / perDp));
    // The cap is at least the minimum, as std::clamp needs its bounds in order. A 360 x 640 screen
    // has cap 90 and height 56; 800 x 360 has cap 54, which cuts 125 down to 54.
    const int cap = std::max(BANNER_MIN_HEIGHT,
                             std::min(BANNER_MAX_HEIGHT, static_cast<int>(screenHeight * BANNER_MAX_SCREEN_SHARE)));
    const int height = std::clamp(static_cast<int>(std::lround(width * BANNER_HEIGHT_PER_WIDTH)), BANNER_MIN_HEIGHT, cap);
    return {width, height};
}

void AdService::Install(AdService* service) { g_service = service; }
AdService* AdService::Installed() { return g_service; }

}  // namespace engine
