/*
 * Opens a video file, checks that its size, frame rate and frame count are usable, and then hands
 * out its frames one by one. Open runs through the whole file once to count frames and then calls
 * Rewind, so the first ReadFrame starts at frame 0. ReadFrame moves packets from the container to
 * the codec until a frame comes out, and Convert scales that frame to RGBA and copies it into the
 * caller's picture. The container position, the codec's state, m_nextFrame and m_draining have to
 * move together, which is why Rewind resets all four.
 */
#include "engine/video/VideoDecoder.h"

#include <string>

#include "engine/core/Text.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Resources.h"
#include "engine/video/AvSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace engine {

using video_detail::AvErrorText;
using video_detail::QuietLibraryLog;

struct VideoDecoder::Av : video_detail::CodecHandles {
    AVFormatContext* format = nullptr;
    int stream = -1;
    // Runs before the base destructor, so the container closes first and the codec handles go
    // after it. A format that is still null is accepted.
    ~Av() { avformat_close_input(&format); }
};

VideoDecoder::VideoDecoder() : m_av(std::make_unique<Av>()) {}
VideoDecoder::~VideoDecoder() = default;

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::Open(const std::filesystem::path& file) {
    QuietLibraryLog();
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
    decoder->m_name = file.string();
    Av& av = *decoder->m_av;
    auto fail = [&](std::string_view what, int code) {
        return Error{Format("{0}: {1}: {2}", decoder->m_name, what, AvErrorText(code))};
    };
    if (int r = avformat_open_input(&av.format, decoder->m_name.c_str(), nullptr, nullptr); r < 0)
        return fail("cannot open", r);
    if (int r = avformat_find_stream_info(av.format, nullptr); r < 0) return fail("cannot read the streams", r);
    const AVCodec* codec = nullptr;
    av.stream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (av.stream < 0) return fail("no video stream", av.stream);
    AVStream* stream = av.format->streams[av.stream];
    const AVCodecParameters* parameters = stream->codecpar;
    // Checked before Allocate, which sizes the RGBA frame from these numbers.
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > Image::MAX_SIDE ||
        parameters->height > Image::MAX_SIDE)
        return Error{Format("{0}: unusable picture size {1} x {2}", decoder->m_name, parameters->width,
                            parameters->height)};
    // The rate is a fraction: 30000/1001 becomes about 29.97 in m_frameRate. A zero or negative
    // part is refused, as Length and timing divide by the rate.
    AVRational rate = av_guess_frame_rate(av.format, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0) return Error{Format("{0}: the video has no frame rate", decoder->m_name)};

    if (!av.Allocate(avcodec_alloc_context3(codec), parameters->width, parameters->height))
        return fail("cannot decode", AVERROR(ENOMEM));
    if (int r = avcodec_parameters_to_context(av.codec, parameters); r < 0) return fail("cannot decode", r);
    av.codec->thread_count = 1;  // small clips; keeps the game's worker threads to itself
    if (int r = avcodec_open2(av.codec, codec, nullptr); r < 0) return fail("cannot decode", r);

    decoder->m_width = parameters->width;
    decoder->m_height = parameters->height;
    decoder->m_frameRate = av_q2d(rate);
    // Counting packets reads the file without decoding it; each of the stream's packets holds one frame.
    while (av_read_frame(av.format, av.packet) >= 0) {
        // Packets of other streams, such as sound, are read too but not counted.
        if (av.packet->stream_index == av.stream) ++decoder->m_frameCount;
        av_packet_unref(av.packet);
    }
    if (decoder->m_frameCount == 0) return Error{Format("{0}: the video has no frames", decoder->m_name)};
    // The count has left the container at its end; without this the first ReadFrame would find no
    // packets.
    if (auto rewound = decoder->Rewind(); !rewound) return Error{rewound.ErrorText()};
    return decoder;
}

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::OpenResource(std::string_view resourcePath) {
    // "Videos/result_pot" is found here by adding the extension. A path that already ends in
    // ".webm" misses here and is found by the second lookup, as it stands.
    auto file = Resources::Find(std::string(resourcePath) + EXTENSION);
    if (!file) file = Resources::Find(resourcePath);
    if (!file)
        return Error{Format("Video not found: {0} (in {1})", resourcePath, Paths::AssetPath().string())};
    return Open(*file);
}

Status VideoDecoder::Rewind() {
    Av& av = *m_av;
    AVStream* stream = av.format->streams[av.stream];
    // Some containers give no start time, and others start later than 0; the backward flag then
    // picks a key frame at or before that point, from which decoding can begin.
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    if (int r = av_seek_frame(av.format, av.stream, start, AVSEEK_FLAG_BACKWARD); r < 0)
        return Error{Format("{0}: cannot go back to the start: {1}", m_name, AvErrorText(r))};
    // Drops the frames and references of the old position. It also ends draining: a codec that was
    // sent the null packet takes no more packets until it is flushed.
    avcodec_flush_buffers(av.codec);
    m_draining = false;
    m_nextFrame = 0;
    return Success();
}

// The codec is asked for a frame first and is fed one packet only when it answers EAGAIN, since a
// packet may give no frame at once. After the last frame, further calls keep returning false until
// Rewind.
Result<bool> VideoDecoder::ReadFrame(Image* out) {
    Av& av = *m_av;
    for (;;) {
        int r = avcodec_receive_frame(av.codec, av.frame);
        if (r == 0) {
            // Counted before converting, so a frame that fails to convert is still used up. With a
            // null out the frame is decoded and dropped, because later frames may build on it.
            ++m_nextFrame;
            Status converted = out ? Convert(*out) : Success();
            av_frame_unref(av.frame);
            if (!converted) return Error{converted.ErrorText()};
            return true;
        }
        if (r == AVERROR_EOF) return false;
        if (r != AVERROR(EAGAIN))
            return Error{Format("{0}: frame {1} does not decode: {2}", m_name, m_nextFrame, AvErrorText(r))};
        // The input has ended, so a codec that still asks for more has nothing left to give; going
        // on would loop forever.
        if (m_draining) return false;
        r = av_read_frame(av.format, av.packet);
        if (r == AVERROR_EOF) {
            m_draining = true;
            avcodec_send_packet(av.codec, nullptr);  // hands out the frames the decoder still holds
            continue;
        }
        if (r < 0) return Error{Format("{0}: cannot read: {1}", m_name, AvErrorText(r))};
        if (av.packet->stream_index == av.stream) r = avcodec_send_packet(av.codec, av.packet);
        av_packet_unref(av.packet);
        if (r < 0 && r != AVERROR(EAGAIN))
            return Error{Format("{0}: frame {1} does not decode: {2}", m_name, m_nextFrame, AvErrorText(r))};
    }
}

Status VideoDecoder::Convert(Image& out) {
    Av& av = *m_av;
    const AVFrame& frame = *av.frame;
    // The converter is reused while frame size and pixel format stay the same and rebuilt when
    // they change. Frames of another size are scaled to the size found at opening.
    av.scaler = sws_getCachedContext(av.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                     m_width, m_height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scaler) return Error{Format("{0}: cannot convert frames of this pixel format", m_name)};
    sws_scale(av.scaler, frame.data, frame.linesize, 0, frame.height, av.rgba->data, av.rgba->linesize);
    // CopyRgbaTo relies on a matching size. A picture that already fits keeps its storage from
    // frame to frame.
    if (out.Width() != m_width || out.Height() != m_height) out = Image(m_width, m_height);
    av.CopyRgbaTo(out);
    return Success();
}

}  // namespace engine
