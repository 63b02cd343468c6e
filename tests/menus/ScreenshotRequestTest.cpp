// Cleared-stage squares read off the game thread and reduced to what a cell shows.
#include <gtest/gtest.h>

#include "SelectionScreenFixture.h"
#include "menus/ScreenshotRequest.h"

namespace cheesepot::test {
namespace {

TEST(ScreenshotRequestTest, SquaresAreReducedByAWholeFactorToBlockMeans) {
    engine::Image square(1080, 1080, {0, 0, 0, 255});
    for (int y = 0; y < 1080; ++y) square.SetPixel(0, y, {255, 90, 30, 255});  // one column of three
    square.SetName("stage_4_screenshot");
    const engine::Image reduced = ScreenshotRequest::Reduced(square, ScreenshotRequest::MAX_SIDE);
    ASSERT_EQ(reduced.Width(), 360);
    ASSERT_EQ(reduced.Height(), 360);
    // Block column 0 averages one coloured and two black source columns, so each channel keeps a
    // third: 255 / 3 = 85, 90 / 3 = 30, 30 / 3 = 10.
    EXPECT_EQ(reduced.GetPixel(0, 7), (engine::Pixel{85, 30, 10, 255}));
    EXPECT_EQ(reduced.GetPixel(1, 7), (engine::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(reduced.Name(), "stage_4_screenshot");
    // Small enough already: kept as it is; 361 needs a factor of 2.
    EXPECT_EQ(ScreenshotRequest::Reduced(engine::Image(300, 300), 360).Width(), 300);
    // 361 / 2 gives 180 whole blocks; the odd last row and column get no pixel of their own.
    EXPECT_EQ(ScreenshotRequest::Reduced(engine::Image(361, 361), 360).Width(), 180);
}

TEST(ScreenshotRequestTest, TheHighestStageWithAReadableSquareWins) {
    engine::Log::SetEcho(false);
    StoreScreenshot(3, {1, 1, 1, 255});
    StoreScreenshot(5, {5, 5, 5, 255});
    // The file exists but is no PNG: the search must warn about it and go on down to stage 5, not
    // give up.
    std::ofstream(Utils::ClearedStageScreenshotPath(6), std::ios::binary) << "broken";
    auto request = ScreenshotRequest::HighestStage(0, 10);
    auto square = request->Take();
    ASSERT_TRUE(square);
    EXPECT_EQ(square->Name(), "stage_5_screenshot");
    EXPECT_EQ(square->GetPixel(0, 0), (engine::Pixel{5, 5, 5, 255}));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "stage_6_screenshot.png"), 1u);
    // Asking for a single stage does not fall back to a lower one: nothing is stored for 4, though
    // 3 is.
    EXPECT_FALSE(ScreenshotRequest::Stage(0, 4)->Take());
}

}  // namespace
}  // namespace cheesepot::test
