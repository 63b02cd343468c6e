/*
 * Turns colour text into an engine colour. The first character picks the path: '#' leads to the
 * hexadecimal reader, anything else to the name table, and neither falls back to the other. A bad
 * digit or an unknown name ends in nullopt, so a half-read colour never gets out.
 */
#include "stagedata/HtmlColor.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace cheesepot {
namespace {

// Gives 0 to 15, or -1 for any other character, which callers must test before doing arithmetic
// with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names must be written in lower case: the lookup lowers the input text but not the table's name.
struct NamedColor {
    std::string_view name;
    uint8_t r, g, b;
};

// The basic names HTML colour text may use.
constexpr std::array<NamedColor, 23> NAMED_COLORS = {{
    {"red", 255, 0, 0},       {"cyan", 0, 255, 255},     {"blue", 0, 0, 255},      {"darkblue", 0, 0, 160},
    {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128}, {"yellow", 255, 255, 0}, {"lime", 0, 255, 0},
    {"fuchsia", 255, 0, 255}, {"white", 255, 255, 255},  {"silver", 192, 192, 192}, {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},  {"black", 0, 0, 0},        {"orange", 255, 165, 0},   {"brown", 165, 42, 42},
    {"maroon", 128, 0, 0},    {"green", 0, 128, 0},      {"olive", 128, 128, 0},    {"navy", 0, 0, 128},
    {"teal", 0, 128, 128},    {"aqua", 0, 255, 255},     {"magenta", 255, 0, 255},
}};

std::optional<engine::Color> ParseColorName(std::string_view text) {
    for (const NamedColor& named : NAMED_COLORS) {
        // Equal lengths are also what keeps the index into the name in range below.
        if (named.name.size() != text.size()) continue;
        bool same = true;
        for (size_t i = 0; i < text.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(text[i])) == named.name[i];
        if (same) return engine::Color::FromBytes(named.r, named.g, named.b);
    }
    return std::nullopt;
}

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') return ParseColorName(text);
    std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    const bool shortForm = n == 3 || n == 4;
    const size_t channels = shortForm ? n : n / 2;
    // Alpha starts at 255 and is overwritten only when a fourth channel is read.
    std::array<uint8_t, 4> bytes = {0, 0, 0, 255};
    for (size_t i = 0; i < channels; ++i) {
        int value;
        if (shortForm) {
            int d = HexDigit(digits[i]);
            if (d < 0) return std::nullopt;
            // Times 17 is d * 16 + d, the digit written twice: 8 gives 136 (hex 88) and F gives
            // 255, so the short form reaches full brightness.
            value = d * 17;  // "#F80" is "#FF8800"
        } else {
            // Two digits per channel: "A0" is 10 * 16 + 0 = 160.
            int hi = HexDigit(digits[2 * i]), lo = HexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            value = hi * 16 + lo;
        }
        bytes[i] = static_cast<uint8_t>(value);
    }
    return engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace cheesepot
