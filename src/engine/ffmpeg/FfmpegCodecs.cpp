// The video plugin (see engine/video/VideoCodecs.h): FFmpeg's readers and writers. Only this
// plugin links FFmpeg's libraries.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "engine/video/VideoCodecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

// The library's text for an error code ("Invalid data found when processing input").
std::string AvErrorText(int code) {
    // Codes the library has no text for still give a readable message with their number.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

// What both directions hold besides their container: the codec, a packet and a frame to pass
// through it, and the converter between RGBA and the codec's pixels with its RGBA frame. The
// converter works on rows padded as FFmpeg allocates them (its vector code writes and reads past
// the end of a row whose width is not a multiple of its step), so pictures are copied row by row
// between that frame and the caller's rows.
struct CodecHandles {
    // All five are owned here and freed by the destructor, whose calls accept null, so an object
    // that was only partly set up cleans up as well.
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* rgba = nullptr;
    SwsContext* scaler = nullptr;
    // False when one of them could not be made.
    bool Allocate(AVCodecContext* context, int width, int height) {
        // The context is stored before any check, so it is owned and freed even when this returns
        // false. Call it once per object: a second call would overwrite the handles without
        // freeing them.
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
    void CopyRgbaTo(const VideoRows& rows) const {
        // Only the visible pixels are copied, 4 bytes each: 400 bytes for a width of 100, even if
        // the frame's own rows are longer. The two sides step by their own row lengths, so neither
        // padding reaches the other.
        const size_t row = static_cast<size_t>(rgba->width) * 4;
        for (int y = 0; y < rgba->height; ++y)
            std::memcpy(rows.top + static_cast<ptrdiff_t>(y) * rows.stride,
                        rgba->data[0] + static_cast<ptrdiff_t>(y) * rgba->linesize[0], row);
    }
    void CopyRgbaFrom(const VideoRows& rows) {
        const size_t row = static_cast<size_t>(rgba->width) * 4;
        for (int y = 0; y < rgba->height; ++y)
            std::memcpy(rgba->data[0] + static_cast<ptrdiff_t>(y) * rgba->linesize[0],
                        rows.top + static_cast<ptrdiff_t>(y) * rows.stride, row);
    }
    CodecHandles() = default;
    CodecHandles(const CodecHandles&) = delete;
    CodecHandles& operator=(const CodecHandles&) = delete;
    ~CodecHandles() {
        sws_freeContext(scaler);
        av_frame_free(&rgba);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }
};

// Decodes one video stream of a file into RGBA rows. Open checks the file, prepares the decoder,
// counts the frames and rewinds; after that ReadFrame gives one frame per call until the end, and
// Rewind starts over. The other methods rely on a successful Open, because they use the container
// and the codec without testing them.
class Reader final : public VideoReading {
public:
    ~Reader() override { avformat_close_input(&m_format); }

    bool Open(const std::string& file, int maxSide, std::string& error) {
        m_name = file;
        auto fail = [&](const std::string& what, int code) {
            error = m_name + ": " + what + ": " + AvErrorText(code);
            return false;
        };
        if (int r = avformat_open_input(&m_format, m_name.c_str(), nullptr, nullptr); r < 0) return fail("cannot open", r);
        if (int r = avformat_find_stream_info(m_format, nullptr); r < 0) return fail("cannot read the streams", r);
        const AVCodec* codec = nullptr;
        // Returns the stream's index or a negative error code, which is why the same variable
        // serves as the code in the message. It also picks the decoder that is used below.
        m_stream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (m_stream < 0) return fail("no video stream", m_stream);
        AVStream* stream = m_format->streams[m_stream];
        const AVCodecParameters* parameters = stream->codecpar;
        // Checked before any picture memory is allocated, so the file's header cannot ask for more
        // than maxSide in either direction. With a maxSide of 1024, a 1280 x 720 video is refused.
        if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > maxSide ||
            parameters->height > maxSide) {
            error = m_name + ": unusable picture size " + std::to_string(parameters->width) + " x " +
                    std::to_string(parameters->height);
            return false;
        }
        // The rate is a fraction, for instance 30000/1001 for 29.97 frames a second. Both parts
        // must be positive, since av_q2d divides one by the other.
        AVRational rate = av_guess_frame_rate(m_format, stream, nullptr);
        if (rate.num <= 0 || rate.den <= 0) {
            error = m_name + ": the video has no frame rate";
            return false;
        }
        if (!m_av.Allocate(avcodec_alloc_context3(codec), parameters->width, parameters->height))
            return fail("cannot decode", AVERROR(ENOMEM));
        // The decoder needs the stream's parameters, such as its size and extra data, before it is
        // opened.
        if (int r = avcodec_parameters_to_context(m_av.codec, parameters); r < 0) return fail("cannot decode", r);
        m_av.codec->thread_count = 1;  // small clips; keeps the game's worker threads to itself
        if (int r = avcodec_open2(m_av.codec, codec, nullptr); r < 0) return fail("cannot decode", r);

        m_shape.width = parameters->width;
        m_shape.height = parameters->height;
        m_shape.frameRate = av_q2d(rate);
        // Counting packets reads the file without decoding it; each of the stream's packets holds one frame.
        while (av_read_frame(m_format, m_av.packet) >= 0) {
            // Packets of other streams, such as sound, are passed over. The loop ends at the end
            // of the file, so Open must finish with Rewind before a frame can be read.
            if (m_av.packet->stream_index == m_stream) ++m_shape.frameCount;
            av_packet_unref(m_av.packet);
        }
        if (m_shape.frameCount == 0) {
            error = m_name + ": the video has no frames";
            return false;
        }
        return Rewind(error);
    }

    const VideoStreamShape& Shape() const override { return m_shape; }

    bool Rewind(std::string& error) override {
        AVStream* stream = m_format->streams[m_stream];
        // A stream may begin at a time other than zero, or state none, in which case zero is used.
        // The backward flag makes the seek land on a key frame at or before that time, where
        // decoding can begin.
        const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        if (int r = av_seek_frame(m_format, m_stream, start, AVSEEK_FLAG_BACKWARD); r < 0) {
            error = m_name + ": cannot go back to the start: " + AvErrorText(r);
            return false;
        }
        // Drops the frames the decoder still holds from the old position. It also ends the
        // draining state: once a decoder has been sent the null packet, it takes no more input
        // until it is flushed.
        avcodec_flush_buffers(m_av.codec);
        m_draining = false;
        m_decoded = 0;
        return true;
    }

    // Returns 1 for a frame, 0 at the end and -1 with an error text. The decoder is asked first
    // and gets another packet only when it wants one, as one packet need not yield a frame at
    // once. At the end of the file a null packet makes it release what it holds.
    int ReadFrame(const VideoRows& rows, std::string& error) override {
        auto undecodable = [&](int code) {
            error = m_name + ": frame " + std::to_string(m_decoded) + " does not decode: " + AvErrorText(code);
            return -1;
        };
        for (;;) {
            int r = avcodec_receive_frame(m_av.codec, m_av.frame);
            if (r == 0) {
                ++m_decoded;
                // Rows without a top pointer mean the frame is decoded but not converted, which
                // lets a caller skip frames cheaply while later frames still get the references
                // they need.
                const bool converted = !rows.top || Convert(rows, error);
                av_frame_unref(m_av.frame);
                return converted ? 1 : -1;
            }
            if (r == AVERROR_EOF) return 0;
            if (r != AVERROR(EAGAIN)) return undecodable(r);
            // After the null packet there is nothing left to feed, so a decoder that still asks
            // for input ends the video instead of looping for ever.
            if (m_draining) return 0;
            r = av_read_frame(m_format, m_av.packet);
            if (r == AVERROR_EOF) {
                m_draining = true;
                avcodec_send_packet(m_av.codec, nullptr);  // hands out the frames the decoder still holds
                continue;
            }
            if (r < 0) {
                error = m_name + ": cannot read: " + AvErrorText(r);
                return -1;
            }
            // For a packet of another stream r keeps the success of the read, so it is released
            // and the loop goes on.
            if (m_av.packet->stream_index == m_stream) r = avcodec_send_packet(m_av.codec, m_av.packet);
            av_packet_unref(m_av.packet);
            if (r < 0 && r != AVERROR(EAGAIN)) return undecodable(r);
        }
    }

private:
    bool Convert(const VideoRows& rows, std::string& error) {
        const AVFrame& frame = *m_av.frame;
        // The converter is reused while the frame's size and pixel format stay the same and is
        // replaced when they change. The output is fixed at the size found in Open, so a 320 x 180
        // frame inside a 640 x 360 video is scaled up and fits the RGBA frame.
        m_av.scaler = sws_getCachedContext(m_av.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                           m_shape.width, m_shape.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr,
                                           nullptr);
        if (!m_av.scaler) {
            error = m_name + ": cannot convert frames of this pixel format";
            return false;
        }
        sws_scale(m_av.scaler, frame.data, frame.linesize, 0, frame.height, m_av.rgba->data, m_av.rgba->linesize);
        m_av.CopyRgbaTo(rows);
        return true;
    }

    CodecHandles m_av;
    AVFormatContext* m_format = nullptr;
    int m_stream = -1;
    std::string m_name;
    VideoStreamShape m_shape;
    // Frames decoded since the last rewind, so it is also the zero-based number of the frame named
    // in a decoding error.
    long long m_decoded = 0;
    bool m_draining = false;
};

// Encodes RGBA rows as VP8 in a WebM file. The order is Open, then Write for each picture, then
// Finish once; without Finish the file lacks the encoder's last packets and the trailer. Each
// Write passes through the RGBA frame, the YUV frame and the encoder, and Drain moves the finished
// packets into the container.
class Writer final : public VideoWriting {
public:
    ~Writer() override {
        if (m_format) {
            // The file handle is closed before the context that points to it is freed. After
            // Finish it is already null and this does nothing. The stream belongs to the context
            // and goes with it.
            avio_closep(&m_format->pb);
            avformat_free_context(m_format);
        }
    }

    bool Open(const std::string& file, const VideoWritingOptions& options, std::string& error) {
        m_name = file;
        m_options = options;
        auto fail = [&](const std::string& what, int code) {  // the caller names the video
            error = what + ": " + AvErrorText(code);
            return false;
        };
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_VP8);
        if (!codec) {
            error = "this FFmpeg has no VP8 encoder";
            return false;
        }
        if (int r = avformat_alloc_output_context2(&m_format, nullptr, "webm", m_name.c_str()); r < 0)
            return fail("cannot write WebM", r);
        m_format->flags |= AVFMT_FLAG_BITEXACT;  // no random segment id, no library version: same input, same bytes
        m_stream = avformat_new_stream(m_format, nullptr);
        if (!m_av.Allocate(avcodec_alloc_context3(codec), options.width, options.height) || !m_stream)
            return fail("cannot encode", AVERROR(ENOMEM));

        AVCodecContext& c = *m_av.codec;
        c.width = options.width;
        c.height = options.height;
        c.pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, so a frame's number serves directly as its timestamp in Write.
        c.time_base = AVRational{1, options.frameRate};
        c.framerate = AVRational{options.frameRate, 1};
        c.bit_rate = options.bitRate;
        c.gop_size = options.keyFrameInterval;
        c.thread_count = 1;  // the same bytes on every run
        c.flags |= AV_CODEC_FLAG_BITEXACT;
        // Containers that keep the codec's header apart from the packets need this flag, and it
        // has to be set before the encoder is opened.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // One packet per shown frame (no hidden reference frames), so a frame count is a packet count.
        av_opt_set_int(c.priv_data, "auto-alt-ref", 0, 0);
        av_opt_set_int(c.priv_data, "lag-in-frames", 0, 0);
        av_opt_set(c.priv_data, "deadline", "good", 0);
        av_opt_set_int(c.priv_data, "cpu-used", 0, 0);
        if (int r = avcodec_open2(m_av.codec, codec, nullptr); r < 0) return fail("cannot encode VP8", r);
        // Copied after the encoder is opened, so that whatever it filled in while opening reaches
        // the container.
        if (int r = avcodec_parameters_from_context(m_stream->codecpar, m_av.codec); r < 0) return fail("cannot encode", r);
        // Only a wish: writing the header may replace it with the container's own unit, so Drain
        // converts each packet's times.
        m_stream->time_base = c.time_base;
        m_stream->avg_frame_rate = c.framerate;

        m_av.frame->format = c.pix_fmt;
        m_av.frame->width = c.width;
        m_av.frame->height = c.height;
        // One YUV picture is allocated here and reused for each Write.
        if (int r = av_frame_get_buffer(m_av.frame, 0); r < 0) return fail("cannot encode", r);
        m_av.scaler = sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, AV_PIX_FMT_YUV420P,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_av.scaler) {
            error = "cannot convert to YUV";
            return false;
        }
        // The file is created only after the encoder and converter are ready, so a failure in
        // those steps does not touch an existing file.
        if (int r = avio_open(&m_format->pb, m_name.c_str(), AVIO_FLAG_WRITE); r < 0) return fail("cannot create " + m_name, r);
        if (int r = avformat_write_header(m_format, nullptr); r < 0) return fail("cannot write the header", r);
        return true;
    }

    bool Write(const VideoRows& rows, std::string& error) override {
        // The encoder may still hold a reference to the last picture's memory. This call gives the
        // frame a fresh buffer in that case, where writing in place would change a picture that is
        // still in use.
        if (int r = av_frame_make_writable(m_av.frame); r < 0) {
            error = AvErrorText(r);
            return false;
        }
        m_av.CopyRgbaFrom(rows);
        sws_scale(m_av.scaler, m_av.rgba->data, m_av.rgba->linesize, 0, m_options.height, m_av.frame->data,
                  m_av.frame->linesize);
        // Timestamps run 0, 1, 2 and so on. The counter has already moved on when an error is
        // reported, hence the minus one in the message.
        m_av.frame->pts = m_frames++;
        if (int r = avcodec_send_frame(m_av.codec, m_av.frame); r < 0) {
            error = "frame " + std::to_string(m_frames - 1) + " does not encode: " + AvErrorText(r);
            return false;
        }
        return Drain(false, error);
    }

    bool Finish(std::string& error) override {
        // The null frame tells the encoder that no more pictures come. Its remaining packets have
        // to be written before the trailer, and the trailer before the file is closed. No Write
        // may follow.
        if (int r = avcodec_send_frame(m_av.codec, nullptr); r < 0) {
            error = AvErrorText(r);
            return false;
        }
        if (!Drain(true, error)) return false;
        if (int r = av_write_trailer(m_format); r < 0) {
            error = "cannot finish: " + AvErrorText(r);
            return false;
        }
        avio_closep(&m_format->pb);
        return true;
    }

