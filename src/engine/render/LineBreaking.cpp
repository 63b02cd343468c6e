#include "engine/render/LineBreaking.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

// Small kana and the prolonged sound mark (the line breaking class CJ), which the strict rule
// keeps from starting a line.
bool IsSmallKana(uint32_t c) {
    switch (c) {
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
        case 0x3085: case 0x3087: case 0x308E: case 0x3095: case 0x3096:
        case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3:
        case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6: case 0x30FC:
            return true;
        default:
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

bool IsHiragana(uint32_t c) { return c >= 0x3041 && c <= 0x309F; }
// Kanji, katakana, Latin letters and digits.
bool IsWordOutsideKana(uint32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x3400 && c <= 0x9FFF) || c == 0x3005 ||
           (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || (c >= 0xFF10 && c <= 0xFF5A);
}
bool IsSpace(uint32_t c) { return c == ' ' || c == 0x3000; }
// Punctuation after which a phrase has ended.
bool EndsPhrase(uint32_t c) {
    return IsSpace(c) || c == 0x3001 || c == 0x3002 || c == 0xFF01 || c == 0xFF1F || c == 0xFF0C || c == 0xFF0E ||
           c == '!' || c == '?' || c == ',' || c == '.' || c == 0x300D || c == 0x300F || c == 0xFF09 || c == ')';
}

// Whether a line may end before code point i: allowed[i] for i in 1 .. n - 1.
std::vector<bool> Opportunities(std::string_view para, const std::vector<CodePoint>& cps, Language language) {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
    std::vector<char> breaks(para.size());
    const std::string code(Translation::Code(language));
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(para.data()), para.size(), code.c_str(), breaks.data());
    std::vector<bool> allowed(cps.size(), false);
    for (size_t i = 1; i < cps.size(); ++i)
        allowed[i] = breaks[cps[i - 1].end - 1] == LINEBREAK_ALLOWBREAK && !IsSmallKana(cps[i].value);
    return allowed;
}

// The particles that close a phrase: が を は に で と へ も.
bool IsParticle(uint32_t c) {
    return c == 0x304C || c == 0x3092 || c == 0x306F || c == 0x306B || c == 0x3067 || c == 0x3068 || c == 0x3078 ||
           c == 0x3082;
}

// A phrase ends before i: after punctuation or a space, where kana meets a word that is not kana,
// or after a particle that follows a word.
bool PhraseEndsBefore(const std::vector<CodePoint>& cps, size_t i) {
    const uint32_t before = cps[i - 1].value, after = cps[i].value;
    if (EndsPhrase(before) || (IsHiragana(before) && !IsHiragana(after))) return true;
    return IsParticle(before) && i >= 2 && IsWordOutsideKana(cps[i - 2].value);
}

void BreakParagraph(std::string_view para, int maxWidth, const TextWidth& width, Language language,
                    std::vector<std::string>& lines) {
    const std::vector<CodePoint> cps = DecodeUtf8(para);
    const std::vector<bool> allowed = Opportunities(para, cps, language);
    auto piece = [&](size_t a, size_t b) {
        std::string_view s = para.substr(cps[a].start, (b < cps.size() ? cps[b].start : para.size()) - cps[a].start);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return s;
    };
    size_t start = 0;
    while (start < cps.size()) {
        // The longest line from start that fits, by code points: widths grow with the piece, so
        // steps that double and then halve find it with a few measurements of a line each, which
        // keeps a long paragraph linear in its length times the log of a line's.
        size_t fits = start + 1;
        auto fitsTo = [&](size_t end) { return width(piece(start, end)) <= maxWidth; };
        size_t step = 1;
        while (fits + step <= cps.size() && fitsTo(fits + step)) {
            fits += step;
            step *= 2;
        }
        for (step /= 2; step > 0; step /= 2)
            if (fits + step <= cps.size() && fitsTo(fits + step)) fits += step;
        if (fits >= cps.size()) {
            lines.emplace_back(piece(start, cps.size()));
            break;
        }
        size_t cut = 0, phrase = 0;
        for (size_t i = start + 1; i <= fits; ++i) {
            if (!allowed[i]) continue;
            cut = i;
            if (language == Language::Japanese && PhraseEndsBefore(cps, i)) phrase = i;
        }
        if (phrase && 2 * width(piece(start, phrase)) >= maxWidth) cut = phrase;
        if (!cut) {
            // No opportunity in reach: the next one, if the run is only a little too long for
            // the line, is worse than cutting the run where it overflows.
            cut = fits;
        }
        lines.emplace_back(piece(start, cut));
        start = cut;
        while (start < cps.size() && IsSpace(cps[start].value)) ++start;
    }
}

}  // namespace

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = std::min<size_t>(c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1,
                                          text.size() - i);
        uint32_t v = c < 0x80 ? c : (c >> 5) == 6 ? (c & 0x1Fu) : (c >> 4) == 14 ? (c & 0x0Fu) : (c >> 3) == 30 ? (c & 0x07u) : 0xFFFDu;
        if (v != 0xFFFDu || c < 0x80)
            for (size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        out.push_back({i, i + n, v});
        i += n;
    }
    return out;
}

std::vector<std::string> BreakLines(std::string_view text, int maxWidth, const TextWidth& width, Language language) {
    std::vector<std::string> lines;
    size_t p = 0;
    while (true) {
        const size_t nl = text.find('\n', p);
        std::string_view para = text.substr(p, nl == std::string_view::npos ? std::string_view::npos : nl - p);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0 || para.empty()) lines.emplace_back(para);
        else BreakParagraph(para, maxWidth, width, language, lines);
        if (nl == std::string_view::npos) break;
        p = nl + 1;
    }
    return lines;
}

}  // namespace engine
