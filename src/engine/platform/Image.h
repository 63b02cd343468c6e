#pragma once
// A picture in memory with pixel access: 32-bit pixels, row 0 at the bottom (like textures).
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

static_assert(sizeof(Pixel) == 4, "pixels are packed RGBA bytes");

// Sets count pixels from first to value, four at a store (a loop over Pixel writes byte by byte).
inline void FillPixels(Pixel* first, size_t count, Pixel value) {
    typedef uint32_t Word __attribute__((may_alias));
    typedef uint32_t Words __attribute__((vector_size(16), may_alias, aligned(4)));
    Word word;
    std::memcpy(&word, &value, sizeof word);
    const Words words = {word, word, word, word};
    size_t i = 0;
    for (; i + 4 <= count; i += 4) *reinterpret_cast<Words*>(first + i) = words;
    for (; i < count; ++i) *reinterpret_cast<Word*>(first + i) = word;
}

class Image {
public:
    // Larger sides are refused when decoding, so a forged header cannot ask for gigabytes.
    static constexpr int MAX_SIDE = 16384;

    Image() = default;
    // A size of 0 or less on either side gives the empty image.
    Image(int width, int height, Pixel fill = {});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // x from the left, y from the bottom.
    Pixel GetPixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    void SetPixel(int x, int y, Pixel p) {
        ++m_version;
        m_pixels[static_cast<size_t>(y) * m_width + x] = p;
    }
    const std::vector<Pixel>& Pixels() const { return m_pixels; }
    // Writing access: the picture counts as changed.
    std::vector<Pixel>& Pixels() {
        ++m_version;
        return m_pixels;
    }

    // Changes whenever the pixels may have changed: on every writing access.
    uint64_t Version() const { return m_version; }
    // A fingerprint of the size and the pixels, computed once per version.
    uint64_t Fingerprint() const;
    // Every pixel fully opaque; learned once per version.
    bool Opaque() const;
    // Writing access that leaves the version as it is, for drawing spread over threads: whoever
    // starts such drawing calls Touch() first, on one thread.
    Pixel* UntrackedData() { return m_pixels.data(); }
    void Touch() { ++m_version; }

    // Copy of the block whose lower-left corner is (x, y); parts outside the image are transparent.
    Image Crop(int x, int y, int width, int height) const;

    // 8-bit RGBA PNG; PNG rows run top first, so the last PNG row becomes row 0. A picture whose
    // header gives a side beyond maxSide is refused before any pixel is decoded.
    static Result<Image> DecodePng(const std::vector<uint8_t>& bytes, int maxSide = MAX_SIDE);
    // Names the image after the file name without its extension.
    static Result<Image> ReadPng(const std::filesystem::path& file, int maxSide = MAX_SIDE);
    // Fast: several times quicker to write, larger; for pictures only the game reads back.
    enum class PngWrite { SMALL, FAST };
    Result<std::vector<uint8_t>> EncodePng(PngWrite how = PngWrite::SMALL) const;
    Status WritePng(const std::filesystem::path& file, PngWrite how = PngWrite::SMALL) const;  // atomic

private:
    int m_width = 0, m_height = 0;
    std::vector<Pixel> m_pixels;
    std::string m_name;
    uint64_t m_version = 0;
    mutable uint64_t m_fingerprint = 0;
    mutable uint64_t m_fingerprintVersion = UINT64_MAX;  // none yet
    mutable bool m_opaque = false;
    mutable uint64_t m_opaqueVersion = UINT64_MAX;
};

}  // namespace engine
