#pragma once
// Helpers shared by the game's objects and screens.
#include <filesystem>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
}

namespace cheesepot {

struct Utils {
    Utils() = delete;

    // Rows between the top of a cleared-stage screenshot and the square the selection screens show.
    static constexpr int SCREENSHOT_TOP_MARGIN = 140;
    // The largest side a cleared-stage screenshot is read with (a 4K screen's long side fits); a
    // larger picture is refused from its header, before it is decoded.
    static constexpr int SCREENSHOT_MAX_SIDE = 4096;

    // The square (side = width) of the stage's cleared-stage screenshot whose top edge lies
    // SCREENSHOT_TOP_MARGIN rows below the top of the picture, named after the file. False, with
    // screenshot emptied, when there is no screenshot, it cannot be read (warning line), or it is
    // shorter than its width plus the margin (warning line).
    static bool GetClearedStageScreenshot(int levelIndex, int stageIndex, engine::Image& screenshot);
    // Where the cleared-stage screenshot of a global stage is kept: the data folder.
    static std::filesystem::path ClearedStageScreenshotPath(int globalStage);

    // The line through two points as (slope m, intercept b) of y = m·x + b, in single precision.
    // Two points with the same x have no such form; the result is then (x1, 0).
    static engine::Vec2 LineEquation(engine::Vec2 firstPoint, engine::Vec2 secondPoint);
    // Whether the point lies strictly above the line (m, b): a point on it is not. NaN counts as
    // lower than every number (a NaN point is never above; any point is above a NaN line height).
    static bool AboveLine(engine::Vec2 pointToCheck, engine::Vec2 lineEquation);
    // Sets the target's local scale to newScale and moves it so that pivot (in the parent's space)
    // keeps its place on the object. The x ratio of new to current scale moves all axes. A target
    // whose current x scale is 0 only takes the new scale, since no ratio exists.
    static void ScaleAround(engine::GameObject& target, engine::Vec3 pivot, engine::Vec3 newScale);

    // A routine that scrolls the scroll view to the top of its content at the end of the frame
    // (once the content is laid out). Without a scroll view it ends at once.
    static engine::Routine ScrollToTop(engine::ScrollRect* scrollRect);
};

}  // namespace cheesepot
