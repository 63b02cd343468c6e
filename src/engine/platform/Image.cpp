/*
 * Holds the pixel work of Image: filling, cropping, hashing, and PNG reading and writing through
 * libpng's simplified API. Rows are stored bottom first while PNG rows run top first, so both
 * directions pass a negative stride. Reading goes from file bytes through DecodePng to a named
 * image; writing encodes in memory and then replaces the file atomically. Opaque and Fingerprint
 * cache their answers under the version number, so pixel changes must advance it.
 */
#include "engine/platform/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/Text.h"
#include "engine/platform/Resources.h"

namespace engine {
namespace {

constexpr size_t PNG_SIGNATURE_SIZE = 8;

// libpng's simplified API reports failures as short texts; a stream that ends early is the
// common case and gets a plain name.
std::string DecodeFailure(const png_image& png) {
    std::string_view message = png.message;
    if (message.find("beyond end of data") != std::string_view::npos ||
        message.find("Not enough image data") != std::string_view::npos)
        return Format("truncated PNG data ({0})", message);
    return Format("damaged PNG data ({0})", message);
}

}  // namespace

Image::Image(int width, int height, Pixel fill) {
    // Returning early leaves both sides 0 and no pixels, so Empty() holds even if only one side
    // was bad.
    if (width <= 0 || height <= 0) return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

bool Image::Opaque() const {
    // The stored version starts at UINT64_MAX, which a new image's version 0 doesn't match, so the
    // first call scans.
    if (m_opaqueVersion == m_version) return m_opaque;
    uint8_t all = 255;
    // The AND stays 255 only if each alpha is 255; a single 254 clears the lowest bit for good.
    for (const Pixel& p : m_pixels) all &= p.a;
    m_opaque = !m_pixels.empty() && all == 255;
    m_opaqueVersion = m_version;
    return m_opaque;
}

// Size and pixels as 64-bit words, multiply and shift, on four independent lanes so that the
// multiplications overlap.
uint64_t Image::Fingerprint() const {
    if (m_fingerprintVersion == m_version) return m_fingerprint;
    constexpr uint64_t MUL = 0xFF51AFD7ED558CCDull;
    // The width fills the upper half and the height the lower, so 2 x 3 and 3 x 2 images with
    // equal bytes start from different seeds.
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(m_width) << 32 | static_cast<uint32_t>(m_height)),
                         0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    const size_t bytes = m_pixels.size() * sizeof(Pixel);
    const auto* data = reinterpret_cast<const unsigned char*>(m_pixels.data());
    size_t i = 0;
    // A round takes 32 bytes, or 8 pixels. With 10 pixels (40 bytes) one round runs and the last 8
    // bytes are mixed in singly below.
    for (; i + 32 <= bytes; i += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            uint64_t word;
            // Copying avoids reading Pixel storage through a uint64_t pointer, which would break
            // the aliasing rules.
            std::memcpy(&word, data + i + 8 * static_cast<size_t>(lane), 8);
            uint64_t& h = lanes[lane];
            h = (h ^ word) * MUL;
            h ^= h >> 29;
        }
    }
    uint64_t h = lanes[0];
    for (int lane = 1; lane < 4; ++lane) h = ((h ^ lanes[lane]) * MUL) ^ (h >> 31);
    for (; i < bytes; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    m_fingerprint = h;
    m_fingerprintVersion = m_version;
    return h;
}

Image Image::Crop(int x, int y, int width, int height) const {
    Image out(width, height);
    if (out.Empty()) return out;
    // Overlap of the block with this image, in this image's coordinates.
    long long left = std::max<long long>(x, 0), right = std::min<long long>(static_cast<long long>(x) + width, m_width);
    // The sums are 64-bit, so a block near the int limit can't overflow.
    long long bottom = std::max<long long>(y, 0), top = std::min<long long>(static_cast<long long>(y) + height, m_height);
    if (left >= right || bottom >= top) return out;
    const size_t count = static_cast<size_t>(right - left);
    for (long long row = bottom; row < top; ++row) {
        const Pixel* from = &m_pixels[static_cast<size_t>(row) * m_width + static_cast<size_t>(left)];
        // Subtracting the block's corner gives the place in the copy. Crop(-2, 0, 5, 4) on a
        // 10-wide image has left 0 and right 3, so 3 pixels per row land at columns 2 to 4.
        Pixel* to = &out.m_pixels[static_cast<size_t>(row - y) * out.m_width + static_cast<size_t>(left - x)];
        std::copy_n(from, count, to);
    }
    return out;
}

Result<Image> Image::DecodePng(const std::vector<uint8_t>& bytes, int maxSide) {
    // The limit stays within 1 to MAX_SIDE whatever the caller passes, which also keeps the casts
    // to int and the stride in range.
    maxSide = std::clamp(maxSide, 1, MAX_SIDE);
    if (bytes.size() < PNG_SIGNATURE_SIZE || png_sig_cmp(bytes.data(), 0, PNG_SIGNATURE_SIZE) != 0)
        return Error{"not a PNG file (bad signature)"};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return Error{DecodeFailure(png)};
    if (png.width > static_cast<png_uint_32>(maxSide) || png.height > static_cast<png_uint_32>(maxSide)) {
        auto size = Format("{0} x {1}", png.width, png.height);
        // The begun read owns libpng state that must be released when stopping here;
        // png_image_finish_read releases it itself, on success or failure.
        png_image_free(&png);
        return Error{Format("PNG image too large ({0}, at most {1} per side)", size, maxSide)};
    }
    // Set after the header is read, since that call fills in the file's own format. libpng then
    // converts gray, palette or 16-bit data to match Pixel.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // A negative stride makes libpng fill the buffer bottom row first.
    const auto stride = -static_cast<png_int_32>(png.width * sizeof(Pixel));
    if (!png_image_finish_read(&png, nullptr, image.m_pixels.data(), stride, nullptr)) return Error{DecodeFailure(png)};
    return image;
}

Result<Image> Image::ReadPng(const std::filesystem::path& file, int maxSide) {
    auto bytes = ReadBinaryFile(file);
    if (!bytes) return Error{bytes.ErrorText()};
    auto image = DecodePng(*bytes, maxSide);
    // DecodePng knows no file, so the name is added here; errors from ReadBinaryFile already carry
    // it.
    if (!image) return Error{Format("Cannot read PNG {0}: {1}", file.string(), image.ErrorText())};
    image.Value().SetName(file.stem().string());
    return image;
}

Result<std::vector<uint8_t>> Image::EncodePng(PngWrite how) const {
    if (Empty()) return Error{"cannot encode an empty image as PNG"};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(m_width);
    png.height = static_cast<png_uint_32>(m_height);
    png.format = PNG_FORMAT_RGBA;
    if (how == PngWrite::FAST) png.flags |= PNG_IMAGE_FLAG_FAST;
    // One pass into a buffer of the worst-case size instead of compressing twice.
    std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(png));
    // Goes in as the buffer's capacity and comes back as the bytes written, to which the buffer is
    // then cut.
    png_alloc_size_t size = out.size();
    const auto stride = -static_cast<png_int_32>(m_width * sizeof(Pixel));
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, m_pixels.data(), stride, nullptr))
        return Error{Format("PNG encoding failed ({0})", png.message)};
    out.resize(size);
    return out;
}

Status Image::WritePng(const std::filesystem::path& file, PngWrite how) const {
    auto bytes = EncodePng(how);
    if (!bytes) return Error{Format("Cannot write PNG {0}: {1}", file.string(), bytes.ErrorText())};
    const auto& data = bytes.Value();
    return WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace engine
