/*
 * Hands out the back end's frame picture as copies or PNG files; a file requested while a frame is
 * running waits in one list shared by the static methods until FulfilPending empties it.
 */
#include "engine/render/ScreenCapture.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
std::vector<std::filesystem::path>& Pending() {
    static std::vector<std::filesystem::path> pending;
    return pending;
}
}  // namespace

Image ScreenCapture::CaptureScreenshotAsImage() { return Graphics::Backend().FrameImage(); }

Image ScreenCapture::ReadPixels(int x, int y, int width, int height) {
    return Graphics::Backend().FrameImage().Crop(x, y, width, height);
}

Status ScreenCapture::WriteFramePng(const std::filesystem::path& file, Image::PngWrite how) {
    return Graphics::Backend().FrameImage().WritePng(file, how);
}

void ScreenCapture::CaptureScreenshot(const std::filesystem::path& file) {
    Engine* engine = Engine::CurrentOrNull();
    // During a frame the picture may be only partly drawn, so just the path is kept; without an
    // engine the file is written at once.
    if (engine && engine->InFrame()) {
        Pending().push_back(file);
        return;
    }
    if (auto status = WriteFramePng(file); !status) Log::Error("Screenshot couldn't be written: " + status.ErrorText());
}

void ScreenCapture::FulfilPending() {
    // Taking the list out first keeps the loop unaffected if a path is added meanwhile; one failed
    // file doesn't stop the rest.
    auto files = std::move(Pending());
    Pending().clear();
    for (auto& file : files)
        if (auto status = WriteFramePng(file); !status) Log::Error("Screenshot couldn't be written: " + status.ErrorText());
}

}  // namespace engine
