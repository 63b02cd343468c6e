#include <gtest/gtest.h>

#include "engine/render/RenderBackend.h"
#include "engine/render/SdlBackend.h"
#include "support/Scratch.h"

using namespace engine;

// What a view drawn over the game window needs to know of it: where it is and how big.
TEST(WindowPlacementTest, AWindowTellsItsPlacementAndHeadlessHasNone) {
    EXPECT_FALSE(HeadlessBackend(100, 50).Placement().has_value());
    test::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");  // a window without a display
    SdlBackend::WindowState state;
    state.width = 300;
    state.height = 200;
    auto window = SdlBackend::Open("placement", state, 300, 200);
    ASSERT_TRUE(window) << window.ErrorText();
    auto placement = window.Value()->Placement();
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->width, 300);
    EXPECT_EQ(placement->height, 200);
    EXPECT_FLOAT_EQ(placement->pixelsPerPoint, static_cast<float>(window.Value()->Width()) / 300.0f);
    EXPECT_EQ(placement->nativeWindow, 0u);  // not an X11 window
}
