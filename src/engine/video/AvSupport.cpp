#include "engine/video/AvSupport.h"

#include <mutex>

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

bool CodecHandles::Allocate(AVCodecContext* context) {
    codec = context;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return codec && packet && frame;
}

CodecHandles::~CodecHandles() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
}

}  // namespace engine::video_detail
