/*
 * Locates a stage's cleared-stage screenshot in the data folder and cuts from it the square shown
 * for that stage. The level and stage indices are first turned into the global stage number that
 * names the file.
 */
#include "stagedata/Utils.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Image.h"
#include "engine/platform/Paths.h"
#include "stagedata/Consts.h"
#include "stagedata/LevelManager.h"

namespace cheesepot {

std::filesystem::path Utils::ClearedStageScreenshotPath(int globalStage) {
    return engine::Paths::PersistentDataPath() /
           engine::Format(Consts::GLOBAL_STAGE_CLEARED_SCREENSHOT_NAME_FORMAT, globalStage);
}

bool Utils::GetClearedStageScreenshot(int levelIndex, int stageIndex, engine::Image& screenshot) {
    // Emptied before any check, so each return of false below leaves no earlier picture behind.
    screenshot = engine::Image();
    int globalStage = LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(levelIndex, stageIndex);
    const std::filesystem::path path = ClearedStageScreenshotPath(globalStage);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;

    auto picture = engine::Image::ReadPng(path, SCREENSHOT_MAX_SIDE);
    if (!picture) {
        engine::Log::Warning(
            engine::Format("Cleared-stage screenshot {0} unreadable: {1}", path.string(), picture.ErrorText()));
        return false;
    }
    const int side = picture->Width();
    // Crop's rows count from the bottom. A 1080 x 1920 picture gives 1920 - 1080 - 140 = 700, so
    // rows 700 to 1779 are kept and 140 stay above; 1000 x 1100 gives -40 and is refused.
    const int bottom = picture->Height() - side - SCREENSHOT_TOP_MARGIN;
    if (picture->Empty() || bottom < 0) {
        engine::Log::Warning(engine::Format("Cleared-stage screenshot {0} is {1} x {2}: too short for its square",
                                            path.string(), picture->Width(), picture->Height()));
        return false;
    }
    screenshot = picture->Crop(0, bottom, side, side);
    screenshot.SetName(picture->Name());
    return true;
}

}  // namespace cheesepot
