#pragma once
// A cleared-stage screenshot square (Utils::GetClearedStageScreenshot) read and decoded off the
// game thread, so that opening a screen never waits for PNG files. The square is reduced by a
// whole factor to at most MAX_SIDE pixels, which is all a cell or a level button shows. The
// request's owner polls Ready(); dropping a request does not wait: an unfinished read ends on its
// own, and the program's end waits for the reads still running. Requests are made and dropped on
// the game thread.
#include <future>
#include <memory>

#include "engine/platform/Image.h"

namespace cheesepot {

class ScreenshotRequest {
public:
    static constexpr int MAX_SIDE = 360;

    // The square of (level, stage).
    static std::unique_ptr<ScreenshotRequest> Stage(int levelIndex, int stageIndex);
    // The square of the highest-numbered stage of the level, from fromStage down to 1, that has
    // one; the search stops at the first it can read.
    static std::unique_ptr<ScreenshotRequest> HighestStage(int levelIndex, int fromStage);

    ~ScreenshotRequest();
    bool Ready() const;
    // Waits for the decode; none when no stage had a readable square.
    std::shared_ptr<const engine::Image> Take();

    // The square reduced by the smallest whole factor that brings it to at most maxSide pixels
    // (each pixel the mean of its block); the name is kept.
    static engine::Image Reduced(const engine::Image& square, int maxSide);

    // Waits for the reads of dropped requests that are still running.
    static void WaitForDroppedReads();

private:
    explicit ScreenshotRequest(std::future<std::shared_ptr<const engine::Image>> result);
    std::future<std::shared_ptr<const engine::Image>> m_result;
};

}  // namespace cheesepot
