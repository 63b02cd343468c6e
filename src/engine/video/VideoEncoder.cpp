/*
 * Encodes pictures to VP8 and packs them as WebM in a temporary file, which becomes the requested
 * file only in Finish. Create sets up codec, converter and container in an order FFmpeg depends
 * on, ending with the header. Each Write converts one picture, sends it to the codec and lets
 * Drain move the finished packets to the container. Finish flushes the codec, writes the trailer
 * and delivers the bytes. An encoder destroyed before a successful Finish deletes its temporary
 * file.
 */
#include "engine/video/VideoEncoder.h"

#include <unistd.h>

#include <system_error>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"
#include "engine/video/AvSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace fs = std::filesystem;

namespace engine {

using video_detail::AvErrorText;
using video_detail::QuietLibraryLog;

struct VideoEncoder::Av : video_detail::CodecHandles {
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    // Freeing an output context does not close its file, so the file is closed first. After Finish
    // pb is already null and closing does nothing.
    ~Av() {
        if (format) {
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

VideoEncoder::VideoEncoder() : m_av(std::make_unique<Av>()) {}

VideoEncoder::~VideoEncoder() {
    // Closes the temporary file before it is removed. The error code overload keeps a failed
    // removal, or a file that was never made, from throwing in a destructor.
    m_av.reset();
    if (!m_finished && !m_partial.empty()) {
        std::error_code ec;
        fs::remove(m_partial, ec);
    }
}

Result<std::unique_ptr<VideoEncoder>> VideoEncoder::Create(const fs::path& file, const VideoEncoderOptions& options) {
    QuietLibraryLog();
    std::unique_ptr<VideoEncoder> encoder(new VideoEncoder());
    encoder->m_file = file;
    encoder->m_options = options;
    // The process id keeps two processes that write the same file name apart: "clip.webm" in
    // process 1234 becomes "clip.webm.1234.part".
    encoder->m_partial = fs::temp_directory_path() / Format("{0}.{1}.part", file.filename().string(), ::getpid());
    Av& av = *encoder->m_av;
    const std::string name = file.string();
    auto fail = [&](std::string_view what, int code) {
        return Error{Format("{0}: {1}: {2}", name, what, AvErrorText(code))};
    };
    // YUV420P stores colour at half the width and half the height, so both sides must be even.
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2 || options.frameRate <= 0)
        return Error{Format("{0}: a video needs an even size and a frame rate", name)};

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_VP8);
    if (!codec) return Error{Format("{0}: this FFmpeg has no VP8 encoder", name)};
    if (int r = avformat_alloc_output_context2(&av.format, nullptr, "webm", encoder->m_partial.c_str()); r < 0)
        return fail("cannot write WebM", r);
    av.format->flags |= AVFMT_FLAG_BITEXACT;  // no random segment id, no library version: same input, same bytes
    av.stream = avformat_new_stream(av.format, nullptr);
    if (!av.Allocate(avcodec_alloc_context3(codec), options.width, options.height) || !av.stream)
        return fail("cannot encode", AVERROR(ENOMEM));

    AVCodecContext& c = *av.codec;
    c.width = options.width;
    c.height = options.height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the frame index can serve directly as the timestamp.
    c.time_base = AVRational{1, options.frameRate};
    c.framerate = AVRational{options.frameRate, 1};
    c.bit_rate = options.bitRate;
    c.gop_size = options.keyFrameInterval;
    c.thread_count = 1;  // the same bytes on every run
    c.flags |= AV_CODEC_FLAG_BITEXACT;
    // WebM keeps codec data in the file header rather than in the packets. The codec reads this
    // flag when it opens, so it must be set before avcodec_open2, as must the private options
    // below.
    if (av.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // One packet per shown frame (no hidden reference frames), so a frame count is a packet count.
    av_opt_set_int(c.priv_data, "auto-alt-ref", 0, 0);
    av_opt_set_int(c.priv_data, "lag-in-frames", 0, 0);
    av_opt_set(c.priv_data, "deadline", "good", 0);
    av_opt_set_int(c.priv_data, "cpu-used", 0, 0);
    if (int r = avcodec_open2(av.codec, codec, nullptr); r < 0) return fail("cannot encode VP8", r);
    if (int r = avcodec_parameters_from_context(av.stream->codecpar, av.codec); r < 0) return fail("cannot encode", r);
    // Only a wish: writing the header may replace it with the container's own unit, which is why
    // Drain rescales each packet.
    av.stream->time_base = c.time_base;
    av.stream->avg_frame_rate = c.framerate;

    av.frame->format = c.pix_fmt;
    av.frame->width = c.width;
    av.frame->height = c.height;
    // The buffer is laid out from the format and size just set, so those three lines must come
    // first.
    if (int r = av_frame_get_buffer(av.frame, 0); r < 0) return fail("cannot encode", r);
    av.scaler = sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, AV_PIX_FMT_YUV420P,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!av.scaler) return Error{Format("{0}: cannot convert to YUV", name)};

    if (int r = avio_open(&av.format->pb, encoder->m_partial.c_str(), AVIO_FLAG_WRITE); r < 0)
        return fail("cannot create " + encoder->m_partial.string(), r);
    // Needs the open file and the stream's codec parameters, so it comes last; from here on
    // packets can be written.
    if (int r = avformat_write_header(av.format, nullptr); r < 0) return fail("cannot write the header", r);
    return encoder;
}

Status VideoEncoder::Write(const Image& picture) {
    Av& av = *m_av;
    if (m_finished) return Error{Format("{0}: already finished", m_file.string())};
    if (picture.Width() != m_options.width || picture.Height() != m_options.height)
        return Error{Format("{0}: frame of {1} x {2}, the video is {3} x {4}", m_file.string(), picture.Width(),
                            picture.Height(), m_options.width, m_options.height)};
    // The codec may still hold a reference to the previous frame's buffer. This gives the frame a
    // buffer of its own before the new pixels overwrite it.
    if (int r = av_frame_make_writable(av.frame); r < 0)
        return Error{Format("{0}: {1}", m_file.string(), AvErrorText(r))};
    av.CopyRgbaFrom(picture);
    sws_scale(av.scaler, av.rgba->data, av.rgba->linesize, 0, picture.Height(), av.frame->data, av.frame->linesize);
    // Timestamps run 0, 1, 2 and so on. The counter moves on before the send, so the error text
    // below takes one off to name the right frame.
    av.frame->pts = m_frames++;
    if (int r = avcodec_send_frame(av.codec, av.frame); r < 0)
        return Error{Format("{0}: frame {1} does not encode: {2}", m_file.string(), m_frames - 1, AvErrorText(r))};
    return Drain(false);
}

// Writes out the packets the codec has ready. In normal use EAGAIN means it wants another frame,
// which ends the call with success; while flushing, only the end of the stream does, and EAGAIN
// counts as an error.
Status VideoEncoder::Drain(bool flushing) {
    Av& av = *m_av;
    for (;;) {
        int r = avcodec_receive_packet(av.codec, av.packet);
        if (r == AVERROR(EAGAIN) && !flushing) return Success();
        if (r == AVERROR_EOF) return Success();
        if (r < 0) return Error{Format("{0}: {1}", m_file.string(), AvErrorText(r))};
        // Converts from frames to the container's unit. At 30 frames per second, frame 3 becomes
        // 100 in WebM's milliseconds.
        av_packet_rescale_ts(av.packet, av.codec->time_base, av.stream->time_base);
        av.packet->stream_index = av.stream->index;
        r = av_interleaved_write_frame(av.format, av.packet);  // takes the packet's data
        if (r < 0) return Error{Format("{0}: cannot write: {1}", m_file.string(), AvErrorText(r))};
    }
}

// The steps depend on their order: the null frame makes the codec give up what it holds, Drain
// writes that, and the trailer completes the container. A second call after success does nothing.
Status VideoEncoder::Finish() {
    Av& av = *m_av;
    if (m_finished) return Success();
    if (int r = avcodec_send_frame(av.codec, nullptr); r < 0)
        return Error{Format("{0}: {1}", m_file.string(), AvErrorText(r))};
    if (auto drained = Drain(true); !drained) return drained;
    if (int r = av_write_trailer(av.format); r < 0)
        return Error{Format("{0}: cannot finish: {1}", m_file.string(), AvErrorText(r))};
    // Pushes buffered bytes out to the file, so this must come before it is read back.
    avio_closep(&av.format->pb);
    // The contents are carried over rather than renamed, which also works when the temporary
    // folder is on another file system. The whole video is in memory during this step.
    auto bytes = ReadBinaryFile(m_partial);
    if (!bytes) return Error{bytes.ErrorText()};
    auto written = WriteFileAtomically(
        m_file, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!written) return written;
    std::error_code ec;
    fs::remove(m_partial, ec);
    // Set only when the file has been delivered. After an earlier failure it stays false, and the
    // destructor removes the temporary file.
    m_finished = true;
    return Success();
}

}  // namespace engine
