/*
 * Parses numbers strictly, cuts and trims text, and fills numbered placeholders. The parsers hand
 * the text to std::from_chars, which ignores the locale, and accept the result only if every
 * character was used. SplitViews and Trim return views that last only as long as the caller's
 * text, while Split, ReplaceAll and FormatImpl build strings of their own.
 */
#include "engine/core/Text.h"

#include <charconv>
#include <cmath>

namespace engine {

std::optional<int> ParseInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    // For "12x" parsing stops at the x, and for "3000000000" ec reports a value out of range; both
    // fail.
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<uint64_t> ParseUnsigned(std::string_view text) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text) {
    // The bool becomes 0 or 1 and skips one minus for the check below; the parse itself still
    // reads the sign.
    std::string_view digits = text.substr(!text.empty() && text[0] == '-');
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;  // "inf", ".5", "-"
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // start may equal the length here, so "a;" ends with an empty part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string_view> views = SplitViews(text, separator);
    return {views.begin(), views.end()};
}

std::string_view Trim(std::string_view text) {
    const char* ws = " \t\r\n\f\v";
    size_t b = text.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = text.find_last_not_of(ws);
    return text.substr(b, e - b + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty from would match without moving start forward, and the loop would not end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        // Matches do not overlap: replacing "aa" with "b" turns "aaa" into "ba".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

namespace detail {
std::string FormatImpl(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                auto index = ParseInt(format.substr(i + 1, close - i - 1));
                if (index && *index >= 0 && static_cast<size_t>(*index) < args.size()) {
                    out += args[*index];
                    // The loop's ++i then steps past the closing brace; the inserted argument is
                    // not scanned for placeholders.
                    i = close;
                    continue;
                }
            }
        }
        // Only one character is copied, so in "{{0}" the first brace stays and the {0} after it is
        // still replaced.
        out += format[i];
    }
    return out;
}
}  // namespace detail

}  // namespace engine
