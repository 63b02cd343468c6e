/*
 * Checks Image at its edges: PNG decoding and encoding, cropping, change tracking, and the errors
 * for bad bytes and files. Image puts y = 0 at the bottom while a PNG stores its top row first, so
 * decoding is compared with bytes made by hand and encoding with what libpng reads. The round trip
 * builds on those two tests, since alone it would miss a pair of mistakes that cancel out. The
 * failure tests derive most of their input from the same small PNG and look for a telling fragment
 * of the error text.
 */
#include "engine/platform/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/Scratch.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using test::ScratchFolder;
using ::testing::HasSubstr;

constexpr Pixel RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};
constexpr Pixel WHITE{255, 255, 255, 255}, BLACK{0, 0, 0, 255}, CLEAR{};

// A 2 x 3 RGBA PNG made by hand. Its rows, top first: red green / white black / blue (10,20,30,0).
const std::vector<uint8_t> HAND_MADE_PNG = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb9, 0xea, 0xde, 0x81, 0x00, 0x00, 0x00,
    0x19, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x02, 0x81, 0x80, 0x01, 0xc4,
    0x01, 0xe2, 0xff, 0x5c, 0x22, 0x72, 0x0c, 0x00, 0xac, 0x0f, 0x0b, 0x32, 0x98, 0x8b, 0x3c, 0xd1, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// One 32-bit draw fills the four channels, the lowest byte going to red. A top byte divisible by 3
// becomes alpha 0 and others stay: 9 gives 0, 10 gives 10. About a third of the pixels are thus
// fully transparent yet carry a colour, which an encoder that drops hidden colours would lose. The
// fixed seed makes a failure repeatable.
Image Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Image image(width, height);
    for (Pixel& p : image.Pixels()) {
        auto v = random();
        p = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t((v >> 24) % 3 == 0 ? 0 : v >> 24)};
    }
    return image;
}

// Rows of a PNG as libpng hands them out, top first.
std::vector<std::vector<Pixel>> PngRowsTopFirst(const std::vector<uint8_t>& bytes) {
    // libpng's simplified API needs the struct zeroed and its version set before the first call.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return {};
    // Set after the header is read, because that call fills in the file's own format. libpng then
    // converts to four bytes per pixel, which go straight into the Pixel buffer.
    png.format = PNG_FORMAT_RGBA;
    std::vector<Pixel> buffer(size_t(png.width) * png.height);
    // A row stride of 0 means rows packed without gaps, so row r starts at r * width in the split
    // below.
    if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) return {};
    std::vector<std::vector<Pixel>> rows;
    for (size_t row = 0; row < png.height; ++row)
        rows.emplace_back(buffer.begin() + row * png.width, buffer.begin() + (row + 1) * png.width);
    return rows;
}

TEST(ImageTest, DecodedRowZeroIsTheBottomPngRow) {
    auto image = Image::DecodePng(HAND_MADE_PNG);
    ASSERT_TRUE(image.Ok()) << image.ErrorText();
    ASSERT_EQ(image->Width(), 2);
    ASSERT_EQ(image->Height(), 3);
    EXPECT_EQ(image->GetPixel(0, 0), BLUE);
    // The colour under alpha 0 has to survive: decoding neither clears it nor multiplies it by the
    // alpha.
    EXPECT_EQ(image->GetPixel(1, 0), (Pixel{10, 20, 30, 0}));
    EXPECT_EQ(image->GetPixel(0, 1), WHITE);
    EXPECT_EQ(image->GetPixel(1, 1), BLACK);
    EXPECT_EQ(image->GetPixel(0, 2), RED);
    EXPECT_EQ(image->GetPixel(1, 2), GREEN);
}

// With height 3, y = 0 lands in rows[2] and y = 2 in rows[0]. The four pixels not set must come
// out as CLEAR, which also fixes what a new image holds.
TEST(ImageTest, EncodedPixelAtTheBottomIsInTheLastPngRow) {
    Image image(2, 3);
    image.SetPixel(0, 0, RED);
    image.SetPixel(1, 2, GREEN);
    auto bytes = image.EncodePng();
    ASSERT_TRUE(bytes.Ok()) << bytes.ErrorText();
    auto rows = PngRowsTopFirst(*bytes);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<Pixel>{CLEAR, GREEN}));
    EXPECT_EQ(rows[1], (std::vector<Pixel>{CLEAR, CLEAR}));
    EXPECT_EQ(rows[2], (std::vector<Pixel>{RED, CLEAR}));
}

