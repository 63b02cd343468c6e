#pragma once
// Pictures of the drawn frame: the whole frame as an image, a block of it, or a PNG file.
#include <filesystem>

#include "engine/core/Result.h"
#include "engine/platform/Image.h"

namespace engine {

class ScreenCapture {
public:
    // A copy of the last drawn frame (call it after drawing, e.g. at the end of the frame).
    static Image CaptureScreenshotAsImage();
    // A block of the last drawn frame; (x, y) is its lower-left corner in screen pixels.
    static Image ReadPixels(int x, int y, int width, int height);
    // Writes the frame as PNG at the end of the current frame, or at once outside a frame.
    // Errors are logged.
    static void CaptureScreenshot(const std::filesystem::path& file);
    // Writes the last drawn frame now.
    static Status WriteFramePng(const std::filesystem::path& file, Image::PngWrite how = Image::PngWrite::SMALL);
    // Writes the files asked for during the frame (called after drawing).
    static void FulfilPending();
};

}  // namespace engine
