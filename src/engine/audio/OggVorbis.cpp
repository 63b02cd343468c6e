/*
 * Encodes float samples to Ogg Vorbis in memory, reads a stream's format and length, and decodes
 * it to 16-bit samples. For encoding, libvorbis turns the samples into packets and libogg packs
 * these into pages, which are appended to one byte vector. For reading, vorbisfile pulls the bytes
 * through the callbacks of Reader. Decoding parses the stream first, which turns bad input away
 * early and gives the size to reserve.
 */
#include "engine/audio/OggVorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Text.h"

namespace engine {
namespace {

// Reading from memory for vorbisfile.
struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;

    // Works like fread: copies at most what is left and returns whole items, 0 at the end. With
    // 100 bytes left, a request for 4096 items of size 1 copies and returns 100.
    static size_t Read(void* into, size_t size, size_t count, void* self) {
        auto* r = static_cast<Reader*>(self);
        const size_t n = std::min(size * count, r->bytes.size() - r->at);
        std::memcpy(into, r->bytes.data() + r->at, n);
        r->at += n;
        return size ? n / size : 0;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* r = static_cast<Reader*>(self);
        const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(r->at) : static_cast<long long>(r->bytes.size());
        const long long to = base + offset;
        // Standing exactly at the end is allowed. A target outside the bytes is refused with the
        // position unchanged, which keeps the subtraction in Read from wrapping below zero.
        if (to < 0 || to > static_cast<long long>(r->bytes.size())) return -1;
        r->at = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<Reader*>(self)->at); }
};

// An open vorbisfile stream over bytes, closed with it.
class OpenStream {
public:
    explicit OpenStream(std::span<const uint8_t> bytes) : m_reader{bytes} {
        // There is no close callback, as the bytes belong to the caller and must outlive the
        // stream.
        const ov_callbacks callbacks{Reader::Read, Reader::Seek, nullptr, Reader::Tell};
        m_status = ov_open_callbacks(&m_reader, &m_file, nullptr, 0, callbacks);
    }
    ~OpenStream() {
        // A failed open has already cleaned up after itself, so only an open stream is cleared.
        if (m_status == 0) ov_clear(&m_file);
    }
    // vorbisfile keeps the address of m_reader, so a copy would read through the original's
    // reader, and both would free the same decoder state.
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;
    bool Ok() const { return m_status == 0; }
    int Status() const { return m_status; }
    OggVorbis_File& File() { return m_file; }

private:
    Reader m_reader;
    OggVorbis_File m_file{};
    int m_status = -1;
};

// The page points into memory that libogg reuses, so header and body are copied out before the
// next call on the stream.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool IsOgg(std::span<const uint8_t> bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

Result<std::vector<uint8_t>> EncodeOggVorbis(std::span<const float> samples, int channels, int sampleRate, float quality) {
    if (channels < 1 || channels > 8 || sampleRate < 8000 || sampleRate > 192000)
        return Error{Format("cannot encode {0} channels at {1} Hz", channels, sampleRate)};
    vorbis_info info;
    vorbis_info_init(&info);
    // The encoder can refuse a pair that passed the range check above. Quality out of range is
    // clamped, not refused.
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, std::clamp(quality, -0.1f, 1.0f)) != 0) {
        vorbis_info_clear(&info);
        return Error{Format("the Vorbis encoder takes no {0} channels at {1} Hz", channels, sampleRate)};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial number keeps the bytes the same every run

    std::vector<uint8_t> out;
    ogg_page page;
    {
        ogg_packet id, commentPacket, codebooks;
        // A Vorbis stream begins with three header packets in this order: identification,
        // comments, codebooks. They are flushed at once because the format wants audio to start on
        // a fresh page.
        vorbis_analysis_headerout(&dsp, &comment, &id, &commentPacket, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &commentPacket);
        ogg_stream_packetin(&stream, &codebooks);
        while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
    }
    // Moves whatever is ready through three stages: blocks from the analysis, packets from the
    // bitrate manager, full pages from the stream. Each stage may hold data back, so this runs
    // after every chunk and again after the end mark.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
            }
        }
    };
    // Feeding the encoder in pieces bounds its input buffer: 10000 frames go in as 4096, 4096 and
    // 1808.
    constexpr size_t CHUNK = 4096;
    // Samples that do not fill a last frame are dropped: 7 samples in 2 channels make 3 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t start = 0; start < frames; start += CHUNK) {
        const size_t n = std::min(CHUNK, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        // Vorbis wants one buffer for each channel, so the interleaved samples are split: in
        // stereo, frame 3 comes from indexes 6 and 7.
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = std::clamp(samples[(start + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    // The end mark releases what the analysis held back. The flush below then writes the last
    // page, which pageout would keep until it is full.
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Cleared in reverse order of setup, since the block and the analysis state refer to the info,
    // which has to go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Result<WavFormat> ParseOggVorbis(std::span<const uint8_t> bytes) {
    if (!IsOgg(bytes)) return Error{"not an Ogg stream"};
    OpenStream stream(bytes);
    if (!stream.Ok()) return Error{Format("not a Vorbis stream (vorbisfile error {0})", stream.Status())};
    const vorbis_info* info = ov_info(&stream.File(), -1);
    // Here -1 asks for the total over the whole stream, in frames and not single samples; a
    // negative result means the length is unknown.
    const ogg_int64_t frames = ov_pcm_total(&stream.File(), -1);
    if (!info || frames < 0) return Error{"a Vorbis stream without a length"};
    return WavFormat{info->channels, static_cast<int>(info->rate), 16, static_cast<uint64_t>(frames)};
}

Result<std::vector<int16_t>> DecodeOggVorbis(std::span<const uint8_t> bytes) {
    auto format = ParseOggVorbis(bytes);
    if (!format) return Error{format.ErrorText()};
    OpenStream stream(bytes);
    std::vector<int16_t> out;
    out.reserve(format->frames * static_cast<uint64_t>(format->channels));
    char buffer[8192];
    int section = 0;
    while (true) {
        // Asks for little-endian, 2-byte, signed samples, which a little-endian machine can copy
        // straight into int16_t. A call often returns less than the buffer holds, so only 0 marks
        // the end.
        const long n = ov_read(&stream.File(), buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        // Damage anywhere discards the samples decoded so far: the caller gets the whole stream or
        // an error.
        if (n < 0) return Error{Format("a damaged Vorbis stream (vorbisfile error {0})", n)};
        const size_t count = static_cast<size_t>(n) / 2;
        const size_t at = out.size();
        out.resize(at + count);
        std::memcpy(out.data() + at, buffer, count * 2);
    }
    return out;
}

}  // namespace engine