TEST(ImageTest, RoundTripKeepsEveryPixelAndNamesTheFile) {
    ScratchFolder scratch;
    for (auto [width, height] : {std::pair{1, 1}, {7, 5}, {64, 33}}) {
        SCOPED_TRACE(width);
        Image image = Noise(width, height, 1234u + width);
        auto bytes = image.EncodePng();
        ASSERT_TRUE(bytes.Ok());
        auto decoded = Image::DecodePng(*bytes);
        ASSERT_TRUE(decoded.Ok()) << decoded.ErrorText();
        EXPECT_EQ(decoded->Width(), width);
        EXPECT_EQ(decoded->Height(), height);
        EXPECT_EQ(decoded->Pixels(), image.Pixels());

        // The two modes may produce different bytes, but both must read back to the same pixels.
        for (auto how : {Image::PngWrite::SMALL, Image::PngWrite::FAST}) {
            ASSERT_TRUE(image.WritePng(scratch / "stage_12_screenshot.png", how).Ok());
            auto read = Image::ReadPng(scratch / "stage_12_screenshot.png");
            ASSERT_TRUE(read.Ok()) << read.ErrorText();
            EXPECT_EQ(read->Pixels(), image.Pixels());
            EXPECT_EQ(read->Name(), "stage_12_screenshot");
        }
    }
    // Six writes to one name leave one file: each replaces the last, and no helper file stays
    // behind.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"stage_12_screenshot.png"});
}

