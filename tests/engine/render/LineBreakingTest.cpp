#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/LineBreaking.h"

using namespace engine;

namespace {
// Every wide character 10 pixels, every narrow one 6.
int Width(std::string_view text) {
    int w = 0;
    for (const CodePoint& cp : DecodeUtf8(text)) w += cp.value >= 0x2E80 ? 10 : 6;
    return w;
}

std::vector<std::string> Break(std::string_view text, int maxWidth) { return BreakLines(text, maxWidth, Width); }

bool StartsWithAny(const std::string& line, const std::vector<std::string>& heads) {
    for (const auto& h : heads)
        if (line.rfind(h, 0) == 0) return true;
    return false;
}

// The texts players read on the stages, with marks and small kana where the old breaks left them.
const char* const TEXTS[] = {
    "切るとカロリーがちょっぴり増える！",
    "包丁にふれた具材は切れるよ",
    "スワイプでチーズを切ろう！切った線より上がとけるよ",
    "とろ〜りチーズで具材を鍋へ！",
    "ぜんぶの具材をおなべに入れよう？がんばって、もういっかい。",
    "チョコレートフォンデュ、ジャッキーのキッチン",
};

TEST(LineBreakingTest, NoLineBeginsWithClosingMarksSmallKanaOrTheLongVowel) {
    const std::vector<std::string> forbidden{"！", "？", "、", "。", "ー", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ",
                                             "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ"};
    for (const char* text : TEXTS)
        for (int chars = 3; chars <= 20; ++chars) {
            const auto lines = Break(text, chars * 10);
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                joined += lines[i];
                EXPECT_LE(Width(lines[i]), chars * 10) << text << " at " << chars << ": " << lines[i];
                if (i > 0) {
                    EXPECT_FALSE(StartsWithAny(lines[i], forbidden)) << text << " at " << chars << ": " << lines[i];
                }
            }
            EXPECT_EQ(joined, text) << "nothing lost or added";
        }
}

TEST(LineBreakingTest, LinesEndWherePhrasesEnd) {
    struct Case {
        const char* text;
        int chars;
        std::vector<std::string> lines;
    } cases[] = {
        // Not "…ちょっぴり増え" / "る！".
        {"切るとカロリーがちょっぴり増える！", 15, {"切るとカロリーがちょっぴり", "増える！"}},
        {"切るとカロリーがちょっぴり増える！", 11, {"切るとカロリーが", "ちょっぴり増える！"}},
        {"包丁にふれた具材は切れるよ", 8, {"包丁にふれた", "具材は切れるよ"}},
        {"とろ〜りチーズで具材を鍋へ！", 10, {"とろ〜りチーズで", "具材を鍋へ！"}},
        // A mark that would start a line goes with the word before it.
        {"がんばって、もういっかい。", 7, {"がんばって、", "もういっかい。"}},
        {"ぜんぶの具材をおなべに入れよう", 9, {"ぜんぶの具材を", "おなべに入れよう"}},
        // Latin words break at spaces, which are dropped at the line ends.
        {"cut the cheese", 8, {"cut the", "cheese"}},
        // A run with no opportunity is cut where it overflows.
        {"abcdefghijklmnop", 5, {"abcdefgh", "ijklmnop"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Break(c.text, c.chars * 10), c.lines) << c.text << " at " << c.chars;
}

TEST(LineBreakingTest, EnglishLinesBreakBetweenWordsUnlessAWordIsWiderThanTheLine) {
    const char* const english[] = {
        "Food that touches the hot plate scores 1.5× calories!",
        "Let the knife cut it into 4 for top marks! Drop it onto the blade.",
        "Shrimp to the right plate, sausage down the left slope",
        "Couldn't open a browser, so the link was copied",
    };
    for (const char* text : english) {
        size_t longest = 0;  // in characters of 6 pixels (× is one)
        for (size_t at = 0, end = 0; at < std::string_view(text).size(); at = end + 1) {
            end = std::string_view(text).find(' ', at);
            if (end == std::string_view::npos) end = std::string_view(text).size();
            longest = std::max<size_t>(longest, static_cast<size_t>(Width(std::string_view(text).substr(at, end - at)) / 6));
        }
        for (int chars = static_cast<int>(longest); chars <= 40; ++chars) {
            const auto lines = BreakLines(text, chars * 6, Width, Language::English);
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                joined += (i > 0 ? " " : "") + line;
                EXPECT_LE(Width(line), chars * 6) << text << " at " << chars << ": " << line;
                EXPECT_NE(line.front(), ' ') << text << " at " << chars;
                EXPECT_NE(line.back(), ' ') << text << " at " << chars;
                // The next word would have fitted: a greedy break leaves no room for it.
                if (i + 1 < lines.size()) {
                    const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
                    EXPECT_GT(Width(line + " " + next), chars * 6) << text << " at " << chars << ": " << line;
                }
            }
            EXPECT_EQ(joined, text) << "broken only at spaces, at " << chars;
        }
    }
    // A word wider than the line is cut where it overflows.
    EXPECT_EQ(BreakLines("a mouth-watering", 6 * 6, Width, Language::English),
              (std::vector<std::string>{"a", "mouth-", "wateri", "ng"}));
}

TEST(LineBreakingTest, ExplicitBreaksStayAndZeroWidthBreaksOnlyThere) {
    EXPECT_EQ(Break("チーズを切って\nトマトを鍋へ！", 0), (std::vector<std::string>{"チーズを切って", "トマトを鍋へ！"}));
    EXPECT_EQ(Break("a\r\n\nb", 100), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Break("", 100), (std::vector<std::string>{""}));
}
}  // namespace

namespace {
// A paragraph breaks with a few measurements of a line each, not one per code point: a long text
// of wide lines costs work in proportion to its length, not to its length times a line's.
TEST(LineBreakingTest, ALongParagraphIsMeasuredInLinearWork) {
    const std::string text(200000, 'a');
    constexpr int PER_LINE = 2000;
    size_t measured = 0;
    auto lines = BreakLines(text, PER_LINE * 6, [&](std::string_view piece) {
        measured += piece.size();
        return Width(piece);
    });
    ASSERT_EQ(lines.size(), text.size() / PER_LINE);
    for (const auto& line : lines) EXPECT_EQ(line.size(), static_cast<size_t>(PER_LINE));
    EXPECT_LT(measured, 60 * text.size()) << "bytes measured";
}
}  // namespace
