/*
 * Holds the FFmpeg pieces that reading and writing share: error texts, the log switch, and the
 * handles with their padded RGBA frame. Allocate must succeed before either copy method runs,
 * because both take their size from that frame. Decoding copies out of it after the scaler has
 * filled it; encoding copies into it before the scaler reads it.
 */
#include "engine/video/AvSupport.h"

#include <cstring>
#include <mutex>

#include "engine/platform/Image.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine::video_detail {

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

void QuietLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool CodecHandles::Allocate(AVCodecContext* context, int width, int height) {
    // Stored before any check, so the destructor frees the context even when a later allocation
    // fails.
    codec = context;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    rgba = av_frame_alloc();
    if (!codec || !packet || !frame || !rgba) return false;
    rgba->format = AV_PIX_FMT_RGBA;
    rgba->width = width;
    rgba->height = height;
    return av_frame_get_buffer(rgba, 0) >= 0;
}

// The picture must already have the frame's width and height; nothing here checks it. With height
// 3, video row 0 lands in picture row 2.
void CodecHandles::CopyRgbaTo(Image& picture) const {
    const size_t row = static_cast<size_t>(rgba->width) * sizeof(Pixel);
    auto* pixels = reinterpret_cast<uint8_t*>(picture.Pixels().data());
    for (int y = 0; y < rgba->height; ++y)
        std::memcpy(pixels + static_cast<size_t>(rgba->height - 1 - y) * row,
                    rgba->data[0] + static_cast<ptrdiff_t>(y) * rgba->linesize[0], row);
}

void CodecHandles::CopyRgbaFrom(const Image& picture) {
    const size_t row = static_cast<size_t>(rgba->width) * sizeof(Pixel);
    const auto* pixels = reinterpret_cast<const uint8_t*>(picture.Pixels().data());
    for (int y = 0; y < rgba->height; ++y)
        std::memcpy(rgba->data[0] + static_cast<ptrdiff_t>(y) * rgba->linesize[0],
                    pixels + static_cast<size_t>(rgba->height - 1 - y) * row, row);
}

// FFmpeg's free functions accept null, so a half-finished Allocate is cleaned up here too.
CodecHandles::~CodecHandles() {
    sws_freeContext(scaler);
    av_frame_free(&rgba);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
}

}  // namespace engine::video_detail
