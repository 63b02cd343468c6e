#pragma once
// Helpers shared by the video reader and writer around FFmpeg's C interface.
#include <string>

namespace engine {
class Image;
}

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine::video_detail {

// The library's text for an error code ("Invalid data found when processing input").
std::string AvErrorText(int code);

// FFmpeg's own log lines are switched off once: what fails reaches the game as an error value.
void QuietLibraryLog();

// What both directions hold besides their container: the codec, a packet and a frame to pass
// through it, and the converter between the engine's RGBA and the codec's pixels with its RGBA
// frame. The converter works on rows padded as FFmpeg allocates them (its vector code writes
// and reads past the end of a row whose width is not a multiple of its step), so pictures are
// copied row by row between that frame and the engine's pictures, flipped: the engine's row 0
// is the bottom, a video's first row the top.
struct CodecHandles {
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* rgba = nullptr;
    SwsContext* scaler = nullptr;
    // False when one of them could not be made.
    bool Allocate(AVCodecContext* context, int width, int height);
    void CopyRgbaTo(Image& picture) const;
    void CopyRgbaFrom(const Image& picture);
    CodecHandles() = default;
    CodecHandles(const CodecHandles&) = delete;
    CodecHandles& operator=(const CodecHandles&) = delete;
    ~CodecHandles();
};

}  // namespace engine::video_detail