TEST(ImageTest, CropTakesTheBlockAboveAndRightOfItsCornerOutsideIsClear) {
    Image image(4, 3);
    // Each pixel stores its own coordinates, so a crop shifted by one column or row shows up as
    // wrong values.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) image.SetPixel(x, y, {uint8_t(x), uint8_t(y), 7, 255});
    struct Case {
        int x, y, width, height;
    };
    // In order: inside, the whole image, over the lower left corner, over the upper right corner,
    // fully to the left, fully above, and larger than the image on all sides.
    for (Case c : {Case{1, 1, 2, 2}, Case{0, 0, 4, 3}, Case{-1, -2, 3, 4}, Case{3, 2, 3, 3}, Case{-5, 0, 2, 2},
                   Case{0, 9, 1, 1}, Case{-3, -3, 10, 9}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        Image crop = image.Crop(c.x, c.y, c.width, c.height);
        ASSERT_EQ(crop.Width(), c.width);
        ASSERT_EQ(crop.Height(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Crop pixel (x, y) is source pixel (c.x + x, c.y + y). For the corner (-1, -2),
                // crop pixel (1, 2) is source (0, 0) and anything left of or below it is CLEAR.
                int sx = c.x + x, sy = c.y + y;
                bool inside = sx >= 0 && sy >= 0 && sx < 4 && sy < 3;
                EXPECT_EQ(crop.GetPixel(x, y), inside ? image.GetPixel(sx, sy) : CLEAR) << x << "," << y;
            }
    }
    EXPECT_EQ(image.Crop(-1, -1, 2, 2).GetPixel(1, 1), (Pixel{0, 0, 7, 255}));
    // A zero or negative size gives an empty image rather than an error.
    EXPECT_TRUE(image.Crop(0, 0, 0, 5).Empty());
    EXPECT_TRUE(image.Crop(0, 0, -2, 2).Empty());
}

// PNG chunk checksum (CRC-32, polynomial 0xEDB88320).
uint32_t ChunkCrc(const uint8_t* data, size_t size) {
    // Works bit by bit without a table. The mask 0u - (crc & 1u) is all ones when the low bit is
    // set and zero otherwise, so the polynomial is mixed in only for a set bit.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// In a PNG the header chunk's type is at bytes 12-15, the width at 16-19, the height at 20-23 and
// the checksum at 29-32. The checksum is made anew so that decoding gets past it and has to judge
// the size itself.
std::vector<uint8_t> WithBigHeader(uint32_t side = 100000) {
    // The hand-made PNG claiming side x side pixels, with a correct header checksum.
    std::vector<uint8_t> bytes = HAND_MADE_PNG;
    // Big-endian, the same bytes for both sides: 100000 is 0x000186A0 and is stored as 00 01 86
    // A0.
    for (int i = 0; i < 4; ++i) bytes[16 + i] = bytes[20 + i] = uint8_t(side >> (24 - 8 * i));
    // The checksum covers the chunk type and its data, 4 + 13 = 17 bytes, but not the length
    // before them.
    uint32_t crc = ChunkCrc(bytes.data() + 12, 17);
    for (int i = 0; i < 4; ++i) bytes[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return bytes;
}

TEST(ImageTest, TheFingerprintFollowsThePixelsAndTheSizeAndAReadLeavesTheVersion) {
    Image a(3, 2, RED);
    const uint64_t first = a.Fingerprint();
    const uint64_t version = a.Version();
    // std::as_const picks the const overload of Pixels, the one that must leave the version alone.
    EXPECT_EQ(std::as_const(a).Pixels().size(), 6u);
    EXPECT_EQ(a.GetPixel(1, 1), RED);
    EXPECT_EQ(a.Version(), version) << "reading is no change";
    EXPECT_EQ(Image(3, 2, RED).Fingerprint(), first) << "the same pixels, the same fingerprint";
    EXPECT_NE(Image(2, 3, RED).Fingerprint(), first) << "the size counts";

    a.SetPixel(2, 1, GREEN);
    EXPECT_NE(a.Version(), version);
    EXPECT_NE(a.Fingerprint(), first);
    // Index 5 is 1 * 3 + 2, the pixel (2, 1) set above. The fingerprint returns to its first
    // value, so it depends on content and not on the number of changes.
    a.Pixels()[5] = RED;  // back as it was
    EXPECT_EQ(a.Fingerprint(), first);
    // A write through UntrackedData is followed by Touch before the fingerprint is asked for
    // again; keep that order when writing this way.
    a.UntrackedData()[0] = BLUE;
    a.Touch();
    EXPECT_NE(a.Fingerprint(), first);
}

TEST(ImageTest, BadBytesAreErrorsThatSayWhatFailed) {
    auto cut = [](size_t n) { return std::vector<uint8_t>(HAND_MADE_PNG.begin(), HAND_MADE_PNG.begin() + n); };
    std::vector<uint8_t> badChecksum = HAND_MADE_PNG;
    badChecksum[20] ^= 0x01;  // the width, under the header checksum
    std::vector<uint8_t> badData = HAND_MADE_PNG;
    badData[45] ^= 0xff;  // inside the compressed pixels
    const std::tuple<const char*, std::vector<uint8_t>, const char*> cases[] = {
        {"empty", {}, "not a PNG"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG"},
        {"signature only", cut(8), "truncated"},
        {"cut in the header", cut(20), "truncated"},
        {"cut in the pixels", cut(50), "truncated"},
        {"header checksum", badChecksum, "CRC"},
        {"pixel data", badData, "damaged"},
        {"forged size", WithBigHeader(), "too large"},
    };
    for (const auto& [name, bytes, fragment] : cases) {
        SCOPED_TRACE(name);
        auto image = Image::DecodePng(bytes);
        ASSERT_FALSE(image.Ok());
        // Only a fragment is compared, so the wording around it may change, but each kind of
        // damage must stay distinguishable.
        EXPECT_THAT(image.ErrorText(), HasSubstr(fragment));
    }
    // A caller's smaller bound is checked in the header too, before the pixels are decoded (the
    // data here would run out at once: "truncated" would mean it was decoded).
    auto bounded = Image::DecodePng(WithBigHeader(Image::MAX_SIDE), 4096);
    ASSERT_FALSE(bounded.Ok());
    EXPECT_THAT(bounded.ErrorText(), HasSubstr("too large (16384 x 16384, at most 4096 per side)"));
    // The bound is inclusive and holds for each side: the 2 x 3 image passes with 3 and fails with
    // 2 because of its height.
    EXPECT_TRUE(Image::DecodePng(HAND_MADE_PNG, 3).Ok());
    EXPECT_FALSE(Image::DecodePng(HAND_MADE_PNG, 2).Ok());
}

TEST(ImageTest, FileErrorsNameTheFile) {
    ScratchFolder scratch;
    const fs::path text = scratch.Write("notes.png", "plain text");
    auto notPng = Image::ReadPng(text);
    ASSERT_FALSE(notPng.Ok());
    EXPECT_THAT(notPng.ErrorText(), HasSubstr(text.string()));
    EXPECT_THAT(notPng.ErrorText(), HasSubstr("not a PNG"));

    auto missing = Image::ReadPng(scratch / "missing.png");
    ASSERT_FALSE(missing.Ok());
    EXPECT_THAT(missing.ErrorText(), HasSubstr((scratch / "missing.png").string()));

    // WritePng does not create missing parent folders; it reports the full path instead.
    auto unwritable = Image(2, 2, RED).WritePng(scratch / "no-folder" / "a.png");
    ASSERT_FALSE(unwritable.Ok());
    EXPECT_THAT(unwritable.ErrorText(), HasSubstr((scratch / "no-folder" / "a.png").string()));

    auto empty = Image().WritePng(scratch / "empty.png");
    ASSERT_FALSE(empty.Ok());
    EXPECT_THAT(empty.ErrorText(), HasSubstr("empty image"));
    // A refused write must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(scratch / "empty.png"));
}

}  // namespace
}  // namespace engine
