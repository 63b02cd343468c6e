#pragma once
// What the video plugin (libcheesepot-ffmpeg.so, FFmpeg's libraries behind it) gives the engine:
// readers and writers of video files over plain memory, with errors as text. VideoDecoder and
// VideoEncoder load it when the first clip is opened or written, so that a run without video
// never loads FFmpeg.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

inline constexpr const char* VIDEO_PLUGIN_FILE = "libcheesepot-ffmpeg.so";
inline constexpr const char* VIDEO_PLUGIN_ENTRY = "cheesepot_video_codecs";

// Pictures cross as RGBA bytes: the first byte of the top row, and the bytes from a row to the
// one below it (negative for pictures kept bottom row first).
struct VideoRows {
    uint8_t* top = nullptr;
    ptrdiff_t stride = 0;
};

struct VideoStreamShape {
    int width = 0, height = 0;
    double frameRate = 0;
    long long frameCount = 0;  // counted from the stream's packets when it is opened
};

class VideoReading {
public:
    virtual ~VideoReading() = default;
    virtual const VideoStreamShape& Shape() const = 0;
    // Decodes the next frame and converts it into rows (width × height of the shape) unless
    // rows.top is null: 1 for a frame, 0 at the end of the stream, -1 for an error.
    virtual int ReadFrame(const VideoRows& rows, std::string& error) = 0;
    virtual bool Rewind(std::string& error) = 0;
};

struct VideoWritingOptions {
    int width = 0, height = 0;
    int frameRate = 0;
    long long bitRate = 0;
    int keyFrameInterval = 0;
};

class VideoWriting {
public:
    virtual ~VideoWriting() = default;
    // Encodes one frame of the options' size.
    virtual bool Write(const VideoRows& rows, std::string& error) = 0;
    // Encodes what is left and closes the file.
    virtual bool Finish(std::string& error) = 0;
};

class VideoCodecs {
public:
    virtual ~VideoCodecs() = default;
    // The first video stream of a file; null (and why) when it cannot be read. Pictures larger
    // than maxSide on a side are refused.
    virtual VideoReading* OpenReader(const std::string& file, int maxSide, std::string& error) = 0;
    // A VP8 video in WebM written to file; null (and why) when it cannot be.
    virtual VideoWriting* OpenWriter(const std::string& file, const VideoWritingOptions& options, std::string& error) = 0;
};

// The plugin's entry: its codecs, which live as long as the process.
using VideoCodecsEntry = VideoCodecs* (*)();

}  // namespace engine
