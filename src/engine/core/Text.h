#pragma once
// Text helpers: "{0}"-style formatting and strict integer parsing.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Parses a whole decimal integer (optional sign, digits only, no spaces or fraction).
// Anything else, or a value outside int, is a failure: never a silent 0.
std::optional<int> ParseInt(std::string_view text);
// The same for an unsigned 64-bit integer: digits only; a value beyond 64 bits is a failure.
std::optional<uint64_t> ParseUnsigned(std::string_view text);
// A finite decimal number: optional "-", digits with an optional fraction and exponent. No hex,
// no spaces, no "inf" or "nan"; a value beyond double is a failure.
std::optional<double> ParseNumber(std::string_view text);

// Splits at every separator, keeping empty parts: "a;;b" gives three, "" gives one. The views
// look into text.
std::vector<std::string_view> SplitViews(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, char separator);
std::string_view Trim(std::string_view text);
// Every occurrence of from (not empty) replaced by to, left to right, without rescanning what
// was put in.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

namespace detail {
template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream out;
        out << v;
        return out.str();
    }
}
std::string FormatImpl(std::string_view format, const std::vector<std::string>& args);
}  // namespace detail

// Replaces {0}, {1}, ... with the arguments; unknown placeholders stay as they are.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return detail::FormatImpl(format, {detail::ToText(args)...});
}

}  // namespace engine
