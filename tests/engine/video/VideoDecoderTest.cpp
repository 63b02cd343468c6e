/*
 * Decodes the shipped clips from start to end and checks size, rate, frame count, picture content
 * and rewinding, then feeds the decoder files that are no videos. The clip test runs once per
 * entry in the list of ShippedClip values, so a changed clip needs its entry changed too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/Scratch.h"
#include "engine/video/VideoDecoder.h"

using namespace engine;

namespace {

struct ShippedClip {
    const char* resourcePath;
    int width, height;
    long long frames;
};

// Distinct colours in a picture, coarsely binned: flat art in several colours gives dozens.
size_t Colours(const Image& picture) {
    std::set<int> bins;
    // Each channel keeps its top four bits, packed into one number: (200, 100, 50) becomes 12, 6,
    // 3 and so bin 0xC63. Shades that differ only in the low bits usually share a bin.
    for (const Pixel& p : picture.Pixels()) bins.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
    return bins.size();
}

class ShippedClipTest : public ::testing::TestWithParam<ShippedClip> {};

TEST_P(ShippedClipTest, DecodesEveryFrameAtItsSizeWithMovingContentAndRewinds) {
    const ShippedClip& clip = GetParam();
    auto opened = VideoDecoder::OpenResource(clip.resourcePath);
    ASSERT_TRUE(opened) << opened.ErrorText();
    // A reference into what opened holds, so opened must outlive it.
    VideoDecoder& decoder = **opened;
    EXPECT_EQ(decoder.Width(), clip.width);
    EXPECT_EQ(decoder.Height(), clip.height);
    EXPECT_DOUBLE_EQ(decoder.FrameRate(), 30);
    EXPECT_EQ(decoder.FrameCount(), clip.frames);

    Image first, middle, last;
    long long read = 0;
    for (;;) {
        // Frame 0 and the one at half the count are kept; every other frame overwrites last. With
        // 90 frames, middle is frame 45.
        Image* into = read == 0 ? &first : read == clip.frames / 2 ? &middle : &last;
        auto more = decoder.ReadFrame(into);
        // Two results in one: the outer one tells of a decoding error, the inner one is false at
        // the end of the clip.
        ASSERT_TRUE(more) << more.ErrorText();
        if (!*more) break;
        ++read;
    }
    EXPECT_EQ(read, clip.frames);
    ASSERT_EQ(first.Width(), clip.width);
    ASSERT_EQ(first.Height(), clip.height);
    EXPECT_GT(Colours(first), 12u);
    EXPECT_NE(first.Pixels(), middle.Pixels()) << "the clip moves";
    // Row 0 is the bottom: the clips stand their pot on a wooden counter there.
    const Pixel bottom = first.GetPixel(clip.width / 2, 2), top = first.GetPixel(clip.width / 2, clip.height - 3);
    // Both samples lie two rows in from their edge; the brightness sum would come out the other
    // way round for a picture stored upside down.
    EXPECT_LT(bottom.r + bottom.g + bottom.b, top.r + top.g + top.b);

    // Rewinding happens after the end was reached, and decoding again must give the same pixels.
    ASSERT_TRUE(decoder.Rewind());
    EXPECT_EQ(decoder.NextFrame(), 0);
    Image again;
    ASSERT_TRUE(decoder.ReadFrame(&again));
    EXPECT_EQ(again.Pixels(), first.Pixels());
}

INSTANTIATE_TEST_SUITE_P(Clips, ShippedClipTest,
                         ::testing::Values(ShippedClip{"Videos/result_pot", 480, 270, 90},
                                           ShippedClip{"Videos/result_cheese", 480, 270, 90},
                                           ShippedClip{"Videos/title_pot", 540, 304, 120}));

TEST(VideoDecoderTest, FilesThatAreNotVideosGiveAnErrorNamingTheFile) {
    test::ScratchFolder folder;
    const auto garbage = folder.Path() / "garbage.webm", empty = folder.Path() / "empty.webm",
               text = folder.Path() / "notes.webm";
    {
        // The streams close with this block, so the bytes are on disk before the decoder opens the
        // files.
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + 13) & 0xFF));
        // Opening the stream is enough to create the file with no bytes in it.
        std::ofstream(empty, std::ios::binary);
        std::ofstream(text) << "{\"not\": \"a video\"}\n";
    }
    for (const auto& file : {garbage, empty, text, folder.Path() / "missing.webm"}) {
        auto opened = VideoDecoder::Open(file);
        ASSERT_FALSE(opened) << file;
        EXPECT_NE(opened.ErrorText().find(file.filename().string()), std::string::npos) << opened.ErrorText();
    }
    auto missing = VideoDecoder::OpenResource("Videos/no_such_clip");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.ErrorText().find("Videos/no_such_clip"), std::string::npos);
}

}  // namespace
