/*
 * Runs PNG reading and shrinking on a worker thread and hands the result over through a future.
 * The two factories start ReadSquare with different stage ranges, the owner polls Ready and then
 * calls Take. A request destroyed while its read still runs moves the future into a static list,
 * which is pruned whenever a new request is made. That list has no lock, so it relies on being
 * touched from one thread.
 */
#include "menus/ScreenshotRequest.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "stagedata/LevelManager.h"
#include "stagedata/PlayerStages.h"
#include "stagedata/Utils.h"

namespace cheesepot {
namespace {

std::shared_ptr<const engine::Image> ReadSquare(int levelIndex, int fromStage, int downToStage) {
    // Equal bounds try exactly one stage; a fromStage below downToStage tries none.
    for (int stage = fromStage; stage >= downToStage; --stage) {
        engine::Image square;
        if (Utils::GetClearedStageScreenshot(levelIndex, stage, square))
            return std::make_shared<const engine::Image>(ScreenshotRequest::Reduced(square, ScreenshotRequest::MAX_SIDE));
    }
    // A player's stage not cleared yet shows the picture of its layout, if the editor made one.
    if (levelIndex == PlayerStages::LEVEL_INDEX && fromStage == downToStage) {
        // HighestStage with fromStage 1 has equal bounds too, so it can also reach this picture.
        const auto file =
            PlayerStages::ThumbnailPath(LevelManager::ConvertLevelAndStageIndexToGlobalStageIndex(levelIndex, fromStage));
        // With an error code the check does not throw. A picture that does not exist gives null
        // silently, while one that fails to decode is logged.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        auto picture = engine::Image::ReadPng(file);
        if (picture) return std::make_shared<const engine::Image>(ScreenshotRequest::Reduced(*picture, ScreenshotRequest::MAX_SIDE));
        engine::Log::Warning("The picture " + file.string() + " is unreadable: " + picture.ErrorText());
    }
    return nullptr;
}

// Reads whose request was dropped before they ended: kept until they end, so that dropping a
// request never waits for its file (the program's end waits for what is left).
std::vector<std::future<std::shared_ptr<const engine::Image>>>& Abandoned() {
    // The destructor of a future from std::async blocks until its task ends, so unfinished ones
    // are parked here instead of being destroyed with their request.
    static std::vector<std::future<std::shared_ptr<const engine::Image>>> reads;
    return reads;
}

void ForgetEndedReads() {
    auto& reads = Abandoned();
    // Only futures already ready are erased, so this never blocks.
    std::erase_if(reads, [](const auto& read) { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
}

}  // namespace

std::unique_ptr<ScreenshotRequest> ScreenshotRequest::Stage(int levelIndex, int stageIndex) {
    // The async policy matters: a deferred task would never report ready to a zero wait, and Ready
    // would stay false.
    return std::unique_ptr<ScreenshotRequest>(new ScreenshotRequest(
        std::async(std::launch::async, ReadSquare, levelIndex, stageIndex, stageIndex)));
}

std::unique_ptr<ScreenshotRequest> ScreenshotRequest::HighestStage(int levelIndex, int fromStage) {
    return std::unique_ptr<ScreenshotRequest>(
        new ScreenshotRequest(std::async(std::launch::async, ReadSquare, levelIndex, fromStage, 1)));
}

ScreenshotRequest::ScreenshotRequest(std::future<std::shared_ptr<const engine::Image>> result)
    : m_result(std::move(result)) {
    ForgetEndedReads();
}

ScreenshotRequest::~ScreenshotRequest() {
    // After Take the future is no longer valid, Ready is true and nothing is parked.
    if (!Ready()) Abandoned().push_back(std::move(m_result));
}

void ScreenshotRequest::WaitForDroppedReads() {
    for (auto& read : Abandoned()) read.wait();
    Abandoned().clear();
}

bool ScreenshotRequest::Ready() const {
    return !m_result.valid() || m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const engine::Image> ScreenshotRequest::Take() {
    // get() empties the future, so a second Take returns null.
    return m_result.valid() ? m_result.get() : nullptr;
}

engine::Image ScreenshotRequest::Reduced(const engine::Image& square, int maxSide) {
    const int side = std::max(square.Width(), square.Height());
    // Division rounded up: a side of 800 with maxSide 360 gives (800 + 359) / 360 = 3, so the
    // result is 266 wide. A maxSide of 0 or less keeps the size.
    const int factor = maxSide > 0 ? std::max(1, (side + maxSide - 1) / maxSide) : 1;
    if (factor == 1) return square;
    // Pixels beyond the last whole block are dropped: 266 blocks of 3 cover 798 of 800 columns.
    const int w = square.Width() / factor, h = square.Height() / factor;
    engine::Image out(w, h);
    const unsigned area = static_cast<unsigned>(factor * factor);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const engine::Pixel p = square.GetPixel(x * factor + dx, y * factor + dy);
                    r += p.r, g += p.g, b += p.b, a += p.a;
                }
            out.SetPixel(x, y, {static_cast<uint8_t>(r / area), static_cast<uint8_t>(g / area),
                                static_cast<uint8_t>(b / area), static_cast<uint8_t>(a / area)});
        }
    out.SetName(square.Name());
    return out;
}

}  // namespace cheesepot
