#pragma once
// Helpers shared by the video reader and writer around FFmpeg's C interface.
#include <string>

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
// through it, and the converter between the engine's RGBA and the codec's pixels.
struct CodecHandles {
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    // False when one of them could not be made.
    bool Allocate(AVCodecContext* context);
    CodecHandles() = default;
    CodecHandles(const CodecHandles&) = delete;
    CodecHandles& operator=(const CodecHandles&) = delete;
    ~CodecHandles();
};

}  // namespace engine::video_detail
