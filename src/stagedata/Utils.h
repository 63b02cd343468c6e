#pragma once
// Helpers shared by the game's screens.
#include "engine/platform/Image.h"

namespace cheesepot {

struct Utils {
    Utils() = delete;

    // Rows between the top of a cleared-stage screenshot and the square the selection screens show.
    static constexpr int SCREENSHOT_TOP_MARGIN = 140;

    // The square (side = width) of the stage's cleared-stage screenshot whose top edge lies
    // SCREENSHOT_TOP_MARGIN rows below the top of the picture, named after the file. False, with
    // screenshot emptied, when there is no screenshot, it cannot be read (error line), or it is
    // shorter than its width plus the margin (warning line).
    static bool GetClearedStageScreenshot(int levelIndex, int stageIndex, engine::Image& screenshot);
};

}  // namespace cheesepot
