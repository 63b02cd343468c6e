#pragma once
// Reads a video file frame by frame into the engine's pictures: the first video stream of any
// container and codec the FFmpeg libraries read, converted to RGBA with row 0 at the bottom.
// Frames come in order; Rewind goes back to the first one (for loops). FFmpeg is in the video
// plugin (VideoCodecs.h), loaded when the first clip opens.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/Image.h"
#include "engine/video/VideoCodecs.h"

namespace engine {

class VideoDecoder {
public:
    // The container the game's clips are shipped in: "Videos/result_pot" is
    // assets/Videos/result_pot.webm.
    static constexpr const char* EXTENSION = ".webm";

    static Result<std::unique_ptr<VideoDecoder>> Open(const std::filesystem::path& file);
    // A clip of the asset folder by resource path (with or without its extension).
    static Result<std::unique_ptr<VideoDecoder>> OpenResource(std::string_view resourcePath);

    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    double FrameRate() const { return m_frameRate; }
    // Frames in the stream, counted from its packets when the file is opened.
    long long FrameCount() const { return m_frameCount; }
    // Index of the frame the next ReadFrame gives.
    long long NextFrame() const { return m_nextFrame; }

    // Decodes the next frame and, unless out is null, converts it into out (made Width × Height).
    // False once the stream has no more frames.
    Result<bool> ReadFrame(Image* out);
    Status Rewind();

private:
    explicit VideoDecoder(std::unique_ptr<VideoReading> reading);

    std::unique_ptr<VideoReading> m_reading;
    int m_width = 0, m_height = 0;
    double m_frameRate = 0;
    long long m_frameCount = 0;
    long long m_nextFrame = 0;
};

}  // namespace engine