private:
    bool Drain(bool flushing, std::string& error) {
        for (;;) {
            int r = avcodec_receive_packet(m_av.codec, m_av.packet);
            // While pictures are still coming, a wish for more input is the normal end of this
            // loop. When flushing there is no more input, so the same code falls through to the
            // error below and only the end of the stream counts as done.
            if (r == AVERROR(EAGAIN) && !flushing) return true;
            if (r == AVERROR_EOF) return true;
            if (r < 0) {
                error = AvErrorText(r);
                return false;
            }
            // WebM counts in milliseconds: at 30 frames a second, packet 15 goes from 15 ticks of
            // 1/30 to 500.
            av_packet_rescale_ts(m_av.packet, m_av.codec->time_base, m_stream->time_base);
            m_av.packet->stream_index = m_stream->index;
            r = av_interleaved_write_frame(m_format, m_av.packet);  // takes the packet's data
            if (r < 0) {
                error = "cannot write: " + AvErrorText(r);
                return false;
            }
        }
    }

    CodecHandles m_av;
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    std::string m_name;
    VideoWritingOptions m_options;
    long long m_frames = 0;
};

class FfmpegCodecs final : public VideoCodecs {
public:
    // FFmpeg's own log lines are switched off: what fails reaches the game as an error text.
    FfmpegCodecs() { av_log_set_level(AV_LOG_QUIET); }

    VideoReading* OpenReader(const std::string& file, int maxSide, std::string& error) override {
        // The unique_ptr frees a reader whose Open failed halfway, and null is returned with the
        // error text filled in. On success the caller receives ownership of the raw pointer;
        // OpenWriter works the same way.
        auto reader = std::make_unique<Reader>();
        return reader->Open(file, maxSide, error) ? reader.release() : nullptr;
    }
    VideoWriting* OpenWriter(const std::string& file, const VideoWritingOptions& options, std::string& error) override {
        auto writer = std::make_unique<Writer>();
        return writer->Open(file, options, error) ? writer.release() : nullptr;
    }
};

}  // namespace
}  // namespace engine

// C linkage keeps the name unmangled, so it can be looked up by name in the loaded plugin. The
// object is made on the first call and shared by later ones; it belongs to the plugin, so callers
// must not delete it.
extern "C" __attribute__((visibility("default"))) engine::VideoCodecs* cheesepot_video_codecs() {
    static engine::FfmpegCodecs codecs;
    return &codecs;
}
