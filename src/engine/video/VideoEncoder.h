#pragma once
// Writes the engine's pictures as a video file (VP8 in WebM), for the tool that renders the
// game's clips. The file appears complete or not at all: frames go to a temporary file that
// Finish moves into place. FFmpeg is in the video plugin (VideoCodecs.h), loaded when the first
// video is written.
#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/platform/Image.h"
#include "engine/video/VideoCodecs.h"

namespace engine {

struct VideoEncoderOptions {
    int width = 480, height = 270;
    int frameRate = 30;
    long long bitRate = 600'000;  // bits per second aimed at
    int keyFrameInterval = 30;
};

class VideoEncoder {
public:
    static Result<std::unique_ptr<VideoEncoder>> Create(const std::filesystem::path& file,
                                                        const VideoEncoderOptions& options);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Appends a frame (of the options' size).
    Status Write(const Image& frame);
    // Encodes what is left, closes the file and moves it to its place.
    Status Finish();
    long long FramesWritten() const { return m_frames; }

private:
    VideoEncoder() = default;

    std::unique_ptr<VideoWriting> m_writing;
    std::filesystem::path m_file, m_partial;
    VideoEncoderOptions m_options;
    long long m_frames = 0;
    bool m_finished = false;
};

}  // namespace engine
