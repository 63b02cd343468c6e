#pragma once
// Breaking text into lines that fit a width. Break opportunities follow the Unicode line
// breaking algorithm (libunibreak, told the text's language); in English a line ends at the last
// opportunity that fits (between words). In Japanese the strict rule comes on top: no line begins with a
// small kana or the long vowel mark "ー" (nor, as the algorithm already gives, with closing
// punctuation such as "、" "。" "！" "？"). Among the opportunities that fit, a line ends where a
// phrase ends (after kana before a word in kanji, katakana or Latin letters, after a particle
// that follows such a word, after punctuation and spaces) rather than inside a word ("増え" / "る！"), unless that would leave
// the line less than half full. A run with no opportunity that is wider than the line is cut
// where it overflows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Translation.h"

namespace engine {

struct CodePoint {
    size_t start, end;  // its bytes in the text
    uint32_t value;     // U+FFFD for a byte that starts no sequence
};
// The code points of UTF-8 text; a sequence cut short by the text's end keeps the bits it has.
std::vector<CodePoint> DecodeUtf8(std::string_view text);

// Width in pixels of a piece of text.
using TextWidth = std::function<int(std::string_view)>;

// The lines of one text: explicit "\n" breaks are kept; maxWidth <= 0 breaks only there.
// Spaces at the ends of broken lines are dropped. The rules are those of the language (by default
// the one in force).
std::vector<std::string> BreakLines(std::string_view utf8, int maxWidth, const TextWidth& width,
                                    Language language = Translation::Current());

}  // namespace engine
