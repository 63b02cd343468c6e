/*
 * Reads the format and length of a RIFF file by walking its chunks, and builds 16-bit files in
 * memory. ParseWav goes from one chunk header to the next and returns at the data chunk, so the
 * format chunk has to come before it. EncodeWav16 lays down a fixed 44-byte header followed by the
 * samples, and WriteWav16 passes those bytes on to be written to disk.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Puts the bytes together lowest first, so neither the machine's byte order nor alignment matters.
// There is no bounds check: the caller makes sure that at + 3 lies inside b.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t ReadU16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
bool TagIs(std::span<const uint8_t> b, size_t at, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == tag;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<uint8_t>(c));
}

}  // namespace

Result<WavFormat> ParseWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE"))
        return Error{"not a RIFF/WAVE file"};
    WavFormat format;
    bool haveFormat = false;
    size_t at = 12;
    // A round needs a whole chunk header, four bytes of tag and four of size; fewer bytes at the
    // end stop the walk.
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        if (TagIs(bytes, at, "fmt ")) {
            // Only the first 16 bytes of the body are read, so a longer format chunk is accepted
            // and its rest skipped.
            if (size < 16 || body + 16 > bytes.size()) return Error{"the format chunk is cut short"};
            const uint16_t tag = ReadU16(bytes, body);
            if (tag != FORMAT_PCM && tag != FORMAT_EXTENSIBLE)
                return Error{Format("unsupported sample encoding {0} (only integer PCM)", tag)};
            format.channels = ReadU16(bytes, body + 2);
            format.sampleRate = static_cast<int>(ReadU32(bytes, body + 4));
            format.bitsPerSample = ReadU16(bytes, body + 14);
            if (format.channels < 1 || format.sampleRate < 1) return Error{"no channels or no sample rate"};
            if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
                return Error{Format("unsupported sample size of {0} bits (8 or 16)", format.bitsPerSample)};
            haveFormat = true;
        } else if (TagIs(bytes, at, "data")) {
            if (!haveFormat) return Error{"the data chunk comes before the format chunk"};
            // A data chunk longer than the file (a stream cut off) counts as far as it goes.
            const size_t available = std::min<size_t>(size, bytes.size() - body);
            // Neither factor can be 0 after the checks above. With 16-bit stereo a frame takes 4
            // bytes, so 10 available bytes count as 2 frames and the partial one is dropped.
            const size_t frameBytes = size_t(format.channels) * size_t(format.bitsPerSample / 8);
            format.frames = available / frameBytes;
            return format;
        }
        // A chunk at 12 with a size of 5 puts the next one at 12 + 8 + 5 + 1 = 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Error{haveFormat ? "no data chunk" : "no format chunk"};
}

std::vector<uint8_t> EncodeWav16(std::span<const int16_t> samples, int channels, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FORMAT_PCM);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

Status WriteWav16(const std::filesystem::path& file, std::span<const int16_t> samples, int channels, int sampleRate) {
    auto bytes = EncodeWav16(samples, channels, sampleRate);
    return WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
